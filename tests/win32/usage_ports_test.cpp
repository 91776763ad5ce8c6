// The live usage ports against the Windows under the suite: system times,
// memory status, the system directory and the PDH counter array read through
// the program's own item record.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>

#include "bench/live_usage.h"
#include "core/app_state.h"
#include "os/gpu_counter.h"
#include "os/system_usage.h"

namespace {

TEST(SystemUsagePorts, SystemTimesCountIdleInsideKernelTimeAndOnlyGrow) {
    os::SystemTimes first{};
    ASSERT_TRUE(os::ReadSystemTimes(&first));
    EXPECT_GT(first.kernel + first.user, 0u);
    EXPECT_LE(first.idle, first.kernel);
    Sleep(50);
    os::SystemTimes second{};
    ASSERT_TRUE(os::ReadSystemTimes(&second));
    EXPECT_GE(second.kernel + second.user, first.kernel + first.user);
    EXPECT_GE(second.idle, first.idle);
}

TEST(SystemUsagePorts, MemoryStatusReportsPhysicalMemory) {
    os::MemoryStatus status{};
    ASSERT_TRUE(os::ReadMemoryStatus(&status));
    EXPECT_GT(status.totalPhysical, 0u);
    EXPECT_LE(status.availablePhysical, status.totalPhysical);
}

TEST(SystemUsagePorts, TheSystemDirectoryIsSystem32) {
    wchar_t directory[MAX_PATH];
    const uint32_t length = os::ReadSystemDirectory(directory, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<uint32_t>(MAX_PATH));
    EXPECT_EQ(std::wcslen(directory), length);
    ASSERT_GE(length, 9u);
    EXPECT_EQ(_wcsicmp(directory + length - 9, L"\\system32"), 0) << directory;
    wchar_t tiny[4];
    EXPECT_GT(os::ReadSystemDirectory(tiny, 4), 4u); // too small: the units needed
}

// Wine's pdh.dll binds PdhGetFormattedCounterArrayW to a stub that ends the
// process when called; the sampler only reaches it after the GPU engine counter
// was added, which Wine refuses.
bool UnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// A counter every PDH has: the query, the counter and the collection.
TEST(GpuCounterPorts, AQueryOpensCollectsAndCloses) {
    os::PdhQuery query = nullptr;
    ASSERT_EQ(os::OpenPdhQuery(&query), 0u);
    ASSERT_NE(query, nullptr);
    os::PdhCounter counter = nullptr;
    ASSERT_EQ(os::AddPdhEnglishCounter(query, L"\\Processor(_Total)\\% Processor Time", &counter), 0u);
    EXPECT_NE(counter, nullptr);
    EXPECT_EQ(os::CollectPdhQueryData(query), 0u);
    EXPECT_EQ(os::ClosePdhQuery(query), 0u);
}

TEST(GpuCounterPorts, AnUnknownCounterCannotBeAdded) {
    os::PdhQuery query = nullptr;
    ASSERT_EQ(os::OpenPdhQuery(&query), 0u);
    os::PdhCounter counter = nullptr;
    EXPECT_NE(os::AddPdhEnglishCounter(query, L"\\No Such Object(*)\\No Such Counter", &counter), 0u);
    EXPECT_EQ(os::ClosePdhQuery(query), 0u);
}

TEST(GpuCounterPorts, TheCounterArrayIsReadThroughTheItemRecord) {
    if (UnderWine()) {
        GTEST_SKIP() << "Wine's PDH does not implement counter arrays";
    }
    os::PdhQuery query = nullptr;
    ASSERT_EQ(os::OpenPdhQuery(&query), 0u);
    os::PdhCounter counter = nullptr;
    ASSERT_EQ(os::AddPdhEnglishCounter(query, L"\\Processor(*)\\% Processor Time", &counter), 0u);
    EXPECT_EQ(os::CollectPdhQueryData(query), 0u);
    Sleep(100);
    EXPECT_EQ(os::CollectPdhQueryData(query), 0u);
    uint32_t size = 0;
    uint32_t count = 0;
    os::GetPdhFormattedCounterArray(counter, os::kPdhFormatDouble, &size, &count, nullptr);
    ASSERT_GE(size, sizeof(os::CounterValueItem));
    void* buffer = std::malloc(size);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(os::GetPdhFormattedCounterArray(counter, os::kPdhFormatDouble, &size, &count, buffer), 0u);
    ASSERT_GE(count, 1u);
    const os::CounterValueItem* items = static_cast<const os::CounterValueItem*>(buffer);
    const char* const first = static_cast<const char*>(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        // The names follow the items inside the same buffer.
        EXPECT_GE(reinterpret_cast<const char*>(items[i].name), first + count * sizeof(os::CounterValueItem));
        EXPECT_LT(reinterpret_cast<const char*>(items[i].name), first + size);
        EXPECT_LE(items[i].value.status, os::kPdhStatusNewData);
        EXPECT_GE(items[i].value.doubleValue, 0.0);
        EXPECT_LE(items[i].value.doubleValue, 100.0);
    }
    std::free(buffer);
    EXPECT_EQ(os::ClosePdhQuery(query), 0u);
}

TEST(GpuCounterPorts, TheSamplerGivesFiguresInRangeOrUnavailable) {
    ResetAppState();
    OpenGpuCounterQuery();
    SampleLiveUsage();
    Sleep(200);
    SampleLiveUsage();
    const LiveUsage usage = appState.liveUsage;
    CloseGpuCounterQuery();
    EXPECT_EQ(appState.gpuQuery, nullptr);
    // Under Wine there is no GPU engine counter; on Windows the busiest engine.
    EXPECT_TRUE(usage.gpu3d == -1 || (usage.gpu3d >= 0 && usage.gpu3d <= 100)) << usage.gpu3d;
    EXPECT_TRUE(usage.cpu == -1 || (usage.cpu >= 0 && usage.cpu <= 100)) << usage.cpu;
    EXPECT_GT(usage.ram, 0.0);
    EXPECT_LE(usage.ram, 100.0);
}

} // namespace
