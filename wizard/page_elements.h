// What a page shows, element by element in reading order: the painted texts,
// boxes, buttons and pictures, and the child controls between them. The
// painting draws from this list, the pointer finds its zones in it and the
// accessibility tree reads it out, so the three cannot drift apart. Pure.
#pragma once

#include <cstddef>

#include "app/ids.h"
#include "app/strings.h"
#include "wizard/layout.h"

enum ElementRole : int {
    ELEMENT_TEXT,       // static text
    ELEMENT_CHECK_BOX,  // a drawn check box with its label
    ELEMENT_BUTTON,     // a drawn push button (Browse, the title-bar buttons)
    ELEMENT_PROGRESS,   // the busy animation of the Installing page
    ELEMENT_GRAPHIC,    // a picture
    ELEMENT_CONTROL,    // a child window; `control` holds its id
};

// How a text element is painted.
enum TextStyle : int {
    STYLE_TITLE,      // the page header, 18 px bold
    STYLE_BODY,       // 13 px, text colour
    STYLE_SECONDARY,  // 13 px, secondary colour
    STYLE_LARGE,      // 20 px, text colour
    STYLE_WARNING,    // 13 px, amber
    STYLE_FAILURE,    // 20 px, red
    STYLE_WELCOME,    // 15 px, secondary colour, centred across the window
};

enum ElementPicture : int { PICTURE_NONE, PICTURE_LOGO, PICTURE_WORDMARK };

// A rectangle in content coordinates (client y - 32) as the painting lays
// it out; a text with width 0 is drawn from its corner without wrapping.
struct LayoutBox {
    float x, y, width, height;
};

struct PageElement {
    ElementRole role;
    const wchar_t* name;  // what the element says, in the current language
    PixelRect rect;       // client coordinates: where it is, and its pointer zone
    LayoutBox layout;     // where the painting puts it
    FocusId focus;        // the focus target it is, FOCUS_NONE when it takes none
    int control;          // ELEMENT_CONTROL: the child control id
    bool outlined;        // ELEMENT_CONTROL: a rule is painted around it
    bool hasRing;         // the painting rings it while it holds the focus
    LayoutBox ring;       // that ring, in content coordinates
    float ringRadius;
    TextStyle style;          // ELEMENT_TEXT
    bool checked;             // ELEMENT_CHECK_BOX
    OptionRow row;            // ELEMENT_CHECK_BOX: the row the hover names
    TitleButton titleButton;  // ELEMENT_BUTTON in the title bar
    ElementPicture picture;   // ELEMENT_GRAPHIC
};

// What the list of a page depends on.
struct PageView {
    WizardPage page;
    int language;
    int width, height;  // client size
    bool busy, previousRemovalFailed, previousUnreachable, upgradeMode, installSucceeded, perMachine;
    InstallOptions options;
    const wchar_t* installFolder;
    const wchar_t* resultText;
};

const size_t MAX_PAGE_ELEMENTS = 20;
struct PageElements {
    PageElement items[MAX_PAGE_ELEMENTS];
    size_t count;
    wchar_t location[324];  // the Finished page's "Location: " line
};

void BuildPageElements(const PageView& view, PageElements* out);

// A client rectangle in content coordinates.
LayoutBox ContentBox(const PixelRect& r);

// Appends elements to a page's list; the page table's builders use it.
struct ElementBuilder {
    const PageView& view;
    PageElements* out;

    const wchar_t* Text(StringId id) const;
    PageElement& Add(ElementRole role, const wchar_t* name);
    // A text at (x, y) in content coordinates; width 0 draws it unwrapped
    // and reports the line up to the right margin.
    void AddText(const wchar_t* text, TextStyle style, float x, float y, float width = 0, float height = 0);
    void AddTitle(StringId id);
    // A page title and its text below it.
    void AddMessage(StringId title, StringId text);
    PageElement& AddControl(int id, const wchar_t* name, PixelRect rect, FocusId focus, bool outlined);
    void AddGraphic(ElementPicture picture, const wchar_t* name, int x, int y, int w, int h);
    // The drawn check boxes the page shows, in their table order.
    void AddOptionBoxes();
    void SetRing(PageElement& e, LayoutBox ring, float radius);
};

// The element whose pointer zone holds the client point and that acts on a
// click (check boxes and buttons); null when there is none.
const PageElement* ActiveElementAt(const PageElements& elements, int x, int y);
// The element that stands for a focus target; null when none does.
const PageElement* ElementForFocus(const PageElements& elements, FocusId focus);
// The element that shows a child control; null when none does.
const PageElement* ElementForControl(const PageElements& elements, int control);

// The focus ring of a focus target on the page, in content coordinates;
// null when the painting draws none for it.
const PageElement* FocusRingFor(const PageElements& elements, FocusId focus);

// The element's Active Accessibility role and state bits (the values of
// ROLE_SYSTEM_* and STATE_SYSTEM_*). focused: the element holds the focus
// target while the wizard window has the Windows focus.
long AccessibleRole(const PageElement& e);
long AccessibleState(const PageElement& e, bool focused);
// Whether the accessible default action of a role acts on a check box
// ("Check" / "Uncheck") or presses a button; false for the rest.
bool HasDefaultAction(const PageElement& e);
// The name of that action, which says what doing it would do: "Uncheck"
// for a checked box, "Check" for a clear one, "Press" for a button. False
// for an element without one.
bool DefaultActionName(const PageElement& e, StringId* name);
