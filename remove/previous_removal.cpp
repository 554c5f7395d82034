#include "remove/previous_removal.h"

#include <objbase.h>

#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/environment_path.h"
#include "install/registration.h"
#include "install/shortcuts.h"
#include "remove/removal.h"

static bool Exists(const wchar_t* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Only a folder that exists, may be deleted and holds an installation is
// removed as a whole.
static bool QualifiesForFullRemoval(const wchar_t* location) {
    return location && location[0] && Exists(location) && !IsUnsafeInstallDirectory(location) &&
           HoldsInstallation(location);
}

static void RemoveEntryPoints() {
    DeleteShortcuts();
    RemoveAutostart(HKEY_LOCAL_MACHINE);
    RemoveAutostart(HKEY_CURRENT_USER);
}

bool RemovePreviousInstallation(const wchar_t* location) {
    if (!QualifiesForFullRemoval(location)) {
        RemoveEntryPoints();
        DeleteUninstallKey();
        return true;
    }
    CloseRunningInstances(location);
    DeleteShortcuts();
    RemoveFromPath(HKEY_LOCAL_MACHINE, location);
    RemoveFromPath(HKEY_CURRENT_USER, location);
    RemoveAutostart(HKEY_LOCAL_MACHINE);
    RemoveAutostart(HKEY_CURRENT_USER);
    for (int attempt = 0; attempt < 40; ++attempt) {
        DeleteTree(location);
        if (!Exists(location)) {
            DeleteUninstallKey();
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
