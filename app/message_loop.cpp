/*
 * Runs the thread's message loop, offering each WM_KEYDOWN to HandleNavigationKey before it is
 * translated and dispatched.
 */
#include <windows.h>

#include "app/setup.h"
#include "app/state.h"

int RunMessageLoop() {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN && HandleNavigationKey(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

FocusId CurrentFocusId() {
    return g_state.focusId;
}

bool HandleNavigationKey(const MSG*) {
    return false;
}
