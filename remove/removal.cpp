// The bodies of the removal steps; which of them a road takes, and in which
// order, is remove/removal_logic.cpp's.
#include <windows.h>

#include "app/elevation.h"
#include "app/single_setup.h"
#include "install/environment_path.h"
#include "install/registration.h"
#include "install/shortcuts.h"
#include "remove/removal.h"
#include "remove/walk_logic.h"

// The name below the folder of the file that stays, into name; null when
// nothing stays.
static const wchar_t* KeptName(const RemovalRun* run, wchar_t (&name)[PATH_CAPACITY]) {
    return run->keep && KeptItemName(run->folder, run->keep, name, PATH_CAPACITY) ? name : nullptr;
}

static bool ReadRecord(RemovalRun* run) {
    if (ReadInstallationRecord(run->folder, run->registered, &run->record)) {
        run->folderCreated = run->record.record.folderCreated;
        return true;
    }
    run->scriptResult = CLEANUP_FILE_NOT_CREATED;
    return false;
}

static bool WriteScript(RemovalRun* run) {
    run->scriptResult = PrepareCleanupScript(run->folder, run->record.record.folderCreated, &run->scriptFile);
    return run->scriptResult == CLEANUP_WRITTEN;
}

// Only the entry this installation added: one the user had before stays.
// An installation without a trusted record takes it from the hive of its
// registration alone, read as every run reads a registration: an elevated
// one takes none from HKCU, which any program of the user can write.
static void RemovePathEntries(RemovalRun* run) {
    RecordPathHive recorded = run->record.record.pathHive;
    bool unknown = recorded == RECORD_PATH_UNKNOWN;
    bool machineKey = unknown && UninstallKeyLocates(HKEY_LOCAL_MACHINE, run->folder);
    bool userKey = unknown && !IsProcessElevated() && UninstallKeyLocates(HKEY_CURRENT_USER, run->folder);
    PathEntryHives hives = PathHivesToClean(recorded, machineKey, userKey);
    if (hives.machine) RemoveFromPath(HKEY_LOCAL_MACHINE, run->folder);
    if (hives.user) RemoveFromPath(HKEY_CURRENT_USER, run->folder);
}

// A file held open by another program would stop the script half way.
// Removed here first, all but the files that mark the installation, a held
// file stops the uninstall instead, registered and able to run again once
// the file is free.
static bool DeleteFilesButMarkers(RemovalRun* run) {
    wchar_t name[PATH_CAPACITY];
    const wchar_t* keep = KeptName(run, name);
    bool done = DeleteRecordedItems(run->folderHandle, run->record.record, false, keep);
    run->kept = FolderHoldsOtherItems(run->folderHandle, keep);
    if (done) return true;
    DiscardCleanupScript(&run->scriptFile);
    // Only a file that a program holds is "in use"; a link the walk could
    // not take is not.
    run->scriptResult = RecordedFilesHeld(run->folderHandle, run->record.record, keep) ? CLEANUP_FILES_IN_USE
                                                                                       : CLEANUP_FILES_NOT_REMOVED;
    return false;
}

// A file held open would stop the removal half way, its run values,
// shortcuts and Path entry gone: found now, nothing has been removed.
static bool CheckFilesFree(RemovalRun* run) {
    wchar_t name[PATH_CAPACITY];
    if (!RecordedFilesHeld(run->folderHandle, run->record.record, KeptName(run, name))) return true;
    DiscardCleanupScript(&run->scriptFile);
    run->scriptResult = CLEANUP_FILES_IN_USE;
    return false;
}

// A setup started later waits until the script is done with the folder.
static void StartScript(RemovalRun* run) {
    MarkCleanupPending(run->allUsers);
    run->scriptResult = StartCleanupScript(run->scriptFile, &run->script);
    ReleaseCleanupMarker();
    // A script that will never run is no file to keep.
    if (run->scriptResult != CLEANUP_STARTED) DiscardCleanupScript(&run->scriptFile);
}

// The record's items, those that mark the installation last: a file held
// open then stops the removal with the markers still there, and the next
// removal still finds the installation and its record. The folder goes
// when the installation made it and nothing else is left in it: once
// RunRemoval closes its handle.
static bool DeleteFolder(RemovalRun* run) {
    const InstallRecord& record = run->record.record;
    for (unsigned attempt = 0; attempt < REMOVAL_ATTEMPTS; ++attempt) {
        if (DeleteRecordedItems(run->folderHandle, record, false, nullptr) &&
            DeleteRecordedItems(run->folderHandle, record, true, nullptr)) {
            run->kept = FolderHoldsOtherItems(run->folderHandle, nullptr);
            if (!run->kept && record.folderCreated) RemoveEmptyFolder(run->folderHandle);
            return true;
        }
        Sleep(REMOVAL_RETRY_MS);
    }
    return false;
}

// One step; false when it stops the road. Only what points into the folder
// goes: a copy elsewhere keeps its own shortcuts, run value and key.
static bool RunStep(RemovalStep step, RemovalRun* run) {
    switch (step) {
    case STEP_READ_RECORD: return ReadRecord(run);
    case STEP_WRITE_CLEANUP_SCRIPT: return WriteScript(run);
    case STEP_CLOSE_RUNNING_COPIES: CloseRunningInstances(run->folder, run->record.record); return true;
    case STEP_FILES_FREE: return CheckFilesFree(run);
    case STEP_RUN_VALUES:
        RemoveAutostartInto(HKEY_LOCAL_MACHINE, run->folder);
        RemoveAutostartInto(HKEY_CURRENT_USER, run->folder);
        return true;
    case STEP_SHORTCUTS: DeleteShortcutsInto(run->folder); return true;
    case STEP_PATH_ENTRIES: RemovePathEntries(run); return true;
    case STEP_APP_DATA: RemoveAppData(run->allUsers); return true;
    case STEP_FILES_BUT_MARKERS: return DeleteFilesButMarkers(run);
    case STEP_START_CLEANUP_SCRIPT: StartScript(run); return true;
    case STEP_FOLDER: return DeleteFolder(run);
    case STEP_REGISTRATION: DeleteUninstallKeysOf(run->folder); return true;
    }
    return false;
}

bool RunRemoval(RemovalRoad road, RemovalRun* run) {
    run->scriptFile = {};
    run->script = {};
    run->scriptResult = CLEANUP_NOT_STARTED;
    run->kept = false;
    run->folderCreated = false;
    run->record = {};
    // Opened once, before the first step: a folder swapped for a link later
    // leads none of them anywhere else.
    HANDLE opened = nullptr;
    if (RoadDeletesFiles(road) && !run->folderHandle) run->folderHandle = opened = OpenRemovalFolder(run->folder);
    bool completed = !RoadDeletesFiles(road) || run->folderHandle;
    if (!completed) run->scriptResult = CLEANUP_FILE_NOT_CREATED;  // nothing of it can be reached
    RemovalStep steps[MAX_REMOVAL_STEPS];
    size_t count = RemovalSteps(road, run->removeData, steps, MAX_REMOVAL_STEPS);
    for (size_t i = 0; i < count && completed; ++i) completed = RunStep(steps[i], run);
    FreeInstallRecord(&run->record);
    if (opened) {
        CloseRemovalFolder(opened);
        run->folderHandle = nullptr;
    }
    return completed;
}
