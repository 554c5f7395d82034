#include "wizard/page_elements.h"

#include "app/strings.h"
#include "app/text.h"
#include "wizard/page_rules.h"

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

int LineCount(const wchar_t* text) {
    int lines = 1;
    for (const wchar_t* p = text; *p; ++p)
        if (*p == L'\n') ++lines;
    return lines;
}

struct Builder {
    const PageView& view;
    PageElements* out;

    const wchar_t* Text(StringId id) const { return UiTextFor(id, view.language); }

    PageElement& Add(ElementRole role, const wchar_t* name) {
        PageElement& e = out->items[out->count++];
        e = PageElement{};
        e.role = role;
        e.name = name;
        e.focus = FOCUS_NONE;
        return e;
    }

    // A text at (x, y) in content coordinates; width 0 draws it unwrapped
    // and reports the line up to the right margin.
    void AddText(const wchar_t* text, TextStyle style, float x, float y, float width = 0, float height = 0) {
        PageElement& e = Add(ELEMENT_TEXT, text);
        e.style = style;
        e.layout = {x, y, width, height};
        int left = static_cast<int>(x), top = static_cast<int>(y) + TITLE_HEIGHT;
        int w = width > 0 ? static_cast<int>(width) : view.width - 30 - left;
        int h = height > 0 ? static_cast<int>(height) : LineHeight(style) * LineCount(text);
        e.rect = {left, top, w, h};
    }

    void AddTitle(StringId id) { AddText(Text(id), STYLE_TITLE, 30, 17); }

    // A check row drawn at content (30, y); its pointer zone is the box and
    // the start of its label.
    void AddCheck(StringId label, float y, bool checked, OptionRow row, FocusId focus, int zoneTop) {
        PageElement& e = Add(ELEMENT_CHECK_BOX, Text(label));
        e.layout = {30, y, 0, 0};
        e.rect = OptionRowRect(zoneTop);
        e.checked = checked;
        e.row = row;
        e.focus = focus;
    }

    void AddControl(int id, const wchar_t* name, PixelRect rect, FocusId focus) {
        PageElement& e = Add(ELEMENT_CONTROL, name);
        e.control = id;
        e.rect = rect;
        e.focus = focus;
    }

    void AddGraphic(ElementPicture picture, const wchar_t* name, int x, int y, int w, int h) {
        PageElement& e = Add(ELEMENT_GRAPHIC, name);
        e.picture = picture;
        e.layout = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
        e.rect = {x, y + TITLE_HEIGHT, w, h};
    }

    void AddTitleButtons() {
        PageElement& minimize = Add(ELEMENT_BUTTON, Text(STR_TITLE_MINIMIZE));
        minimize.titleButton = TITLE_MINIMIZE;
        minimize.rect = TitleButtonRect(TITLE_MINIMIZE, view.width);
        PageElement& close = Add(ELEMENT_BUTTON, Text(STR_TITLE_CLOSE));
        close.titleButton = TITLE_CLOSE;
        close.rect = TitleButtonRect(TITLE_CLOSE, view.width);
    }

    void AddNavButtons() {
        PageConfig config = PageConfigFor(view.page);
        if (config.backVisible) AddControl(ID_BACK, Text(STR_BUTTON_BACK), PixelRect{0, 0, 0, 0}, FOCUS_BACK);
        AddControl(ID_NEXT, Text(config.nextCaption), PixelRect{0, 0, 0, 0}, FOCUS_NEXT);
    }

    void Language() {
        AddTitle(STR_SELECT_LANGUAGE_TITLE);
        AddText(Text(STR_SELECT_LANGUAGE_PROMPT), STYLE_BODY, 30, 74);
        AddControl(ID_LANGUAGE_LIST, Text(STR_SELECT_LANGUAGE_PROMPT), LanguageListRect(view.width, view.height),
                   FOCUS_LANGUAGE_LIST);
    }

    void Message(StringId title, StringId text) {
        AddTitle(title);
        AddText(Text(text), STYLE_BODY, 30, 90, static_cast<float>(view.width - 60), 120);
    }

    void Welcome() {
        int C = view.height - TITLE_HEIGHT;
        float t = static_cast<float>(C) * 0.22f;
        AddGraphic(PICTURE_LOGO, Text(STR_LOGO_NAME), (view.width - 88) / 2, static_cast<int>(t), 88, 88);
        AddGraphic(PICTURE_WORDMARK, PRODUCT_NAME, (view.width - 224) / 2, static_cast<int>(t + 100), 224, 56);
        float W = static_cast<float>(view.width);
        AddText(Text(STR_WELCOME_LINE), STYLE_WELCOME, 0, t + 174, W, 24);
        AddText(Text(STR_WELCOME_NEXT_LINE), STYLE_WELCOME, 0, t + 200, W, 24);
    }

    void License() {
        AddTitle(STR_LICENSE_TITLE);
        AddControl(ID_LICENSE_TEXT, Text(STR_LICENSE_TITLE), LicenseEditRect(view.width, view.height),
                   FOCUS_LICENSE_TEXT);
    }

    void Options() {
        AddTitle(STR_OPTIONS_TITLE);
        AddText(Text(STR_FOLDER_LABEL), STYLE_BODY, 30, 100);
        AddControl(ID_FOLDER_EDIT, Text(STR_FOLDER_LABEL), FolderEditRect(view.width, view.height),
                   FOCUS_FOLDER_EDIT);
        PageElement& browse = Add(ELEMENT_BUTTON, Text(STR_BUTTON_BROWSE));
        browse.layout = {static_cast<float>(view.width - 130), 125, 100, 32};
        browse.rect = BrowseRect(view.width);
        browse.focus = FOCUS_BROWSE;
        AddText(Text(ScopeLineText(view.perMachine)), STYLE_SECONDARY, 30, 165);
        AddCheck(STR_OPTION_DESKTOP_ICON, 200, view.desktopIcon, ROW_DESKTOP_ICON, FOCUS_DESKTOP_ICON, 229);
        AddCheck(STR_OPTION_START_MENU, 235, view.startMenuEntry, ROW_START_MENU, FOCUS_START_MENU, 264);
        AddCheck(STR_OPTION_STARTUP, 270, view.runAtStartup, ROW_STARTUP, FOCUS_STARTUP, 299);
    }

    void Installing() {
        AddTitle(view.upgradeMode ? STR_UPDATING_TITLE : STR_INSTALLING_TITLE);
        int C = view.height - TITLE_HEIGHT;
        AddText(Text(STR_INSTALLING_PROMPT), STYLE_BODY, 30, static_cast<float>(C / 2 - 44));
        PageElement& bar = Add(ELEMENT_PROGRESS, Text(view.upgradeMode ? STR_UPDATING_TITLE : STR_INSTALLING_TITLE));
        float y = static_cast<float>(C) * 0.5f + 6;
        bar.layout = {30, y, static_cast<float>(view.width - 60), 6};
        bar.rect = {30, static_cast<int>(y) + TITLE_HEIGHT, view.width - 60, 6};
    }

    void Finished() {
        AddTitle(STR_FINISHED_TITLE);
        if (!view.installSucceeded) {
            AddText(Text(STR_INSTALL_FAILED), STYLE_FAILURE, 30, 110);
            // Wrapped within the page: a reason may name a long folder.
            AddText(view.resultText, STYLE_BODY, 30, 160, static_cast<float>(view.width - 60));
            return;
        }
        AddText(Text(STR_INSTALL_SUCCEEDED), STYLE_LARGE, 30, 110);
        if (!BuildText(out->location, {Text(STR_LOCATION_PREFIX), view.installFolder})) out->location[0] = 0;
        AddText(out->location, STYLE_SECONDARY, 30, 160);
        // Wrapped within the page: the note of kept files names a folder,
        // and a second line still ends above the launch row.
        if (view.resultText[0]) AddText(view.resultText, STYLE_WARNING, 30, 195, static_cast<float>(view.width - 60));
        AddCheck(STR_OPTION_LAUNCH_NOW, 232, view.launchAfterFinish, ROW_LAUNCH_NOW, FOCUS_LAUNCH_NOW, 261);
    }
};

}  // namespace

void BuildPageElements(const PageView& view, PageElements* out) {
    out->count = 0;
    out->location[0] = 0;
    Builder b{view, out};
    b.AddTitleButtons();
    switch (view.page) {
    case PAGE_LANGUAGE: b.Language(); break;
    case PAGE_PREVIOUS_VERSION:
        b.Message(STR_PREVIOUS_VERSION_TITLE, view.busy                    ? STR_REMOVING_PREVIOUS
                                              : view.previousRemovalFailed ? STR_PREVIOUS_REMOVAL_FAILED
                                              : view.previousUnreachable   ? STR_PREVIOUS_VERSION_UNREACHABLE
                                                                           : STR_PREVIOUS_VERSION_FOUND);
        break;
    case PAGE_WELCOME: b.Welcome(); break;
    case PAGE_LICENSE: b.License(); break;
    case PAGE_OPTIONS: b.Options(); break;
    case PAGE_INSTALLING: b.Installing(); break;
    case PAGE_FINISHED: b.Finished(); break;
    case PAGE_UPDATE: b.Message(STR_UPDATE_TITLE, view.busy ? STR_REMOVING_PREVIOUS : STR_UPDATE_PROMPT); break;
    }
    b.AddNavButtons();
}

const PageElement* ActiveElementAt(const PageElements& elements, int x, int y) {
    for (size_t i = 0; i < elements.count; ++i) {
        const PageElement& e = elements.items[i];
        if ((e.role == ELEMENT_CHECK_BOX || e.role == ELEMENT_BUTTON) && InRect(e.rect, x, y)) return &e;
    }
    return nullptr;
}

const PageElement* ElementForFocus(const PageElements& elements, FocusId focus) {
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

bool FocusRingFor(const PageView& view, FocusId focus, LayoutBox* ring, float* radius) {
    float W = static_cast<float>(view.width), C = static_cast<float>(view.height - TITLE_HEIGHT);
    auto set = [&](float x, float y, float w, float h, float r) {
        *ring = {x, y, w, h};
        *radius = r;
        return true;
    };
    switch (view.page) {
    case PAGE_LICENSE:
        if (focus == FOCUS_LICENSE_TEXT) return set(30, 70, W - 60, C - 138, 3);
        return false;
    case PAGE_OPTIONS:
        switch (focus) {
        case FOCUS_FOLDER_EDIT: return set(30, 125, W - 160, 32, 6);
        case FOCUS_BROWSE: return set(W - 130, 125, 100, 32, 6);
        case FOCUS_DESKTOP_ICON: return set(30, 199, 250, 20, 5);
        case FOCUS_START_MENU: return set(30, 234, 250, 20, 5);
        case FOCUS_STARTUP: return set(30, 269, 250, 20, 5);
        default: return false;
        }
    case PAGE_FINISHED:
        if (focus == FOCUS_LAUNCH_NOW && view.installSucceeded) return set(30, 231, 170, 20, 5);
        return false;
    default: return false;
    }
}

namespace {
const long ROLE_GRAPHIC = 0x28, ROLE_STATIC_TEXT = 0x29, ROLE_EDITABLE_TEXT = 0x2A, ROLE_PUSH_BUTTON = 0x2B,
           ROLE_CHECK_BUTTON = 0x2C, ROLE_PROGRESS_BAR = 0x30, ROLE_LIST = 0x21;
const long STATE_FOCUSED = 0x4, STATE_CHECKED = 0x10, STATE_READONLY = 0x40, STATE_BUSY = 0x800,
           STATE_FOCUSABLE = 0x100000;
}  // namespace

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

bool HasDefaultAction(const PageElement& e) { return e.role == ELEMENT_CHECK_BOX || e.role == ELEMENT_BUTTON; }

bool DefaultActionName(const PageElement& e, StringId* name) {
    if (e.role == ELEMENT_CHECK_BOX) *name = e.checked ? STR_ACTION_UNCHECK : STR_ACTION_CHECK;
    else if (e.role == ELEMENT_BUTTON) *name = STR_ACTION_PRESS;
    else return false;
    return true;
}
