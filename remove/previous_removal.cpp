#include "remove/previous_removal.h"

#include <objbase.h>

#include "app/state.h"
#include "app/text.h"
#include "install/install_worker.h"
#include "remove/removal.h"
#include "remove/safety_logic.h"

// True when the drive or share of a missing location is not there either:
// the folder may come back with it, so its registration must stay.
static bool LocationUnreachable(const wchar_t* location) {
    wchar_t root[PATH_CAPACITY];
    return location && location[0] && !PathExists(location) && PathRoot(location, root) && !PathExists(root);
}

bool RemovePreviousInstallation(const wchar_t* location, PreviousRemovalResult* result) {
    PreviousRemovalResult ignored;
    if (!result) result = &ignored;
    *result = {};
    if (LocationUnreachable(location)) return false;
    // A missing, refused or foreign location is no failure: its
    // registration goes and its files stay.
    RemovalRun run = {};
    run.folder = location;
    run.registered = true;
    bool holds = HoldsInstallation(location, true);
    if (holds) {
        // Whether the installation made the folder, read before its record goes.
        LoadedRecord record;
        if (ReadInstallationRecord(location, true, &record)) result->folderCreated = record.record.folderCreated;
        FreeInstallRecord(&record);
    }
    bool removed = RunRemoval(holds ? ROAD_PREVIOUS_VERSION : ROAD_REGISTRATION_ONLY, &run);
    result->filesKept = holds && removed && run.kept;
    return removed;
}

DWORD WINAPI ClosingInstallWorker(LPVOID parameter) {
    // A running program's files cannot be replaced: the extraction would
    // wait for them until it gave up.
    CloseRunningInstances(g_state.installFolder);
    return InstallWorker(parameter);
}

DWORD WINAPI PreviousRemovalWorker(LPVOID) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PreviousRemovalResult result;
    bool removed = RemovePreviousInstallation(g_state.previousLocation, &result);
    CoUninitialize();
    // What was left only counts when the installation is gone.
    LPARAM kept = removed ? (result.filesKept ? PREVIOUS_FILES_KEPT : 0) |
                                (result.folderCreated ? PREVIOUS_FOLDER_CREATED : 0)
                          : 0;
    PostMessageW(g_state.mainWindow, MSG_PREVIOUS_REMOVED, removed ? 1 : 0, kept);
    return 0;
}
