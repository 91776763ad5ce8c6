/*
 * Samples CPU, RAM and GPU load into the shared application state and builds timed Before and
 * After captures from those samples. Each sample replaces the live figures and then, if a capture
 * is running, moves it one step through its countdown and its accumulation. CPU and GPU figures
 * are rates, so both depend on a baseline left by an earlier reading. The GPU query has to be
 * opened first; without it that figure is reported as unavailable while the others still work.
 */
#include "bench/live_usage.h"

#include <cstdlib>
#include <cwchar>

#include "core/app_state.h"
#include "core/scoped_memory.h"
#include "os/system_usage.h"

namespace {

constexpr wchar_t kGpuEnginePath[] = L"\\GPU Engine(*)\\Utilization Percentage";

// Negative, so that AddReading can tell a missing figure from a true load of 0.
constexpr double kUnavailable = -1;

// CPU use over the time since the baseline; the baseline moves on whenever the
// times could be read.
double SampleCpu() {
    os::SystemTimes times{};
    if (!os::ReadSystemTimes(&times)) {
        return kUnavailable; // the baseline is kept
    }
    const uint64_t total = times.kernel + times.user; // kernel time includes idle time
    double cpu = kUnavailable;
    // A baseline total of 0 means there is none yet, so such a call only sets it. Requiring growth
    // also prevents a division by zero and an unsigned wrap.
    if (appState.cpuBaselineTotal != 0 && total > appState.cpuBaselineTotal) {
        const uint64_t totalDelta = total - appState.cpuBaselineTotal;
        const uint64_t idleDelta = times.idle - appState.cpuBaselineIdle;
        // A total of 1000 with 750 idle gives 25%. If the idle time went backwards, the unsigned
        // difference wraps to a huge value and fails this test.
        if (idleDelta <= totalDelta) {
            cpu = static_cast<double>(totalDelta - idleDelta) * 100 / static_cast<double>(totalDelta);
        }
    }
    appState.cpuBaselineTotal = total;
    appState.cpuBaselineIdle = times.idle;
    return cpu;
}

double SampleRam() {
    os::MemoryStatus status{};
    if (!os::ReadMemoryStatus(&status) || status.totalPhysical == 0) {
        return kUnavailable;
    }
    const double total = static_cast<double>(status.totalPhysical);
    // With 16 GB in all and 4 GB available this gives 75.
    return (total - static_cast<double>(status.availablePhysical)) * 100 / total;
}

double SampleGpu3d() {
    // The collection has to come before the values are read: the rate covers the time since the
    // previous collection.
    if (!appState.gpuQuery || os::CollectPdhQueryData(appState.gpuQuery) != 0) {
        return kUnavailable;
    }
    uint32_t size = 0;
    uint32_t count = 0;
    // Only the size this reports counts, not its result.
    os::GetPdhFormattedCounterArray(appState.gpuCounter, os::kPdhFormatDouble, &size, &count, nullptr);
    // The size comes from outside, so it is bounded before it decides an allocation.
    if (size == 0 || size > kMaxGpuCounterArrayBytes) {
        return kUnavailable;
    }
    const ScopedMemory<void> buffer(std::malloc(size));
    if (!buffer) {
        return kUnavailable;
    }
    // The items' names lie in this same buffer, so it must live until BusiestEngineLoad has
    // returned.
    if (os::GetPdhFormattedCounterArray(appState.gpuCounter, os::kPdhFormatDouble, &size, &count,
                                        buffer.get()) != 0) {
        return kUnavailable;
    }
    const double load = BusiestEngineLoad(static_cast<const os::CounterValueItem*>(buffer.get()), count);
    // Loads summed over processes can come out slightly above 100.
    return load > 100 ? 100 : load;
}

// Each figure counts its own readings, so a failed one neither lowers the mean nor affects the
// other two.
void AddReading(double figure, double* sum, int32_t* readings) {
    if (figure >= 0) {
        *sum += figure;
        ++*readings;
    }
}

void TakeCaptureStep(const LiveUsage& usage) {
    // With a countdown of 10, samples 1 to 10 only count down, samples 11 to 40 are added, and the
    // 40th stores the capture.
    if (appState.captureCountdown > 0) {
        --appState.captureCountdown; // the sample refreshed the baseline; nothing is added
        return;
    }
    UsageCapture& accumulator = appState.captureAccumulator;
    AddReading(usage.cpu, &accumulator.cpuSum, &accumulator.cpuReadings);
    AddReading(usage.gpu3d, &accumulator.gpuSum, &accumulator.gpuReadings);
    AddReading(usage.ram, &accumulator.ramSum, &accumulator.ramReadings);
    // Ticks count even when no figure could be read, so a capture ends on time with fewer
    // readings.
    if (++accumulator.sampleTicks < kCaptureSampleTicks) {
        return;
    }
    const int target = appState.usageCaptureTarget;
    appState.storedCaptures[target] = accumulator;
    if (target == kUsageCaptureBefore) {
        appState.storedCaptures[kUsageCaptureAfter] = UsageCapture{}; // an After belongs to its Before
    }
    appState.usageCaptureTarget = -1;
}

} // namespace

double BusiestEngineLoad(const os::CounterValueItem* items, uint32_t itemCount) {
    // Keys point into the counter array; nothing is copied.
    struct EngineGroup {
        const wchar_t* key;
        double sum;
    };
    EngineGroup groups[kGpuEngineGroupCapacity];
    int groupCount = 0;
    double best = kUnavailable;
    for (uint32_t i = 0; i < itemCount; ++i) {
        const os::CounterValueItem& item = items[i];
        // Starting the key at "luid_" leaves out the process id in front of it, so the same engine
        // used by two processes gives equal keys: 30 and 25 become 55.
        const wchar_t* key = std::wcsstr(item.name, L"luid_");
        if (!key || !std::wcsstr(key, L"engtype_3D")) {
            continue;
        }
        if (item.value.status != os::kPdhStatusValidData && item.value.status != os::kPdhStatusNewData) {
            continue;
        }
        int group = 0;
        while (group < groupCount && std::wcscmp(groups[group].key, key) != 0) {
            ++group;
        }
        if (group == groupCount) {
            // A further engine is left out once the table is full, but later items of engines
            // already in it still add up.
            if (groupCount == kGpuEngineGroupCapacity) {
                continue;
            }
            groups[groupCount++] = EngineGroup{key, 0};
        }
        groups[group].sum += item.value.doubleValue;
        // Comparing the running sum finds the largest final sum as long as loads are not negative.
        // Starting from -1, an idle engine still yields 0, not unavailable.
        if (groups[group].sum > best) {
            best = groups[group].sum;
        }
    }
    return best;
}

void OpenGpuCounterQuery() {
    // Cleared first, so that any early return leaves a null query, which SampleGpu3d takes as no
    // GPU figure.
    appState.gpuQuery = nullptr;
    appState.gpuCounter = nullptr;
    os::ScopedPdhQuery query;
    if (os::OpenPdhQuery(query.Out()) != 0) {
        return;
    }
    os::PdhCounter counter = nullptr;
    // The English variant accepts this path whatever the display language of Windows.
    if (os::AddPdhEnglishCounter(query.Get(), kGpuEnginePath, &counter) != 0) {
        return;
    }
    appState.gpuCounter = counter;
    appState.gpuQuery = query.Release();        // kept until CloseGpuCounterQuery
    os::CollectPdhQueryData(appState.gpuQuery); // the baseline of the first rate
}

void CloseGpuCounterQuery() {
    if (!appState.gpuQuery) {
        return;
    }
    // Closing a PDH query also closes its counters, so the counter handle only needs clearing.
    os::ClosePdhQuery(appState.gpuQuery);
    appState.gpuQuery = nullptr;
    appState.gpuCounter = nullptr;
}

void SampleLiveUsage() {
    LiveUsage usage{kUnavailable, kUnavailable, kUnavailable};
    usage.cpu = SampleCpu();
    usage.ram = SampleRam();
    usage.gpu3d = SampleGpu3d();
    appState.liveUsage = usage;
    if (CaptureRuns()) {
        TakeCaptureStep(usage);
    }
}

void StartUsageCapture(int target) {
    // The target later indexes storedCaptures, so other values are turned away here.
    if (target != kUsageCaptureBefore && target != kUsageCaptureAfter) {
        return;
    }
    // Starting during a running capture begins again with a full countdown, and what was
    // accumulated is discarded.
    appState.usageCaptureTarget = target;
    appState.captureCountdown = kCaptureCountdownTicks;
    appState.captureAccumulator = UsageCapture{};
}

void CancelUsageCapture() {
    if (!CaptureRuns()) {
        return;
    }
    appState.captureAccumulator = UsageCapture{};
    appState.usageCaptureTarget = -1;
}
