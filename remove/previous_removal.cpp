#include "remove/previous_removal.h"

#include <objbase.h>

#include "app/elevation.h"
#include "app/state.h"
#include "app/text.h"
#include "install/folder_rights.h"
#include "install/install_worker.h"
#include "remove/removal.h"
#include "remove/safety_logic.h"

static bool FolderListable(const wchar_t* folder) {
    wchar_t pattern[PATH_CAPACITY];
    if (!BuildText(pattern, {folder, L"\\*"})) return false;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

LocationWorth RegisteredLocationWorth(const wchar_t* location) {
    LocationFacts facts = {};
    facts.named = location && location[0];
    if (!facts.named) return JudgeRegisteredLocation(facts);
    // Never installed into again where the Options page would refuse it.
    facts.refused = IsUnsafeInstallDirectory(location) || IsNoPlaceToInstall(location);
    DWORD attributes = GetFileAttributesW(location);
    facts.exists = attributes != INVALID_FILE_ATTRIBUTES;
    facts.folder = facts.exists && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    facts.listable = facts.folder && FolderListable(location);
    facts.installed = facts.listable && !facts.refused && HoldsInstallation(location, true);
    wchar_t root[PATH_CAPACITY];
    facts.rootExists = PathRoot(location, root) && PathExists(root);
    // A per-user run reads only its own user's registration, whose folder
    // is theirs to change.
    facts.othersControl = facts.folder && IsProcessElevated() && OthersControlFolder(location);
    return JudgeRegisteredLocation(facts);
}

bool RemovePreviousInstallation(const wchar_t* location, PreviousRemovalResult* result) {
    PreviousRemovalResult ignored;
    if (!result) result = &ignored;
    *result = {};
    // A missing, unreachable, refused or foreign location is no failure: its
    // registration goes with what points into it, and its files stay.
    RemovalRun run = {};
    run.folder = location;
    run.registered = true;
    bool holds = RegisteredLocationWorth(location) == LOCATION_INSTALLABLE && HoldsInstallation(location, true);
    bool removed = RunRemoval(holds ? ROAD_PREVIOUS_VERSION : ROAD_REGISTRATION_ONLY, &run);
    result->folderCreated = holds && run.folderCreated;
    result->filesKept = holds && removed && run.kept;
    return removed;
}

DWORD WINAPI ClosingInstallWorker(LPVOID parameter) {
    // A running program's files cannot be replaced: the extraction would
    // wait for them until it gave up. Only the programs among the files
    // this installation writes are closed; any other program stays.
    LoadedRecord written;
    if (LegacyInstallRecord(&written)) {
        CloseRunningInstances(g_state.model.installFolder, written.record);
        FreeInstallRecord(&written);
    }
    return InstallWorker(parameter);
}

DWORD WINAPI PreviousRemovalWorker(LPVOID) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PreviousRemovalResult result;
    bool removed = RemovePreviousInstallation(g_state.model.previousLocation, &result);
    CoUninitialize();
    // What was left only counts when the installation is gone.
    LPARAM kept =
        removed ? (result.filesKept ? PREVIOUS_FILES_KEPT : 0) | (result.folderCreated ? PREVIOUS_FOLDER_CREATED : 0)
                : 0;
    PostMessageW(g_state.ui.mainWindow, MSG_PREVIOUS_REMOVED, removed ? 1 : 0, kept);
    return 0;
}
