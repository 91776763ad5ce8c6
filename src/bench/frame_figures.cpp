#include <algorithm>
#include <cmath>
#include <cstring>

#include "bench/frame_csv.h"

void SortedSamples(const double* values, int32_t n, double* samples, int32_t count) {
    for (int32_t j = 0; j < count; ++j) {
        samples[j] = values[static_cast<int64_t>(j) * n / count];
    }
    std::sort(samples, samples + count);
}

namespace {

// Puts the element that belongs at index of an ascending order there, with
// the larger ones after it. Evenly spaced samples give a bound that the slowest
// elements lie above almost surely; one pass moves those above it to the end,
// where a selection over them alone finishes. When the samples miss, a
// selection over everything does.
constexpr int32_t kTailSamples = 1024;
constexpr int32_t kTailSampleMargin = 32; // over six standard deviations of a sample rank near the top

void SelectTail(double* values, int32_t n, int32_t index) {
    if (n < 16 * kTailSamples) {
        std::nth_element(values, values + index, values + n);
        return;
    }
    double samples[kTailSamples];
    SortedSamples(values, n, samples, kTailSamples);
    const int32_t rank = static_cast<int32_t>(static_cast<int64_t>(index) * kTailSamples / n);
    const double low = samples[std::max(0, rank - kTailSampleMargin)];
    int32_t begin = n; // values[begin, n) are at least low, the others below it
    for (int32_t i = n - 1; i >= 0; --i) {
        const double value = values[i];
        if (value >= low) {
            values[i] = values[--begin];
            values[begin] = value;
        }
    }
    std::nth_element(values + (index < begin ? 0 : begin), values + index, values + n);
}

// The figures of an ascending sort of the intervals, from a partial one: only
// the slowest 1% and the element just below it are put in their sorted places.
FrameImportResult ComputeFigures(double* intervals, int32_t n, double sum, FrameCapture* capture) {
    if (n < kFrameIntervalMinimum) {
        return FrameImportResult::FormatRefused;
    }
    const int32_t h = static_cast<int32_t>((int64_t{n} + 99) / 100); // the slowest 1%, rounded up
    const int32_t belowSlowest = n - h - 1;
    // belowSlowest or the one after it
    const int32_t percentileIndex = static_cast<int32_t>((99 * int64_t{n} + 99) / 100 - 1);
    SelectTail(intervals, n, belowSlowest);
    std::sort(intervals + belowSlowest + 1, intervals + n);
    double slowest = 0.0;
    for (int32_t i = n - h; i < n; ++i) {
        slowest += intervals[i]; // ascending, as over the fully sorted array
    }
    capture->averageFps = 1000.0 * n / sum;
    capture->onePercentLowFps = 1000.0 * h / slowest;
    capture->durationSeconds = sum / 1000.0;
    capture->percentile99FrameMs = intervals[percentileIndex];
    capture->intervalCount = n;
    const bool finite = std::isfinite(capture->averageFps) && std::isfinite(capture->onePercentLowFps) &&
                        std::isfinite(capture->durationSeconds) &&
                        std::isfinite(capture->percentile99FrameMs);
    return finite ? FrameImportResult::Accepted : FrameImportResult::FormatRefused;
}

} // namespace

FrameImportResult ComputeFrameFigures(FrameIntervals* intervals, FrameCapture* capture) {
    const FrameImportResult result =
        ComputeFigures(intervals->values, intervals->count, intervals->sum, capture);
    if (result == FrameImportResult::Accepted) {
        std::memcpy(capture->applicationName, intervals->applicationName, sizeof capture->applicationName);
    }
    return result;
}

FrameImportResult ReadFrameCapture(ByteSource source, FrameCapture* capture) {
    *capture = FrameCapture{};
    FrameIntervals intervals;
    const FrameImportResult result = ReadFrameIntervals(source, nullptr, &intervals);
    return result == FrameImportResult::Accepted ? ComputeFrameFigures(&intervals, capture) : result;
}
