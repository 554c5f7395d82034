// The bodies of the removal steps; which of them a road takes, and in which
// order, is remove/removal_logic.cpp's.
#include <windows.h>

#include "app/single_setup.h"
#include "install/environment_path.h"
#include "install/registration.h"
#include "install/shortcuts.h"
#include "remove/removal.h"

// Deletion attempts of the whole folder, and the pause after each failed one.
static const int FOLDER_ATTEMPTS = 40;
static const DWORD FOLDER_RETRY_MS = 250;

static bool WriteScript(RemovalRun* run) {
    run->scriptResult = PrepareCleanupScript(run->folder, run->scriptPath);
    return run->scriptResult == CLEANUP_WRITTEN;
}

// A file held open by another program would stop the script half way,
// taking what marks the folder as ours with it. Removed here first, all but
// those, a held file stops the uninstall instead, registered and able to run
// again once the file is free.
static bool DeleteFilesButMarkers(RemovalRun* run) {
    if (DeleteAllButMarkers(run->folder, run->keep)) return true;
    DeleteFileW(run->scriptPath);
    run->scriptResult = CLEANUP_NOT_STARTED;
    return false;
}

// A setup started later waits until the script is done with the folder.
static void StartScript(RemovalRun* run) {
    MarkCleanupPending(run->allUsers);
    run->scriptResult = StartCleanupScript(run->scriptPath, &run->script);
    ReleaseCleanupMarker();
}

// What marks the folder as ours goes last: a file held open then stops the
// removal with uninstall.exe and the language file still there, and the
// next removal still takes the folder for an installation.
static bool DeleteFolder(const wchar_t* folder) {
    for (int attempt = 0; attempt < FOLDER_ATTEMPTS; ++attempt) {
        if (DeleteAllButMarkers(folder, nullptr)) DeleteTree(folder);
        if (!PathExists(folder)) return true;
        Sleep(FOLDER_RETRY_MS);
    }
    return false;
}

// One step; false when it stops the road. Only what points into the folder
// goes: a copy elsewhere keeps its own shortcuts, run value and key.
static bool RunStep(RemovalStep step, RemovalRun* run) {
    switch (step) {
    case STEP_WRITE_CLEANUP_SCRIPT: return WriteScript(run);
    case STEP_CLOSE_RUNNING_COPIES: CloseRunningInstances(run->folder); return true;
    case STEP_RUN_VALUES:
        RemoveAutostartInto(HKEY_LOCAL_MACHINE, run->folder);
        RemoveAutostartInto(HKEY_CURRENT_USER, run->folder);
        return true;
    case STEP_SHORTCUTS: DeleteShortcutsInto(run->folder); return true;
    case STEP_PATH_ENTRIES:
        RemoveFromPath(HKEY_LOCAL_MACHINE, run->folder);
        RemoveFromPath(HKEY_CURRENT_USER, run->folder);
        return true;
    case STEP_APP_DATA: RemoveAppData(run->allUsers); return true;
    case STEP_FILES_BUT_MARKERS: return DeleteFilesButMarkers(run);
    case STEP_START_CLEANUP_SCRIPT: StartScript(run); return true;
    case STEP_FOLDER: return DeleteFolder(run->folder);
    case STEP_REGISTRATION: DeleteUninstallKeysOf(run->folder); return true;
    }
    return false;
}

bool RunRemoval(RemovalRoad road, RemovalRun* run) {
    run->scriptPath[0] = 0;
    run->script = nullptr;
    run->scriptResult = CLEANUP_NOT_STARTED;
    RemovalStep steps[MAX_REMOVAL_STEPS];
    size_t count = RemovalSteps(road, run->removeData, steps, MAX_REMOVAL_STEPS);
    for (size_t i = 0; i < count; ++i)
        if (!RunStep(steps[i], run)) return false;
    return true;
}
