// Usage captures as the one-second timer drives them.
#include <algorithm>
#include <string>

#include "bench/live_usage.h"
#include "support/sim_test.h"
#include "ui/input.h"
#include "ui/timer.h"

namespace {

constexpr uint64_t kSecond = 10000000; // 100 ns units

// An idle program on the Benchmark page, so only a running capture samples. The
// processors are a quarter busy and the memory three quarters used.
class CaptureTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        appState.busyPhase = Idle;
        appState.pageId = PageBeforeAfter;
        machine().usage.totalPhysicalMemory = 16ull << 30;
        machine().usage.availablePhysicalMemory = 4ull << 30;
        sim::RunProcessors(kSecond, kSecond);
        SampleLiveUsage(); // the start-up sample: the baseline
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            sim::RunProcessors(kSecond / 4, 3 * kSecond / 4);
            HandleTimerTick();
        }
    }
    int Samples() {
        const std::vector<std::string>& calls = machine().calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), "GetSystemTimes"));
    }
    static UsageCapture Recorded(int32_t ticks, double cpu) {
        return UsageCapture{cpu, 0, 75.0 * ticks, ticks, 0, ticks, ticks};
    }
};

void ExpectSameCapture(const UsageCapture& actual, const UsageCapture& expected) {
    EXPECT_DOUBLE_EQ(actual.cpuSum, expected.cpuSum);
    EXPECT_DOUBLE_EQ(actual.gpuSum, expected.gpuSum);
    EXPECT_DOUBLE_EQ(actual.ramSum, expected.ramSum);
    EXPECT_EQ(actual.cpuReadings, expected.cpuReadings);
    EXPECT_EQ(actual.gpuReadings, expected.gpuReadings);
    EXPECT_EQ(actual.ramReadings, expected.ramReadings);
    EXPECT_EQ(actual.sampleTicks, expected.sampleTicks);
}

const UsageCapture kOldBefore{600, 0, 1800, 30, 0, 30, 30};
const UsageCapture kOldAfter{900, 300, 2100, 30, 30, 30, 30};

TEST_F(CaptureTest, TheResultIsStoredOnTheFortiethTickWith30SampleTicks) {
    StartUsageCapture(kUsageCaptureBefore);
    EXPECT_EQ(appState.captureCountdown, 10);
    Ticks(10);
    EXPECT_EQ(appState.captureCountdown, 0);
    EXPECT_EQ(appState.captureAccumulator.sampleTicks, 0); // countdown ticks add nothing
    Ticks(29);
    EXPECT_EQ(appState.usageCaptureTarget, kUsageCaptureBefore);
    EXPECT_EQ(appState.captureAccumulator.sampleTicks, 29);
    EXPECT_EQ(appState.storedCaptures[kUsageCaptureBefore].sampleTicks, 0);
    Ticks(1);
    EXPECT_EQ(appState.usageCaptureTarget, -1);
    ExpectSameCapture(appState.storedCaptures[kUsageCaptureBefore], Recorded(30, 30 * 25.0));
    EXPECT_EQ(Samples(), 1 + 40);
    Ticks(5); // back to idle: the Benchmark page takes no samples
    EXPECT_EQ(Samples(), 1 + 40);
}

TEST_F(CaptureTest, ACapturedTickWithoutAFigureCountsButAddsNothing) {
    StartUsageCapture(kUsageCaptureAfter);
    Ticks(10);
    machine().Fail(sim::Call::GlobalMemoryStatusEx, os::kErrorInvalidFunction);
    Ticks(1);
    EXPECT_EQ(appState.captureAccumulator.sampleTicks, 1);
    EXPECT_EQ(appState.captureAccumulator.ramReadings, 0);
    EXPECT_EQ(appState.captureAccumulator.cpuReadings, 1);
    machine().StopFailing(sim::Call::GlobalMemoryStatusEx);
    Ticks(29);
    const UsageCapture& after = appState.storedCaptures[kUsageCaptureAfter];
    EXPECT_EQ(after.sampleTicks, 30);
    EXPECT_EQ(after.ramReadings, 29); // a partial capture
    EXPECT_DOUBLE_EQ(after.ramSum, 29 * 75.0);
}

class CancelTest : public CaptureTest, public ::testing::WithParamInterface<int> {};

TEST_P(CancelTest, CancellingKeepsTheStoredCaptures) {
    appState.storedCaptures[kUsageCaptureBefore] = kOldBefore;
    appState.storedCaptures[kUsageCaptureAfter] = kOldAfter;
    StartUsageCapture(kUsageCaptureBefore);
    Ticks(GetParam());
    CancelUsageCapture();
    EXPECT_EQ(appState.usageCaptureTarget, -1);
    ExpectSameCapture(appState.captureAccumulator, UsageCapture{});
    ExpectSameCapture(appState.storedCaptures[kUsageCaptureBefore], kOldBefore);
    ExpectSameCapture(appState.storedCaptures[kUsageCaptureAfter], kOldAfter);
    const int samples = Samples();
    Ticks(40);
    EXPECT_EQ(Samples(), samples); // nothing runs any more
    ExpectSameCapture(appState.storedCaptures[kUsageCaptureBefore], kOldBefore);
}

// In the countdown, on its last tick, and in the accumulation up to its 29th tick.
INSTANTIATE_TEST_SUITE_P(Phases, CancelTest, ::testing::Values(0, 5, 10, 25, 39));

TEST_F(CaptureTest, ANewBeforeEmptiesTheAfterOnlyWhenItCompletes) {
    appState.storedCaptures[kUsageCaptureBefore] = kOldBefore;
    appState.storedCaptures[kUsageCaptureAfter] = kOldAfter;
    StartUsageCapture(kUsageCaptureBefore);
    Ticks(39);
    ExpectSameCapture(appState.storedCaptures[kUsageCaptureAfter], kOldAfter);
    Ticks(1);
    ExpectSameCapture(appState.storedCaptures[kUsageCaptureBefore], Recorded(30, 30 * 25.0));
    ExpectSameCapture(appState.storedCaptures[kUsageCaptureAfter], UsageCapture{});
}

TEST_F(CaptureTest, AnAfterLeavesTheBeforeAlone) {
    appState.storedCaptures[kUsageCaptureBefore] = kOldBefore;
    StartUsageCapture(kUsageCaptureAfter);
    Ticks(40);
    ExpectSameCapture(appState.storedCaptures[kUsageCaptureBefore], kOldBefore);
    ExpectSameCapture(appState.storedCaptures[kUsageCaptureAfter], Recorded(30, 30 * 25.0));
}

TEST_F(CaptureTest, StartingEmptiesTheAccumulatorAndRestartsTheCountdown) {
    StartUsageCapture(kUsageCaptureBefore);
    Ticks(20);
    StartUsageCapture(kUsageCaptureAfter);
    EXPECT_EQ(appState.usageCaptureTarget, kUsageCaptureAfter);
    EXPECT_EQ(appState.captureCountdown, 10);
    ExpectSameCapture(appState.captureAccumulator, UsageCapture{});
    Ticks(40);
    EXPECT_EQ(appState.storedCaptures[kUsageCaptureBefore].sampleTicks, 0);
    EXPECT_EQ(appState.storedCaptures[kUsageCaptureAfter].sampleTicks, 30);
}

TEST_F(CaptureTest, CancelWithoutACaptureChangesNothing) {
    appState.captureAccumulator = kOldAfter; // a stale accumulator is nobody's business
    CancelUsageCapture();
    ExpectSameCapture(appState.captureAccumulator, kOldAfter);
    EXPECT_EQ(appState.usageCaptureTarget, -1);
}

class RecoveryPhaseTest : public CaptureTest, public ::testing::WithParamInterface<BusyPhase> {};

TEST_P(RecoveryPhaseTest, TicksNeitherCountDownNorAccumulate) {
    StartUsageCapture(kUsageCaptureBefore);
    Ticks(5);
    appState.busyPhase = GetParam();
    const int samples = Samples();
    Ticks(50);
    EXPECT_EQ(Samples(), samples);
    EXPECT_EQ(appState.captureCountdown, 5);
    appState.busyPhase = Idle;
    Ticks(5 + 29);
    EXPECT_EQ(appState.usageCaptureTarget, kUsageCaptureBefore);
    appState.busyPhase = GetParam();
    Ticks(10);
    EXPECT_EQ(appState.captureAccumulator.sampleTicks, 29);
    appState.busyPhase = Idle;
    Ticks(1);
    EXPECT_EQ(appState.storedCaptures[kUsageCaptureBefore].sampleTicks, 30);
}

INSTANTIATE_TEST_SUITE_P(Phases, RecoveryPhaseTest, ::testing::Values(CheckingRecords, Restoring));

// A scan, an apply or a review preparation does not hold a capture up, nor does
// a minimised window.
TEST_F(CaptureTest, OtherTasksAndAMinimisedWindowKeepTheCaptureRunning) {
    StartUsageCapture(kUsageCaptureBefore);
    appState.busyPhase = Scanning;
    Ticks(10);
    appState.busyPhase = Applying;
    Ticks(10);
    appState.busyPhase = CheckingSelection;
    Ticks(10);
    appState.busyPhase = Idle;
    machine().window.minimised = true;
    Ticks(10);
    EXPECT_EQ(appState.storedCaptures[kUsageCaptureBefore].sampleTicks, 30);
}

// --- the timer's sampling rule without a capture ----------------------------------

struct SamplingCase {
    const char* name;
    BusyPhase phase;
    ViewMode view;
    PageId page;
    int pageIndex;
    bool minimised;
    bool samples;
};

class SamplingRuleTest : public CaptureTest, public ::testing::WithParamInterface<SamplingCase> {};

TEST_P(SamplingRuleTest, OnlyTheVisibleLiveOverviewIsSampled) {
    const SamplingCase& c = GetParam();
    appState.busyPhase = c.phase;
    appState.viewMode = c.view;
    appState.pageId = c.page;
    appState.pageIndex = c.pageIndex;
    machine().window.minimised = c.minimised;
    const int samples = Samples();
    Ticks(1);
    EXPECT_EQ(Samples() - samples, c.samples ? 1 : 0);
    if (c.samples) {
        EXPECT_DOUBLE_EQ(appState.liveUsage.cpu, 25.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, SamplingRuleTest,
    ::testing::Values(SamplingCase{"LiveOverview", Idle, Pages, PageSystemOverview, 0, false, true},
                      SamplingCase{"HardwareDetails", Idle, Pages, PageSystemOverview, 1, false, false},
                      SamplingCase{"AnotherPage", Idle, Pages, PageGamingSession, 0, false, false},
                      SamplingCase{"Minimised", Idle, Pages, PageSystemOverview, 0, true, false},
                      SamplingCase{"Scanning", Scanning, Pages, PageSystemOverview, 0, false, false},
                      SamplingCase{"Review", Idle, Review, PageSystemOverview, 0, false, false}),
    [](const ::testing::TestParamInfo<SamplingCase>& test) { return test.param.name; });

} // namespace
