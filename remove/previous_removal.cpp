#include "remove/previous_removal.h"

#include "app/state.h"

// Placeholder until the removal steps land: reports failure.
bool RemovePreviousInstallation(const wchar_t*) {
    return false;
}

DWORD WINAPI PreviousRemovalWorker(LPVOID) {
    PostMessageW(g_state.mainWindow, MSG_PREVIOUS_REMOVED, RemovePreviousInstallation(g_state.previousLocation) ? 1 : 0, 0);
    return 0;
}
