/*
 * Builds the ordered list of what a page shows and answers questions about it. BuildPageElements
 * resets the list and fills it through an ElementBuilder: title-bar buttons, then the page's own
 * elements from the page table, then the navigation buttons. The lookups walk that list by point,
 * focus target or control id, and the accessibility functions derive role, state and action from a
 * single element. Layout boxes use content coordinates and rects use client coordinates, which lie
 * TITLE_HEIGHT lower.
 */
#include "wizard/page_elements.h"

#include "app/strings.h"
#include "app/text.h"
#include "wizard/page_rules.h"
#include "wizard/pages.h"

namespace {

// Rows a line of each text style takes, for the rectangle a text reports.
int LineHeight(TextStyle style) {
    switch (style) {
    case STYLE_TITLE: return 22;
    case STYLE_LARGE:
    case STYLE_FAILURE:
    case STYLE_WELCOME: return 24;
    default: return 16;
    }
}

// Counts line breaks plus one, so an empty text still takes one line; lines made by wrapping are
// not counted.
int LineCount(const wchar_t* text) {
    int lines = 1;
    for (const wchar_t* p = text; *p; ++p)
        if (*p == L'\n') ++lines;
    return lines;
}

}  // namespace

const wchar_t* ElementBuilder::Text(StringId id) const {
    return UiTextFor(id, view.language);
}

// Stores the name pointer without copying, so the text must live as long as the list is used. The
// returned reference is the slot itself, for the caller to complete.
PageElement& ElementBuilder::Add(ElementRole role, const wchar_t* name) {
    PageElement& e = out->items[out->count++];
    // Clears what an earlier build left in this slot, since BuildPageElements resets only the
    // count.
    e = PageElement{};
    e.role = role;
    e.name = name;
    e.focus = FOCUS_NONE;
    return e;
}

// The layout keeps the given size, zeros included, while the reported rect fills in a missing one.
// In a window 600 wide, an unwrapped text at x = 30 reports 600 - 30 - 30 = 540, and two body
// lines report 2 * 16 = 32 rows.
void ElementBuilder::AddText(const wchar_t* text, TextStyle style, float x, float y, float width, float height) {
    PageElement& e = Add(ELEMENT_TEXT, text);
    e.style = style;
    e.layout = {x, y, width, height};
    int left = static_cast<int>(x), top = static_cast<int>(y) + TITLE_HEIGHT;
    int w = width > 0 ? static_cast<int>(width) : view.width - 30 - left;
    int h = height > 0 ? static_cast<int>(height) : LineHeight(style) * LineCount(text);
    e.rect = {left, top, w, h};
}

void ElementBuilder::AddTitle(StringId id) {
    AddText(Text(id), STYLE_TITLE, 30, 17);
}

void ElementBuilder::AddMessage(StringId title, StringId text) {
    AddTitle(title);
    AddText(Text(text), STYLE_BODY, 30, 90, static_cast<float>(view.width - 60), 120);
}

// Takes rect in client coordinates and leaves layout zeroed, unlike AddText and AddGraphic, which
// start from content coordinates.
PageElement& ElementBuilder::AddControl(int id, const wchar_t* name, PixelRect rect, FocusId focus, bool outlined) {
    PageElement& e = Add(ELEMENT_CONTROL, name);
    e.control = id;
    e.rect = rect;
    e.focus = focus;
    e.outlined = outlined;
    return e;
}

void ElementBuilder::AddGraphic(ElementPicture picture, const wchar_t* name, int x, int y, int w, int h) {
    PageElement& e = Add(ELEMENT_GRAPHIC, name);
    e.picture = picture;
    e.layout = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    e.rect = {x, y + TITLE_HEIGHT, w, h};
}

// Each box is drawn at content (30, top); its pointer zone is the box and
// the start of its label.
void ElementBuilder::AddOptionBoxes() {
    for (const OptionBox& box : OPTION_BOXES) {
        if (!OptionBoxShown(box, view.page, view.installSucceeded)) continue;
        PageElement& e = Add(ELEMENT_CHECK_BOX, Text(box.label));
        float top = static_cast<float>(box.top);
        e.layout = {30, top, 0, 0};
        e.rect = OptionRowRect(box.top);
        // The table row holds a pointer to member, which picks this box's flag out of the options.
        e.checked = view.options.*box.option;
        e.row = box.row;
        e.focus = box.focus;
        // The ring starts one pixel above the box and is as wide as the table says for this label.
        SetRing(e, {30, top - 1, static_cast<float>(box.ringWidth), 20}, 5);
    }
}

void ElementBuilder::SetRing(PageElement& e, LayoutBox ring, float radius) {
    e.hasRing = true;
    e.ring = ring;
    e.ringRadius = radius;
}

// Undoes the title-band shift: client y 157 becomes content y 125.
LayoutBox ContentBox(const PixelRect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y - TITLE_HEIGHT), static_cast<float>(r.width),
            static_cast<float>(r.height)};
}

namespace {

void AddTitleButtons(ElementBuilder& b) {
    for (TitleButton button : {TITLE_MINIMIZE, TITLE_CLOSE}) {
        PageElement& e = b.Add(ELEMENT_BUTTON, b.Text(button == TITLE_MINIMIZE ? STR_TITLE_MINIMIZE : STR_TITLE_CLOSE));
        e.titleButton = button;
        e.rect = TitleButtonRect(button, b.view.width);
    }
}

// The rectangles stay empty because the buttons' place depends on the measured caption width,
// which PageView does not carry.
void AddNavButtons(ElementBuilder& b) {
    PageConfig config = PageConfigFor(b.view.page);
    if (config.backVisible) b.AddControl(ID_BACK, b.Text(STR_BUTTON_BACK), PixelRect{0, 0, 0, 0}, FOCUS_BACK, false);
    b.AddControl(ID_NEXT, b.Text(config.nextCaption), PixelRect{0, 0, 0, 0}, FOCUS_NEXT, false);
}

}  // namespace

// The order of these calls is the reading order, and it decides which element a lookup meets
// first.
void BuildPageElements(const PageView& view, PageElements* out) {
    out->count = 0;
    out->location[0] = 0;
    ElementBuilder b{view, out};
    AddTitleButtons(b);
    PageRowFor(view.page).build(b);
    AddNavButtons(b);
}

// Child controls are passed over even when the point lies in their rect; only drawn elements that
// act on a click count.
const PageElement* ActiveElementAt(const PageElements& elements, int x, int y) {
    for (size_t i = 0; i < elements.count; ++i) {
        const PageElement& e = elements.items[i];
        if ((e.role == ELEMENT_CHECK_BOX || e.role == ELEMENT_BUTTON) && InRect(e.rect, x, y)) return &e;
    }
    return nullptr;
}

const PageElement* ElementForFocus(const PageElements& elements, FocusId focus) {
    // Elements that take no focus carry FOCUS_NONE, so without this check the first of them would
    // be returned.
    if (focus == FOCUS_NONE) return nullptr;
    for (size_t i = 0; i < elements.count; ++i)
        if (elements.items[i].focus == focus) return &elements.items[i];
    return nullptr;
}

const PageElement* ElementForControl(const PageElements& elements, int control) {
    for (size_t i = 0; i < elements.count; ++i)
        if (elements.items[i].role == ELEMENT_CONTROL && elements.items[i].control == control)
            return &elements.items[i];
    return nullptr;
}

const PageElement* FocusRingFor(const PageElements& elements, FocusId focus) {
    const PageElement* e = ElementForFocus(elements, focus);
    return e && e->hasRing ? e : nullptr;
}

namespace {
const long ROLE_GRAPHIC = 0x28, ROLE_STATIC_TEXT = 0x29, ROLE_EDITABLE_TEXT = 0x2A, ROLE_PUSH_BUTTON = 0x2B,
           ROLE_CHECK_BUTTON = 0x2C, ROLE_PROGRESS_BAR = 0x30, ROLE_LIST = 0x21;
const long STATE_FOCUSED = 0x4, STATE_CHECKED = 0x10, STATE_READONLY = 0x40, STATE_BUSY = 0x800,
           STATE_FOCUSABLE = 0x100000;
}  // namespace

// Drawn elements are settled by their role; a child control falls through to the second switch,
// where its id decides and the navigation buttons take the default.
long AccessibleRole(const PageElement& e) {
    switch (e.role) {
    case ELEMENT_TEXT: return ROLE_STATIC_TEXT;
    case ELEMENT_CHECK_BOX: return ROLE_CHECK_BUTTON;
    case ELEMENT_BUTTON: return ROLE_PUSH_BUTTON;
    case ELEMENT_PROGRESS: return ROLE_PROGRESS_BAR;
    case ELEMENT_GRAPHIC: return ROLE_GRAPHIC;
    case ELEMENT_CONTROL: break;
    }
    switch (e.control) {
    case ID_LICENSE_TEXT:
    case ID_FOLDER_EDIT: return ROLE_EDITABLE_TEXT;
    case ID_LANGUAGE_LIST: return ROLE_LIST;
    default: return ROLE_PUSH_BUTTON;
    }
}

// A checked box holding the focus gives 0x10 | 0x100000 | 0x4 = 0x100014. For child controls the
// result is 0, whatever focused says.
long AccessibleState(const PageElement& e, bool focused) {
    long state = 0;
    switch (e.role) {
    case ELEMENT_TEXT:
    case ELEMENT_GRAPHIC: state = STATE_READONLY; break;
    case ELEMENT_PROGRESS: state = STATE_READONLY | STATE_BUSY; break;
    case ELEMENT_CHECK_BOX: state = e.checked ? STATE_CHECKED : 0; break;
    default: break;
    }
    if (e.focus != FOCUS_NONE && e.role != ELEMENT_CONTROL) {
        state |= STATE_FOCUSABLE;
        if (focused) state |= STATE_FOCUSED;
    }
    return state;
}

bool HasDefaultAction(const PageElement& e) {
    return e.role == ELEMENT_CHECK_BOX || e.role == ELEMENT_BUTTON;
}

// Leaves *name untouched when it returns false, so callers must test the result first.
bool DefaultActionName(const PageElement& e, StringId* name) {
    if (e.role == ELEMENT_CHECK_BOX) *name = e.checked ? STR_ACTION_UNCHECK : STR_ACTION_CHECK;
    else if (e.role == ELEMENT_BUTTON) *name = STR_ACTION_PRESS;
    else return false;
    return true;
}
