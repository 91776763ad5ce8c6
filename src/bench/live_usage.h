// The live usage sampler: CPU, the busiest GPU 3D engine and RAM, once at
// start-up and then on the timer while the figures are needed, and the Before
// and After usage captures built from its samples.
#pragma once

#include <cstdint>

#include "os/gpu_counter.h"

constexpr int kCaptureCountdownTicks = 10;
constexpr int kCaptureSampleTicks = 30;
constexpr int kUsageCaptureBefore = 0;
constexpr int kUsageCaptureAfter = 1;

// Opens the GPU engine counter query and takes its first collection, so the
// first rate sample has a baseline. Without it the GPU figure stays unavailable.
void OpenGpuCounterQuery();
// Closes the query, if there is one.
void CloseGpuCounterQuery();

// Sets all three figures of appState.liveUsage anew (-1 for each one that cannot
// be read) and, while a capture runs, takes its step.
void SampleLiveUsage();

// CommandIds 63 and 64: target 0 Before, 1 After. The 10-tick countdown, then
// 30 accumulating ticks; the stored captures change only when it completes.
void StartUsageCapture(int target);
// The CancelSample command: stops a running capture without storing anything.
void CancelUsageCapture();

// The largest counter array a sample accepts.
constexpr uint32_t kMaxGpuCounterArrayBytes = 8388608;
constexpr int kGpuEngineGroupCapacity = 64;

// The load of the busiest 3D engine in the counter array: the items of each
// engine ("luid_" to the end of the instance name, 3D engines only, valid or new
// data only) added up across processes, at most 64 engines. -1 when no item
// qualifies; not capped.
double BusiestEngineLoad(const os::CounterValueItem* items, uint32_t itemCount);
