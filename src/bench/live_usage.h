// The live usage sampler: CPU, the busiest GPU 3D engine and RAM.
#pragma once

// Opens the GPU engine counter query and takes its first collection.
void OpenGpuCounterQuery();
void CloseGpuCounterQuery();
void SampleLiveUsage();

// CommandIds 63 and 64: target 0 Before, 1 After. The 10-tick countdown, then
// 30 accumulating ticks.
void StartUsageCapture(int target);
// CommandId 67: stops a running capture without storing anything.
void CancelUsageCapture();
