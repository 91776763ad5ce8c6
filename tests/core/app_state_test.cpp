#include "core/app_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(RunningActivities, NothingRunsAtStart) {
    ResetAppState();
    EXPECT_FALSE(SessionRuns());
    EXPECT_FALSE(CaptureRuns());
}

TEST(RunningActivities, ASessionRunsWhileItHasADeadline) {
    ResetAppState();
    for (const uint64_t deadline : {uint64_t{1}, uint64_t{90'000}, UINT64_MAX}) {
        appState.gaming.deadlineTick = deadline;
        EXPECT_TRUE(SessionRuns()) << deadline;
    }
    appState.gaming.deadlineTick = 0;
    EXPECT_FALSE(SessionRuns());
}

TEST(RunningActivities, ACaptureRunsForBeforeAndAfterOnly) {
    ResetAppState();
    const struct {
        int32_t target;
        bool runs;
    } cases[] = {{-1, false}, {0, true}, {1, true}};
    for (const auto& c : cases) {
        appState.usageCaptureTarget = c.target;
        EXPECT_EQ(CaptureRuns(), c.runs) << c.target;
    }
}

} // namespace
