#include "bench/live_usage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/app_state.h"
#include "core/format.h"
#include "support/sim_test.h"

namespace {

constexpr uint64_t kSecond = 10000000; // 100 ns units

// One process's share of one engine:
// "pid_<pid>_luid_0x00000000_<adapter>_phys_0_eng_<engine>_engtype_<type>".
sim::GpuEngineItem Engine(int pid, int engine, double value, uint32_t status = os::kPdhStatusValidData,
                          const wchar_t* type = L"3D", const wchar_t* adapter = L"0x0000D1A2") {
    wchar_t name[128];
    FormatText(name, L"pid_%d_luid_0x00000000_%ls_phys_0_eng_%d_engtype_%ls", pid, adapter, engine, type);
    return sim::GpuEngineItem{name, status, value};
}

int CallCount(const std::string& name) {
    const std::vector<std::string>& calls = sim::machine().calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// Processors that have run for a while, and the counter query open as at start-up.
class SamplerTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        sim::RunProcessors(40 * kSecond, 60 * kSecond);
    }
    void TearDown() override {
        CloseGpuCounterQuery(); // as the program does when its window goes
        SimTest::TearDown();
    }
    const LiveUsage& Sample() {
        SampleLiveUsage();
        return appState.liveUsage;
    }
};

// --- CPU ----------------------------------------------------------------------------

TEST_F(SamplerTest, TheFirstSampleHasNoCpuFigureAndTheNextAveragesTheSecondBetween) {
    EXPECT_EQ(Sample().cpu, -1);
    sim::RunProcessors(kSecond / 4, 3 * kSecond / 4);
    EXPECT_DOUBLE_EQ(Sample().cpu, 25.0);
    sim::RunProcessors(kSecond, 0);
    EXPECT_DOUBLE_EQ(Sample().cpu, 100.0);
}

TEST_F(SamplerTest, AfterAGapTheFirstFigureCoversTheWholeGap) {
    Sample();
    // Three seconds without sampling: fully busy, then idle twice.
    sim::RunProcessors(kSecond, 0);
    sim::RunProcessors(0, kSecond);
    sim::RunProcessors(0, kSecond);
    EXPECT_NEAR(Sample().cpu, 100.0 / 3, 1e-9);
}

TEST_F(SamplerTest, IdleRunningAheadOfTotalGivesNoFigureButMovesTheBaseline) {
    Sample();
    machine().usage.idleTime += 2 * kSecond; // idle grew more than kernel and user together
    machine().usage.kernelTime += kSecond;
    EXPECT_EQ(Sample().cpu, -1);
    sim::RunProcessors(kSecond / 2, kSecond / 2);
    EXPECT_DOUBLE_EQ(Sample().cpu, 50.0);
}

TEST_F(SamplerTest, NoTimePassedGivesNoFigure) {
    Sample();
    EXPECT_EQ(Sample().cpu, -1);
}

TEST_F(SamplerTest, AFailedReadKeepsTheBaseline) {
    Sample();
    sim::RunProcessors(kSecond, 0);
    machine().Fail(sim::Call::GetSystemTimes, os::kErrorInvalidFunction);
    EXPECT_EQ(Sample().cpu, -1);
    machine().StopFailing(sim::Call::GetSystemTimes);
    sim::RunProcessors(0, kSecond);
    EXPECT_DOUBLE_EQ(Sample().cpu, 50.0); // both seconds since the kept baseline
}

TEST_F(SamplerTest, ProcessorsThatNeverRanGiveNoBaseline) {
    sim::Reset(); // all times 0: a total of 0 is no baseline
    Sample();
    EXPECT_EQ(appState.cpuBaselineTotal, 0u);
    sim::RunProcessors(kSecond, kSecond);
    EXPECT_EQ(Sample().cpu, -1);
    sim::RunProcessors(kSecond, kSecond);
    EXPECT_DOUBLE_EQ(Sample().cpu, 50.0);
}

// --- RAM ----------------------------------------------------------------------------

TEST_F(SamplerTest, RamIsTheShareOfPhysicalMemoryInUse) {
    machine().usage.totalPhysicalMemory = 16ull << 30;
    machine().usage.availablePhysicalMemory = 4ull << 30;
    EXPECT_DOUBLE_EQ(Sample().ram, 75.0);
    machine().usage.availablePhysicalMemory = 16ull << 30;
    EXPECT_DOUBLE_EQ(Sample().ram, 0.0);
}

TEST_F(SamplerTest, RamIsUnavailableWhenTheStatusCannotBeRead) {
    machine().Fail(sim::Call::GlobalMemoryStatusEx, os::kErrorInvalidFunction);
    EXPECT_EQ(Sample().ram, -1);
    machine().StopFailing(sim::Call::GlobalMemoryStatusEx);
    machine().usage.totalPhysicalMemory = 0; // never a division by zero
    EXPECT_EQ(Sample().ram, -1);
}

// --- the GPU counter query ------------------------------------------------------------

TEST_F(SamplerTest, OpeningAddsTheEngineCounterAndCollectsOnce) {
    OpenGpuCounterQuery();
    ASSERT_NE(appState.gpuQuery, nullptr);
    ASSERT_EQ(machine().usage.pdhCounterPaths.size(), 1u);
    EXPECT_EQ(machine().usage.pdhCounterPaths[0], L"\\GPU Engine(*)\\Utilization Percentage");
    const std::vector<std::string> expected = {"PdhOpenQueryW", "PdhAddEnglishCounterW",
                                               "PdhCollectQueryData"};
    EXPECT_EQ(machine().calls, expected);

    CloseGpuCounterQuery();
    EXPECT_EQ(appState.gpuQuery, nullptr);
    EXPECT_EQ(machine().usage.openPdhQueries, 0);
    CloseGpuCounterQuery(); // nothing left to close
    EXPECT_EQ(CallCount("PdhCloseQuery"), 1);
}

TEST_F(SamplerTest, ACounterThatCannotBeAddedClosesTheQueryAndLeavesNone) {
    machine().usage.gpuCounterExists = false;
    OpenGpuCounterQuery();
    EXPECT_EQ(appState.gpuQuery, nullptr);
    EXPECT_EQ(machine().usage.openPdhQueries, 0);
    EXPECT_EQ(CallCount("PdhCollectQueryData"), 0);
}

TEST_F(SamplerTest, AQueryThatCannotBeOpenedIsNotUsed) {
    machine().Fail(sim::Call::PdhOpenQueryW, os::kPdhNoObject);
    OpenGpuCounterQuery();
    EXPECT_EQ(appState.gpuQuery, nullptr);
    EXPECT_EQ(CallCount("PdhAddEnglishCounterW"), 0);
    machine().usage.gpuEngineItems = {Engine(1, 0, 40)};
    EXPECT_EQ(Sample().gpu3d, -1);
    EXPECT_EQ(CallCount("PdhCollectQueryData"), 0);
}

TEST_F(SamplerTest, WithoutTheCounterEverySampleHasNoGpuFigureAndCapturesArePartial) {
    machine().usage.gpuCounterExists = false;
    machine().usage.gpuEngineItems = {Engine(1, 0, 40)};
    OpenGpuCounterQuery();
    Sample();
    StartUsageCapture(kUsageCaptureBefore);
    for (int tick = 0; tick < 40; ++tick) {
        sim::RunProcessors(kSecond / 2, kSecond / 2);
        EXPECT_EQ(Sample().gpu3d, -1);
    }
    const UsageCapture& before = appState.storedCaptures[kUsageCaptureBefore];
    EXPECT_EQ(before.sampleTicks, 30);
    EXPECT_EQ(before.cpuReadings, 30);
    EXPECT_EQ(before.ramReadings, 30);
    EXPECT_EQ(before.gpuReadings, 0);
    EXPECT_EQ(before.gpuSum, 0);
    EXPECT_DOUBLE_EQ(before.cpuSum, 30 * 50.0);
}

// --- GPU grouping ------------------------------------------------------------------------

struct GroupingCase {
    const char* name;
    std::vector<sim::GpuEngineItem> items;
    double gpu;
};

std::vector<sim::GpuEngineItem> SixtyFourEnginesThenANewOneThenAKnownOne() {
    std::vector<sim::GpuEngineItem> items;
    for (int engine = 0; engine < 64; ++engine) {
        items.push_back(Engine(7, engine, 1));
    }
    items.push_back(Engine(7, 64, 90)); // a 65th key: no room
    items.push_back(Engine(8, 3, 50));  // a known key still counts: 1 + 50
    return items;
}

class GpuGroupingTest : public SamplerTest, public ::testing::WithParamInterface<GroupingCase> {};

TEST_P(GpuGroupingTest, TheBusiestEngineAddsUpItsProcesses) {
    machine().usage.gpuEngineItems = GetParam().items;
    OpenGpuCounterQuery();
    EXPECT_DOUBLE_EQ(Sample().gpu3d, GetParam().gpu);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GpuGroupingTest,
    ::testing::Values(
        GroupingCase{"TwoProcessesOnOneEngineCapAt100", {Engine(1, 0, 60), Engine(2, 0, 50)}, 100},
        GroupingCase{"TwoEnginesGiveTheBusier", {Engine(1, 0, 60), Engine(1, 1, 50)}, 60},
        GroupingCase{"TwoAdaptersAreTwoEngines",
                     {Engine(1, 0, 30, 0, L"3D", L"0x0000AAAA"), Engine(1, 0, 45, 0, L"3D", L"0x0000BBBB")},
                     45},
        GroupingCase{
            "ProcessesAddUpBelowTheCap", {Engine(1, 0, 20), Engine(2, 0, 15.5), Engine(3, 1, 30)}, 35.5},
        GroupingCase{"AnIdleEngineReadsZero", {Engine(1, 0, 0)}, 0},
        GroupingCase{"NewDataCounts", {Engine(1, 0, 20, os::kPdhStatusNewData)}, 20},
        GroupingCase{"AnErrorStatusIsIgnored", {Engine(1, 0, 20), Engine(2, 0, 70, 0xC0000BC6)}, 20},
        GroupingCase{"AStatusAboveOneIsIgnored", {Engine(2, 0, 70, 2)}, -1},
        GroupingCase{"OtherEngineTypesAreIgnored", {Engine(1, 0, 80, 0, L"Copy"), Engine(1, 1, 10)}, 10},
        GroupingCase{"NoQualifyingItemGivesNoFigure", {Engine(1, 0, 80, 0, L"VideoDecode")}, -1},
        GroupingCase{"NoItemsGiveNoFigure", {}, -1},
        GroupingCase{"ANameWithoutLuidIsIgnored", {sim::GpuEngineItem{L"pid_1_engtype_3D", 0, 50}}, -1},
        GroupingCase{
            "LuidIsCaseSensitive", {sim::GpuEngineItem{L"pid_1_LUID_0x0_eng_0_engtype_3D", 0, 50}}, -1},
        GroupingCase{"TheEngineTypeMustFollowTheLuid",
                     {sim::GpuEngineItem{L"pid_1_engtype_3D_luid_0x0_eng_0_engtype_Copy", 0, 50}},
                     -1},
        GroupingCase{"TheEngineTypeIsCaseSensitive", {Engine(1, 0, 50, 0, L"3d")}, -1},
        GroupingCase{"A65thNewKeyIsIgnoredWhileKnownKeysCount", SixtyFourEnginesThenANewOneThenAKnownOne(),
                     51}),
    [](const ::testing::TestParamInfo<GroupingCase>& test) { return test.param.name; });

class GpuArrayTest : public SamplerTest {
  protected:
    void SetUp() override {
        SamplerTest::SetUp();
        machine().usage.gpuEngineItems = {Engine(1, 0, 42)};
        OpenGpuCounterQuery();
        machine().calls.clear();
    }
};

TEST_F(GpuArrayTest, ASizeOfZeroOrOverEightMebibytesGivesNoFigure) {
    for (const uint32_t size : {0u, 8388609u}) {
        machine().usage.gpuArraySizeAnswer = size;
        machine().calls.clear();
        EXPECT_EQ(Sample().gpu3d, -1) << size;
        EXPECT_EQ(CallCount("PdhGetFormattedCounterArrayW"), 1) << "no second call for " << size;
    }
    machine().usage.gpuArraySizeAnswer = 8388608; // the largest size accepted
    EXPECT_DOUBLE_EQ(Sample().gpu3d, 42);
}

TEST_F(GpuArrayTest, AFailedCollectionOrFetchGivesNoFigure) {
    machine().Fail(sim::Call::PdhCollectQueryData, os::kPdhInvalidHandle);
    EXPECT_EQ(Sample().gpu3d, -1);
    EXPECT_EQ(CallCount("PdhGetFormattedCounterArrayW"), 0);
    machine().StopFailing(sim::Call::PdhCollectQueryData);
    machine().usage.gpuArrayFillResult = 0x800007D2; // instances appeared between the two calls
    EXPECT_EQ(Sample().gpu3d, -1);
    machine().usage.gpuArrayFillResult = 0;
    EXPECT_DOUBLE_EQ(Sample().gpu3d, 42);
}

TEST_F(GpuArrayTest, TheSizeQueryResultIsNotExamined) {
    // It answers PDH_MORE_DATA, as Windows does, and the sample goes on.
    EXPECT_DOUBLE_EQ(Sample().gpu3d, 42);
    EXPECT_EQ(CallCount("PdhGetFormattedCounterArrayW"), 2);
}

// --- start-up and shut-down ------------------------------------------------------------------

int CallIndex(const std::string& name) {
    const std::vector<std::string>& calls = sim::machine().calls;
    const auto found = std::find(calls.begin(), calls.end(), name);
    return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
}

TEST_F(SamplerTest, StartUpOpensTheQueryAndSamplesOnceBeforeTheTimerAndClosesItOnDestroy) {
    machine().usage.gpuEngineItems = {Engine(1, 0, 12.5)};
    ASSERT_EQ(RunQuillmarsh(), 0);
    const std::vector<std::string> order = {
        "ShowWindow(SW_SHOWNORMAL)",    "PdhOpenQueryW",  "PdhAddEnglishCounterW",
        "PdhCollectQueryData",          "GetSystemTimes", "GlobalMemoryStatusEx",
        "PdhGetFormattedCounterArrayW", "SetTimer",       "CreateThread"};
    int previous = -1;
    for (const std::string& name : order) {
        const int index = CallIndex(name);
        EXPECT_GT(index, previous) << name;
        previous = index;
    }
    EXPECT_EQ(CallCount("GetSystemTimes"), 1);
    EXPECT_EQ(appState.liveUsage.cpu, -1); // the first sample only sets the baseline
    EXPECT_NE(appState.cpuBaselineTotal, 0u);
    EXPECT_DOUBLE_EQ(appState.liveUsage.gpu3d, 12.5);
    EXPECT_EQ(machine().usage.openPdhQueries, 1);

    sim::Deliver(os::WindowEventKind::Destroy);
    EXPECT_EQ(machine().usage.openPdhQueries, 0);
    EXPECT_LT(CallIndex("PdhCloseQuery"), CallIndex("PostQuitMessage"));
}

TEST_F(SamplerTest, StartUpWithoutTheCounterStillSamplesAndStartsTheTimer) {
    machine().usage.gpuCounterExists = false;
    ASSERT_EQ(RunQuillmarsh(), 0);
    EXPECT_EQ(appState.gpuQuery, nullptr);
    EXPECT_EQ(machine().usage.openPdhQueries, 0);
    EXPECT_EQ(appState.liveUsage.gpu3d, -1);
    EXPECT_GT(CallIndex("SetTimer"), CallIndex("GetSystemTimes"));
    sim::Deliver(os::WindowEventKind::Destroy);
    EXPECT_EQ(CallCount("PdhCloseQuery"), 1); // only the one at start-up
}

} // namespace
