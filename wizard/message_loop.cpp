#include <windows.h>

#include "app/state.h"
#include "wizard/page_rules.h"
#include "wizard/wizard.h"

int RunMessageLoop() {
    MSG message;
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
    size_t count = TabOrder(g_state.currentPage, g_state.busy, g_state.installSucceeded, order);
    if (count == 0) return;
    TakeFocus(NextTabFocus(order, count, CurrentFocusId(), step));
}

static void OnEnter() {
    HWND back = g_state.backButton;
    if (GetFocus() == back && IsWindowVisible(back) && IsWindowEnabled(back))
        SendMessageW(g_state.mainWindow, WM_COMMAND, ID_BACK, reinterpret_cast<LPARAM>(back));
    else if (IsWindowEnabled(g_state.nextButton))
        SendMessageW(g_state.mainWindow, WM_COMMAND, ID_NEXT, reinterpret_cast<LPARAM>(g_state.nextButton));
}

static bool OnSpace() {
    if (GetFocus() != g_state.mainWindow) return false;
    switch (SpaceActionFor(g_state.focusId)) {
    case SPACE_BROWSE: BrowseForFolder(g_state.mainWindow); return true;
    case SPACE_PASS: return false;
    default: ToggleOption(g_state.focusId); return true;
    }
}

bool HandleNavigationKey(const MSG* message) {
    switch (message->wParam) {
    case VK_TAB: OnTab(); return true;
    case VK_RETURN: OnEnter(); return true;
    case VK_ESCAPE: SendMessageW(g_state.mainWindow, WM_CLOSE, 0, 0); return true;
    case VK_SPACE: return OnSpace();
    default: return false;
    }
}
