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
        if (roadSteps.steps[i] == STEP_APP_DATA && !removeData) continue;
        if (count == capacity) return 0;
        out[count++] = roadSteps.steps[i];
    }
    return count;
}
