#include "bench/live_usage.h"

void OpenGpuCounterQuery() {
    // The counter query lands with the sampler.
}

void CloseGpuCounterQuery() {}

void SampleLiveUsage() {
    // Sampling lands with the sampler.
}

void StartUsageCapture(int /*target*/) {
    // Lands with the sampler.
}

void CancelUsageCapture() {}
