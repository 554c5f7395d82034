#include <windows.h>

#include "app/setup.h"
#include "app/state.h"
#include "wizard/page_elements.h"
#include "wizard/wizard.h"

// Child ids of the window's accessible object are the 1-based positions in
// the current page's element list.
static long ChildIdOf(const PageElements& elements, const PageElement* e) {
    return e ? static_cast<long>(e - elements.items) + 1 : CHILDID_SELF;
}

void NotifyFocusTarget() {
    // A child control that takes the focus raises its own event.
    if (GetFocus() != g_state.mainWindow) return;
    PageElements elements;
    CurrentPageElements(&elements);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, g_state.mainWindow, OBJID_CLIENT,
                   ChildIdOf(elements, ElementForFocus(elements, g_state.focusId)));
}

void NotifyElementState(FocusId focus) {
    PageElements elements;
    CurrentPageElements(&elements);
    const PageElement* e = ElementForFocus(elements, focus);
    if (e) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, g_state.mainWindow, OBJID_CLIENT, ChildIdOf(elements, e));
}

void NotifyPageChanged() {
    NotifyWinEvent(EVENT_OBJECT_REORDER, g_state.mainWindow, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT OnGetObject(HWND window, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, WM_GETOBJECT, wParam, lParam);
}
