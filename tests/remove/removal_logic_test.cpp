#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "remove/removal_logic.h"

namespace {

std::vector<RemovalStep> StepsOf(RemovalRoad road, bool removeData) {
    RemovalStep steps[MAX_REMOVAL_STEPS];
    size_t count = RemovalSteps(road, removeData, steps, MAX_REMOVAL_STEPS);
    return std::vector<RemovalStep>(steps, steps + count);
}

size_t IndexOf(const std::vector<RemovalStep>& steps, RemovalStep step) {
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == step) return i;
    return steps.size();
}

bool Takes(const std::vector<RemovalStep>& steps, RemovalStep step) {
    return IndexOf(steps, step) < steps.size();
}

// The steps that change what is on disk or in the registry.
bool Changes(RemovalStep step) {
    return step != STEP_READ_RECORD && step != STEP_WRITE_CLEANUP_SCRIPT;
}

// The roads that take files open the folder once, before their first step;
// the one that only unregisters never opens it.
TEST(RemovalSteps, OnlyTheRoadsThatTakeFilesOpenTheFolder) {
    EXPECT_TRUE(RoadDeletesFiles(ROAD_UNINSTALL));
    EXPECT_TRUE(RoadDeletesFiles(ROAD_PREVIOUS_VERSION));
    EXPECT_FALSE(RoadDeletesFiles(ROAD_REGISTRATION_ONLY));
}

// Reading the record comes first on every road that touches files: each
// later step takes only what it names.
TEST(RemovalSteps, EveryRoadThatTouchesFilesReadsTheRecordFirst) {
    for (RemovalRoad road : {ROAD_UNINSTALL, ROAD_PREVIOUS_VERSION}) {
        for (bool removeData : {false, true}) {
            std::vector<RemovalStep> steps = StepsOf(road, removeData);
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.front(), STEP_READ_RECORD) << road;
        }
    }
}

// The script is written before anything changes, so that an uninstall that
// cannot prepare it changes nothing; it is started after everything else,
// once the files it must not meet are gone; the uninstaller deletes no
// marker itself (the script does, once it has ended).
TEST(RemovalSteps, TheUninstallWritesItsScriptBeforeAnyChangeAndStartsItLast) {
    for (bool removeData : {false, true}) {
        std::vector<RemovalStep> steps = StepsOf(ROAD_UNINSTALL, removeData);
        size_t written = IndexOf(steps, STEP_WRITE_CLEANUP_SCRIPT);
        ASSERT_LT(written, steps.size());
        for (size_t i = 0; i < written; ++i) EXPECT_FALSE(Changes(steps[i])) << i;
        EXPECT_EQ(steps.back(), STEP_START_CLEANUP_SCRIPT);
        EXPECT_LT(IndexOf(steps, STEP_FILES_BUT_MARKERS), IndexOf(steps, STEP_START_CLEANUP_SCRIPT));
        EXPECT_FALSE(Takes(steps, STEP_FOLDER));
        EXPECT_FALSE(Takes(steps, STEP_REGISTRATION));
        EXPECT_EQ(Takes(steps, STEP_APP_DATA), removeData);
    }
}

// A file held open is found after the running copies are closed (their
// own files are then free) and before anything is removed: the uninstall
// it stops leaves the run values, shortcuts, Path entry and data in place.
TEST(RemovalSteps, TheUninstallLooksForHeldFilesBeforeItRemovesAnything) {
    for (bool removeData : {false, true}) {
        std::vector<RemovalStep> steps = StepsOf(ROAD_UNINSTALL, removeData);
        size_t check = IndexOf(steps, STEP_FILES_FREE);
        ASSERT_LT(check, steps.size());
        EXPECT_LT(IndexOf(steps, STEP_CLOSE_RUNNING_COPIES), check);
        for (RemovalStep removes :
             {STEP_RUN_VALUES, STEP_SHORTCUTS, STEP_PATH_ENTRIES, STEP_APP_DATA, STEP_FILES_BUT_MARKERS}) {
            if (Takes(steps, removes)) {
                EXPECT_LT(check, IndexOf(steps, removes)) << removes;
            }
        }
    }
}

// Before installing again the data always stays, running copies are closed
// before the files go, and the keys go only once the files have: an
// installation that stays is found again next time.
TEST(RemovalSteps, ThePreviousVersionGoesBeforeItsKeysAndKeepsItsData) {
    for (bool removeData : {false, true}) {
        std::vector<RemovalStep> steps = StepsOf(ROAD_PREVIOUS_VERSION, removeData);
        EXPECT_FALSE(Takes(steps, STEP_APP_DATA));
        EXPECT_LT(IndexOf(steps, STEP_CLOSE_RUNNING_COPIES), IndexOf(steps, STEP_FOLDER));
        EXPECT_EQ(steps.back(), STEP_REGISTRATION);
        EXPECT_LT(IndexOf(steps, STEP_FOLDER), IndexOf(steps, STEP_REGISTRATION));
    }
}

// A registration without an installation: what points into the folder goes;
// no file, Path entry, running copy or data is touched.
TEST(RemovalSteps, TheRegistrationOnlyRoadTouchesNoFile) {
    for (bool removeData : {false, true}) {
        std::vector<RemovalStep> steps = StepsOf(ROAD_REGISTRATION_ONLY, removeData);
        for (RemovalStep step :
             {STEP_READ_RECORD, STEP_WRITE_CLEANUP_SCRIPT, STEP_CLOSE_RUNNING_COPIES, STEP_PATH_ENTRIES, STEP_APP_DATA,
              STEP_FILES_BUT_MARKERS, STEP_START_CLEANUP_SCRIPT, STEP_FOLDER})
            EXPECT_FALSE(Takes(steps, step)) << step;
        for (RemovalStep step : {STEP_SHORTCUTS, STEP_RUN_VALUES, STEP_REGISTRATION}) EXPECT_TRUE(Takes(steps, step));
    }
}

TEST(RemovalSteps, TooSmallABufferGetsNone) {
    RemovalStep steps[MAX_REMOVAL_STEPS];
    EXPECT_EQ(RemovalSteps(ROAD_REGISTRATION_ONLY, false, steps, 3), 3u);
    EXPECT_EQ(RemovalSteps(ROAD_REGISTRATION_ONLY, false, steps, 2), 0u);
    EXPECT_EQ(RemovalSteps(ROAD_UNINSTALL, true, steps, 0), 0u);
}

// A record's hive is the one it names, whatever the registrations say. An
// installation without a record to trust loses only the entry of its
// registration's hive: the other hive's entry of the same folder is the
// user's own.
TEST(PathHivesToClean, TheRecordsHiveElseOnlyTheHiveOfARegistrationOfTheFolder) {
    const struct {
        RecordPathHive recorded;
        bool machineKey, userKey;
        bool machine, user;
    } cases[] = {
        {RECORD_PATH_MACHINE, false, true, true, false},   {RECORD_PATH_USER, true, false, false, true},
        {RECORD_PATH_NONE, true, true, false, false},      {RECORD_PATH_UNKNOWN, true, false, true, false},
        {RECORD_PATH_UNKNOWN, false, true, false, true},   {RECORD_PATH_UNKNOWN, true, true, true, true},
        {RECORD_PATH_UNKNOWN, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recorded << " machine key " << c.machineKey << " user key " << c.userKey);
        PathEntryHives hives = PathHivesToClean(c.recorded, c.machineKey, c.userKey);
        EXPECT_EQ(hives.machine, c.machine);
        EXPECT_EQ(hives.user, c.user);
    }
}

size_t InstallIndexOf(InstallStep step) {
    for (size_t i = 0; i < std::size(INSTALL_STEPS); ++i)
        if (INSTALL_STEPS[i].step == step) return i;
    return std::size(INSTALL_STEPS);
}

// What an installation leaves behind, a removal takes: every lasting install
// step has its undoing step on the uninstaller's road and on the previous
// version's, whether or not the data goes; the registration-only road
// undoes only what points into the folder.
TEST(InstallSteps, EveryLastingStepIsUndoneOnTheRoadsThatRemoveAnInstallation) {
    for (const InstallStepRow& row : INSTALL_STEPS) {
        SCOPED_TRACE(row.step);
        for (RemovalRoad road : {ROAD_UNINSTALL, ROAD_PREVIOUS_VERSION, ROAD_REGISTRATION_ONLY}) {
            SCOPED_TRACE(road);
            RemovalStep undo = STEP_READ_RECORD;
            bool undone = UndoingStep(row.step, road, &undo);
            if (!row.lasting) {
                EXPECT_FALSE(undone);
                continue;
            }
            if (road != ROAD_REGISTRATION_ONLY) {
                EXPECT_TRUE(undone);
            }
            if (!undone) continue;
            for (bool removeData : {false, true}) EXPECT_TRUE(Takes(StepsOf(road, removeData), undo));
            EXPECT_TRUE(Changes(undo));
        }
    }
}

// Each step is listed once; the record is written after every file of the
// folder and before the registration, and every failure that stops the
// installation comes before anything outside the folder is changed.
TEST(InstallSteps, TheRecordGoesBeforeTheRegistrationAndFailuresBeforeEither) {
    for (const InstallStepRow& row : INSTALL_STEPS) {
        SCOPED_TRACE(row.step);
        EXPECT_EQ(&INSTALL_STEPS[InstallIndexOf(row.step)], &row);
        if (row.stops) {
            EXPECT_NE(row.text, NO_STEP_TEXT);
            EXPECT_LE(InstallIndexOf(row.step), InstallIndexOf(INSTALL_RECORD));
        }
    }
    for (InstallStep file : {INSTALL_EXTRACTION, INSTALL_LANGUAGE_FILE, INSTALL_UNINSTALLER})
        EXPECT_LT(InstallIndexOf(file), InstallIndexOf(INSTALL_RECORD));
    EXPECT_LT(InstallIndexOf(INSTALL_RECORD), InstallIndexOf(INSTALL_REGISTRATION));
}

}  // namespace
