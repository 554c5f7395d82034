// Focus targets and the windows that hold the Windows focus for them.
#include <windows.h>

#include "app/state.h"
#include "wizard/wizard.h"

namespace {

// The child controls; every other focus target is drawn on the wizard window.
struct ControlWindowRow {
    FocusId focus;
    int control;
    HWND* window;
};

// Rows hold the address of a handle field, not the handle, so a lookup reads the window current at
// that moment.
const ControlWindowRow CONTROL_WINDOWS[] = {
    {FOCUS_NEXT, ID_NEXT, &g_state.ui.nextButton},
    {FOCUS_BACK, ID_BACK, &g_state.ui.backButton},
    {FOCUS_LICENSE_TEXT, ID_LICENSE_TEXT, &g_state.ui.licenseEdit},
    {FOCUS_FOLDER_EDIT, ID_FOLDER_EDIT, &g_state.ui.folderEdit},
    {FOCUS_LANGUAGE_LIST, ID_LANGUAGE_LIST, &g_state.ui.languageList},
};

}  // namespace

// A target without a row, FOCUS_NONE included, belongs to the wizard window.
HWND FocusWindow(FocusId focus) {
    for (const ControlWindowRow& row : CONTROL_WINDOWS)
        if (row.focus == focus) return *row.window;
    return g_state.ui.mainWindow;
}

HWND ControlWindow(int control) {
    for (const ControlWindowRow& row : CONTROL_WINDOWS)
        if (row.control == control) return *row.window;
    return nullptr;
}

FocusId CurrentFocusId() {
    HWND focus = GetFocus();
    // Without this check a null focus would match a row whose window is still null.
    if (focus)
        for (const ControlWindowRow& row : CONTROL_WINDOWS)
            if (*row.window == focus) return row.focus;
    return g_state.model.focusId;
}

void SetFocusTarget(FocusId focus) {
    // Set before SetFocus, which sends its focus messages before returning, so their handlers
    // already see the new target.
    g_state.model.focusId = focus;
    SetFocus(FocusWindow(focus));
}

void TakeFocus(FocusId focus) {
    SetFocusTarget(focus);
    // Two drawn targets share one window, so moving between them needs this repaint.
    InvalidateRect(g_state.ui.mainWindow, nullptr, FALSE);
    NotifyFocusTarget();
}
