#include "remove/previous_removal.h"

#include <objbase.h>

#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/environment_path.h"
#include "install/registration.h"
#include "install/shortcuts.h"
#include "remove/removal.h"
#include "remove/safety_logic.h"

// Only what points into the location: another copy keeps its own.
static void RemoveEntryPoints(const wchar_t* location) {
    DeleteShortcutsInto(location);
    RemoveAutostartInto(HKEY_LOCAL_MACHINE, location);
    RemoveAutostartInto(HKEY_CURRENT_USER, location);
}

// True when the drive or share of a missing location is not there either:
// the folder may come back with it, so its registration must stay.
static bool LocationUnreachable(const wchar_t* location) {
    wchar_t root[PATH_CAPACITY];
    return location && location[0] && !PathExists(location) && PathRoot(location, root) && !PathExists(root);
}

// What marks the folder as ours goes last: a file held open then stops the
// removal with uninstall.exe and the language file still there, and the
// next removal still takes the folder for an installation.
static void DeleteInstallationTree(const wchar_t* location) {
    if (DeleteAllButMarkers(location, nullptr)) DeleteTree(location);
}

bool RemovePreviousInstallation(const wchar_t* location) {
    if (LocationUnreachable(location)) return false;
    if (!HoldsInstallation(location, true)) {
        RemoveEntryPoints(location);
        DeleteUninstallKeysOf(location);
        return true;
    }
    CloseRunningInstances(location);
    RemoveEntryPoints(location);
    RemoveFromPath(HKEY_LOCAL_MACHINE, location);
    RemoveFromPath(HKEY_CURRENT_USER, location);
    for (int attempt = 0; attempt < 40; ++attempt) {
        DeleteInstallationTree(location);
        if (!PathExists(location)) {
            DeleteUninstallKeysOf(location);
            return true;
        }
        Sleep(250);
    }
    // The key stays, so the installation is found again next time.
    return false;
}

DWORD WINAPI PreviousRemovalWorker(LPVOID) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool removed = RemovePreviousInstallation(g_state.previousLocation);
    CoUninitialize();
    PostMessageW(g_state.mainWindow, MSG_PREVIOUS_REMOVED, removed ? 1 : 0, 0);
    return 0;
}
