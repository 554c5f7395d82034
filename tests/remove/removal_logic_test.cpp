#include <gtest/gtest.h>

#include <vector>

#include "remove/removal_logic.h"

namespace {

std::vector<RemovalStep> StepsOf(RemovalRoad road, bool removeData) {
    RemovalStep steps[MAX_REMOVAL_STEPS];
    size_t count = RemovalSteps(road, removeData, steps, MAX_REMOVAL_STEPS);
    return std::vector<RemovalStep>(steps, steps + count);
}

TEST(RemovalSteps, EachRoadTakesItsStepsInItsOrder) {
    struct Case {
        RemovalRoad road;
        bool removeData;
        std::vector<RemovalStep> steps;
    } cases[] = {
        // The script first, so that nothing changes when it cannot be
        // written; the folder and the keys go with it after the end.
        {ROAD_UNINSTALL, true,
         {STEP_WRITE_CLEANUP_SCRIPT, STEP_CLOSE_RUNNING_COPIES, STEP_RUN_VALUES, STEP_SHORTCUTS, STEP_PATH_ENTRIES,
          STEP_APP_DATA, STEP_FILES_BUT_MARKERS, STEP_START_CLEANUP_SCRIPT}},
        {ROAD_UNINSTALL, false,
         {STEP_WRITE_CLEANUP_SCRIPT, STEP_CLOSE_RUNNING_COPIES, STEP_RUN_VALUES, STEP_SHORTCUTS, STEP_PATH_ENTRIES,
          STEP_FILES_BUT_MARKERS, STEP_START_CLEANUP_SCRIPT}},
        // The data always stays; the keys only go once the folder has.
        {ROAD_PREVIOUS_VERSION, false,
         {STEP_CLOSE_RUNNING_COPIES, STEP_SHORTCUTS, STEP_PATH_ENTRIES, STEP_RUN_VALUES, STEP_FOLDER,
          STEP_REGISTRATION}},
        {ROAD_PREVIOUS_VERSION, true,
         {STEP_CLOSE_RUNNING_COPIES, STEP_SHORTCUTS, STEP_PATH_ENTRIES, STEP_RUN_VALUES, STEP_FOLDER,
          STEP_REGISTRATION}},
        // No file, no Path entry, no running copy, no data.
        {ROAD_REGISTRATION_ONLY, false, {STEP_SHORTCUTS, STEP_RUN_VALUES, STEP_REGISTRATION}},
        {ROAD_REGISTRATION_ONLY, true, {STEP_SHORTCUTS, STEP_RUN_VALUES, STEP_REGISTRATION}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "road " << c.road << ", removeData " << c.removeData);
        EXPECT_EQ(StepsOf(c.road, c.removeData), c.steps);
    }
}

TEST(RemovalSteps, TooSmallABufferGetsNone) {
    RemovalStep steps[MAX_REMOVAL_STEPS];
    EXPECT_EQ(RemovalSteps(ROAD_REGISTRATION_ONLY, false, steps, 3), 3u);
    EXPECT_EQ(RemovalSteps(ROAD_REGISTRATION_ONLY, false, steps, 2), 0u);
    EXPECT_EQ(RemovalSteps(ROAD_UNINSTALL, true, steps, 0), 0u);
}

}  // namespace
