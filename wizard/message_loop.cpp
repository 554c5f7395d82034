/*
 * Runs the wizard's message loop and takes Tab, Enter, Escape and Space before they are translated
 * and dispatched. A key that HandleNavigationKey reports as handled goes no further, so it
 * produces no character message.
 */
#include <windows.h>

#include "app/state.h"
#include "wizard/page_rules.h"
#include "wizard/wizard.h"

int RunMessageLoop() {
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN && HandleNavigationKey(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

static void OnTab() {
    int step = (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : +1;
    FocusId order[TAB_ORDER_CAPACITY];
    size_t count = TabOrder(g_state.model.currentPage, g_state.model.busy, g_state.model.installSucceeded, order);
    if (count == 0) return;
    TakeFocus(NextTabFocus(order, count, CurrentFocusId(), step));
}

// Enter presses Back only while Back has the focus and is usable; otherwise it presses Next from
// wherever the focus is, if enabled.
static void OnEnter() {
    HWND back = g_state.ui.backButton;
    if (GetFocus() == back && IsWindowVisible(back) && IsWindowEnabled(back))
        SendMessageW(g_state.ui.mainWindow, WM_COMMAND, ID_BACK, reinterpret_cast<LPARAM>(back));
    else if (IsWindowEnabled(g_state.ui.nextButton))
        SendMessageW(g_state.ui.mainWindow, WM_COMMAND, ID_NEXT, reinterpret_cast<LPARAM>(g_state.ui.nextButton));
}

static bool OnSpace() {
    // With a child control focused, Space passes on to it, to type a blank or press the button.
    if (GetFocus() != g_state.ui.mainWindow) return false;
    switch (SpaceActionFor(g_state.model.focusId)) {
    case SPACE_BROWSE: BrowseForFolder(g_state.ui.mainWindow); return true;
    case SPACE_PASS: return false;
    default: ToggleOption(g_state.model.focusId); return true;
    }
}

bool HandleNavigationKey(const MSG* message) {
    switch (message->wParam) {
    case VK_TAB: OnTab(); return true;
    case VK_RETURN: OnEnter(); return true;
    case VK_ESCAPE: SendMessageW(g_state.ui.mainWindow, WM_CLOSE, 0, 0); return true;
    case VK_SPACE: return OnSpace();
    default: return false;
    }
}
