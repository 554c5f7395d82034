#include "remove/previous_removal.h"

#include <objbase.h>

#include "app/state.h"
#include "app/text.h"
#include "remove/removal.h"
#include "remove/safety_logic.h"

// True when the drive or share of a missing location is not there either:
// the folder may come back with it, so its registration must stay.
static bool LocationUnreachable(const wchar_t* location) {
    wchar_t root[PATH_CAPACITY];
    return location && location[0] && !PathExists(location) && PathRoot(location, root) && !PathExists(root);
}

bool RemovePreviousInstallation(const wchar_t* location) {
    if (LocationUnreachable(location)) return false;
    // A missing, refused or foreign location is no failure: its
    // registration goes and its files stay.
    RemovalRun run = {};
    run.folder = location;
    return RunRemoval(HoldsInstallation(location, true) ? ROAD_PREVIOUS_VERSION : ROAD_REGISTRATION_ONLY, &run);
}

DWORD WINAPI PreviousRemovalWorker(LPVOID) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool removed = RemovePreviousInstallation(g_state.previousLocation);
    CoUninitialize();
    PostMessageW(g_state.mainWindow, MSG_PREVIOUS_REMOVED, removed ? 1 : 0, 0);
    return 0;
}
