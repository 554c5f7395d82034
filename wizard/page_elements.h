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
    ELEMENT_TEXT,      // static text
    ELEMENT_CHECK_BOX, // a drawn check box with its label
    ELEMENT_BUTTON,    // a drawn push button (Browse, the title-bar buttons)
    ELEMENT_PROGRESS,  // the busy animation of the Installing page
    ELEMENT_GRAPHIC,   // a picture
    ELEMENT_CONTROL,   // a child window; `control` holds its id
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
    TextStyle style;      // ELEMENT_TEXT
    bool checked;         // ELEMENT_CHECK_BOX
    OptionRow row;        // ELEMENT_CHECK_BOX: the row the hover names
    TitleButton titleButton;  // ELEMENT_BUTTON in the title bar
    ElementPicture picture;   // ELEMENT_GRAPHIC
};

// What the list of a page depends on.
struct PageView {
    WizardPage page;
    int language;
    int width, height;  // client size
    bool busy, previousRemovalFailed, previousUnreachable, upgradeMode, installSucceeded, perMachine;
    bool desktopIcon, startMenuEntry, runAtStartup, launchAfterFinish;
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

// The element whose pointer zone holds the client point and that acts on a
// click (check boxes and buttons); null when there is none.
const PageElement* ActiveElementAt(const PageElements& elements, int x, int y);
// The element that stands for a focus target; null when none does.
const PageElement* ElementForFocus(const PageElements& elements, FocusId focus);
// The element that shows a child control; null when none does.
const PageElement* ElementForControl(const PageElements& elements, int control);

// The focus ring of a focus target on the page, in content coordinates;
// false when the painting draws none for it.
bool FocusRingFor(const PageView& view, FocusId focus, LayoutBox* ring, float* radius);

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
