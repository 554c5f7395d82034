/*
 * Turns a road into the ordered steps that RunRemoval carries out, and decides which Path hives a
 * removal cleans, keeping no state between calls. RemovalSteps copies from the header's step
 * arrays and RoadDeletesFiles searches them, so a change to an array reaches both. UndoingStep
 * spells its pairs out by hand and has to be changed along with the arrays.
 */
#include "remove/removal_logic.h"

struct RoadSteps {
    const RemovalStep* steps;
    size_t count;
};

template <size_t N>
static RoadSteps StepsOf(const RemovalStep (&steps)[N]) {
    static_assert(N <= MAX_REMOVAL_STEPS, "MAX_REMOVAL_STEPS holds every road");
    return {steps, N};
}

static RoadSteps RoadStepsOf(RemovalRoad road) {
    switch (road) {
    case ROAD_UNINSTALL: return StepsOf(UNINSTALL_STEPS);
    case ROAD_PREVIOUS_VERSION: return StepsOf(PREVIOUS_VERSION_STEPS);
    case ROAD_REGISTRATION_ONLY: return StepsOf(REGISTRATION_ONLY_STEPS);
    }
    return {nullptr, 0};
}

size_t RemovalSteps(RemovalRoad road, bool removeData, RemovalStep* out, size_t capacity) {
    RoadSteps roadSteps = RoadStepsOf(road);
    size_t count = 0;
    for (size_t i = 0; i < roadSteps.count; ++i) {
        // Skipped before the capacity test, so a step left out needs no room: the uninstall road
        // without data fits in 9 entries, with data it takes 10.
        if (roadSteps.steps[i] == STEP_APP_DATA && !removeData) continue;
        if (count == capacity) return 0;
        out[count++] = roadSteps.steps[i];
    }
    return count;
}

bool RoadDeletesFiles(RemovalRoad road) {
    RoadSteps roadSteps = RoadStepsOf(road);
    for (size_t i = 0; i < roadSteps.count; ++i) {
        RemovalStep step = roadSteps.steps[i];
        // The uninstall road matches at STEP_FILES_FREE, the previous-version road at STEP_FOLDER;
        // the registration-only road matches nothing, so RunRemoval opens no folder for it.
        if (step == STEP_FILES_FREE || step == STEP_FILES_BUT_MARKERS || step == STEP_FOLDER) return true;
    }
    return false;
}

// The files the installation keeps as its own: the uninstaller leaves them
// to its cleanup script, the previous version's removal deletes them last.
static RemovalStep MarkerUndo(RemovalRoad road) {
    return road == ROAD_UNINSTALL ? STEP_START_CLEANUP_SCRIPT : STEP_FOLDER;
}

// undo may be written even when the result is false (INSTALL_FOLDER on the registration-only
// road), so it means something only after true.
bool UndoingStep(InstallStep step, RemovalRoad road, RemovalStep* undo) {
    bool files = road != ROAD_REGISTRATION_ONLY;
    switch (step) {
    case INSTALL_FOLDER: *undo = road == ROAD_UNINSTALL ? STEP_START_CLEANUP_SCRIPT : STEP_FOLDER; return files;
    case INSTALL_PACKAGE_FILE: return false;
    case INSTALL_EXTRACTION: *undo = road == ROAD_UNINSTALL ? STEP_FILES_BUT_MARKERS : STEP_FOLDER; return files;
    case INSTALL_LANGUAGE_FILE:
    case INSTALL_UNINSTALLER:
    case INSTALL_RECORD: *undo = MarkerUndo(road); return files;
    case INSTALL_REGISTRATION:
        *undo = road == ROAD_UNINSTALL ? STEP_START_CLEANUP_SCRIPT : STEP_REGISTRATION;
        // True on every road: the uninstall road has no STEP_REGISTRATION, its script deletes the
        // keys.
        return true;
    case INSTALL_PATH_ENTRY: *undo = STEP_PATH_ENTRIES; return files;
    case INSTALL_START_MENU_SHORTCUT:
    case INSTALL_DESKTOP_SHORTCUT: *undo = STEP_SHORTCUTS; return true;
    case INSTALL_RUN_VALUE: *undo = STEP_RUN_VALUES; return true;
    }
    return false;
}

PathEntryHives PathHivesToClean(RecordPathHive recorded, bool machineKey, bool userKey) {
    switch (recorded) {
    case RECORD_PATH_NONE: return {false, false};
    case RECORD_PATH_MACHINE: return {true, false};
    case RECORD_PATH_USER: return {false, true};
    case RECORD_PATH_UNKNOWN: break;
    }
    // The keys count only here: a record naming the machine hive gives {true, false} even with
    // userKey set.
    return {machineKey, userKey};
}
