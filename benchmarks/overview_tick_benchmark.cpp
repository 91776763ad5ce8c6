// The cost of one timer tick on the live overview: one SampleLiveUsage on the
// simulated machine and the full frame the tick asks for, painted into the
// recording canvas. A tick has 1000 ms; it must take a tiny part of that.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/live_usage.h"
#include "core/canvas.h"
#include "core/format.h"
#include "os/sim/machine.h"
#include "overview_state.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/timer.h"

namespace {

constexpr uint64_t kSecond = 10000000; // 100 ns units

// engines x processes instances of the GPU engine counter: a 3D engine and
// others per adapter engine, each used by every process.
void PutGpuEngines(int processes, int engines) {
    sim::Machine& m = sim::machine();
    m.usage.gpuEngineItems.clear();
    const wchar_t* const types[] = {L"3D", L"Copy", L"VideoDecode", L"VideoEncode", L"Compute"};
    for (int process = 0; process < processes; ++process) {
        for (int engine = 0; engine < engines; ++engine) {
            wchar_t name[128];
            FormatText(name, L"pid_%d_luid_0x00000000_0x0000D1A2_phys_0_eng_%d_engtype_%ls", 4000 + process,
                       engine, types[engine % 5]);
            // The 3D engine of the adapter ends up 80 per cent busy, the others lightly.
            const double share = (engine % 5 == 0 ? 80.0 : 5.0) / processes;
            m.usage.gpuEngineItems.push_back(sim::GpuEngineItem{name, 0, share});
        }
    }
}

// A program that has started and scanned: fonts, the counter query, a baseline.
void StartOverview(int processes, int engines) {
    sim::Reset();
    ResetAppState();
    CreateFonts();
    PutTypicalOverviewState();
    appState.mainWindow = sim::MainWindowHandle();
    PutGpuEngines(processes, engines);
    sim::RunProcessors(kSecond, kSecond);
    OpenGpuCounterQuery();
    SampleLiveUsage();
}

// The simulated machine logs every call; keep the log from growing without end.
void TrimCallLog(benchmark::State& state) {
    if ((state.iterations() & 1023) == 0) {
        sim::machine().calls.clear();
    }
}

void BM_SampleLiveUsage(benchmark::State& state) {
    StartOverview(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        sim::RunProcessors(kSecond / 3, 2 * kSecond / 3);
        SampleLiveUsage();
        benchmark::DoNotOptimize(appState.liveUsage);
        TrimCallLog(state);
    }
    state.counters["gpu3d"] = appState.liveUsage.gpu3d;
    CloseGpuCounterQuery();
}

// The grouping alone, over an array as the counter hands it back.
void BM_BusiestEngineLoad(benchmark::State& state) {
    PutGpuEngines(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<sim::GpuEngineItem>& engines = sim::machine().usage.gpuEngineItems;
    std::vector<os::CounterValueItem> items;
    for (const sim::GpuEngineItem& engine : engines) {
        items.push_back(
            os::CounterValueItem{engine.name.c_str(), os::CounterValue{engine.status, engine.value}});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(BusiestEngineLoad(items.data(), static_cast<uint32_t>(items.size())));
    }
}

void BM_PaintLiveOverview(benchmark::State& state) {
    StartOverview(0, 0);
    for (auto _ : state) {
        PaintFrame();
        benchmark::DoNotOptimize(sim::machine().canvas.canvasOps.data());
    }
    state.counters["operations"] = static_cast<double>(sim::machine().canvas.canvasOps.size());
    CloseGpuCounterQuery();
}

// One whole tick: the timer's work, then the paint its invalidation brings.
void BM_OverviewTick(benchmark::State& state) {
    StartOverview(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        sim::RunProcessors(kSecond / 3, 2 * kSecond / 3);
        HandleTimerTick();
        PaintFrame();
        benchmark::DoNotOptimize(sim::machine().canvas.canvasOps.data());
        TrimCallLog(state);
    }
    CloseGpuCounterQuery();
}

// No counter; a desktop with a game running (40 processes, 10 engines);
// a crowded machine (200 processes, 20 engines, 4,000 instances).
BENCHMARK(BM_SampleLiveUsage)->Args({0, 0})->Args({40, 10})->Args({200, 20});
BENCHMARK(BM_BusiestEngineLoad)->Args({40, 10})->Args({200, 20});
BENCHMARK(BM_PaintLiveOverview);
BENCHMARK(BM_OverviewTick)->Args({0, 0})->Args({40, 10})->Args({200, 20});

} // namespace
