// The removal's steps and which of them each road takes, in order: the one
// place a removal step is listed. Pure: no <windows.h>.
#pragma once

#include <cstddef>

#include "install/install_record.h"
#include "install/install_steps.h"

enum RemovalStep {
    // The record of what the installation made: every later step takes only
    // that. Without a record that can be read, nothing is removed.
    STEP_READ_RECORD,
    // The script that deletes uninstall.exe, the record, the language file
    // and the registration once the uninstaller has ended (its own file
    // cannot go while it runs).
    STEP_WRITE_CLEANUP_SCRIPT,
    STEP_CLOSE_RUNNING_COPIES,
    // Every recorded file that another program holds so that it could not
    // be deleted stops the removal here, before anything is removed.
    STEP_FILES_FREE,
    STEP_RUN_VALUES,    // HKLM, then HKCU
    STEP_SHORTCUTS,     // Start menu, then desktop; common and per user
    STEP_PATH_ENTRIES,  // only an entry the installation added: in its hive
    STEP_APP_DATA,      // only when the data is to go
    // Every recorded item but uninstall.exe, the language file and the
    // record: a file held open stops the removal here, still registered and
    // still recognised.
    STEP_FILES_BUT_MARKERS,
    STEP_START_CLEANUP_SCRIPT,
    // Every recorded item now, the record last, with retries; then the
    // folder, if the installation made it and nothing else is left in it.
    STEP_FOLDER,
    STEP_REGISTRATION,  // the uninstall keys that name the folder
};

enum RemovalRoad {
    ROAD_UNINSTALL,          // the uninstaller on a folder that holds an installation
    ROAD_PREVIOUS_VERSION,   // before installing again
    ROAD_REGISTRATION_ONLY,  // a registered folder that holds no installation, for either
};

// The uninstaller. The script is written before the first step that
// changes anything and started after the last one: an uninstall that
// cannot delete the folder's files changes nothing at all.
const RemovalStep UNINSTALL_STEPS[] = {
    STEP_READ_RECORD,          STEP_WRITE_CLEANUP_SCRIPT,
    STEP_CLOSE_RUNNING_COPIES, STEP_FILES_FREE,
    STEP_RUN_VALUES,           STEP_SHORTCUTS,
    STEP_PATH_ENTRIES,         STEP_APP_DATA,
    STEP_FILES_BUT_MARKERS,    STEP_START_CLEANUP_SCRIPT,
};
// Before installing again: asks nothing, keeps the data, deletes the files
// itself. The keys go only once the files have: an installation that stays
// is found again next time.
const RemovalStep PREVIOUS_VERSION_STEPS[] = {
    STEP_READ_RECORD, STEP_CLOSE_RUNNING_COPIES, STEP_SHORTCUTS, STEP_PATH_ENTRIES, STEP_RUN_VALUES,
    STEP_FOLDER,      STEP_REGISTRATION,
};
// What points into the folder goes; its files, its Path entries and running
// processes are left alone.
const RemovalStep REGISTRATION_ONLY_STEPS[] = {STEP_SHORTCUTS, STEP_RUN_VALUES, STEP_REGISTRATION};

// Tries at deleting what a removal deletes before it gives up: the
// recorded files in-process (STEP_FOLDER), REMOVAL_RETRY_MS apart, and
// uninstall.exe in the cleanup script, about a second apart.
const unsigned REMOVAL_ATTEMPTS = 40;
const unsigned long REMOVAL_RETRY_MS = 250;

// The most steps a road takes.
const size_t MAX_REMOVAL_STEPS = 10;

// The steps road takes, in the order they run, into out (capacity
// entries); their number, 0 when they do not fit. removeData decides the
// application data.
size_t RemovalSteps(RemovalRoad road, bool removeData, RemovalStep* out, size_t capacity);

// True when road reaches the installation folder's files: it opens the
// folder first, and every such step goes through that one handle.
bool RoadDeletesFiles(RemovalRoad road);

// The step of road that undoes what the install step made, into undo; false
// when road leaves it (the registration-only road touches no file) or the
// installation removed it itself.
bool UndoingStep(InstallStep step, RemovalRoad road, RemovalStep* undo);

// The hives whose Path entry of the folder a removal takes. A record names
// the one hive its installation added an entry in, or none. An installation
// without a record it can trust (an older build's, a record cut short) added
// its entry in the hive of its uninstall key: the hive of each registration
// that names the folder (machineKey, userKey), never the other one, where an
// entry of the same folder is the user's own.
struct PathEntryHives {
    bool machine;
    bool user;
};
PathEntryHives PathHivesToClean(RecordPathHive recorded, bool machineKey, bool userKey);
