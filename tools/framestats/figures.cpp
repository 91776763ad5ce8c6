#include "figures.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWindow = 2 * kStutterNeighbours;

// The median of up to kWindow values, put in order in place.
double SmallMedian(double* values, int count) {
    for (int i = 1; i < count; ++i) {
        const double value = values[i];
        int at = i;
        for (; at > 0 && values[at - 1] > value; --at) {
            values[at] = values[at - 1];
        }
        values[at] = value;
    }
    const int middle = count / 2;
    return count % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Nearest rank: the value at 1-based rank ceil(share * n) of an ascending
// order, for share = numerator / denominator.
int32_t RankIndex(int32_t n, int64_t numerator, int64_t denominator) {
    return static_cast<int32_t>((numerator * n + denominator - 1) / denominator) - 1;
}

double SelectAt(double* values, int32_t n, int32_t index) {
    std::nth_element(values, values + index, values + n);
    return values[index];
}

double Median(double* values, int32_t n) {
    const int32_t middle = n / 2;
    const double upper = SelectAt(values, n, middle);
    if (n % 2 == 1) {
        return upper;
    }
    return (*std::max_element(values, values + middle) + upper) / 2.0;
}

// 1,000 times the count over the sum of the slowest ceil(n / 1,000), summed
// in ascending order as the 1% low is.
double PointOnePercentLowFps(double* values, int32_t n) {
    const int32_t slowestCount = (n + 999) / 1000;
    const int32_t first = n - slowestCount;
    std::nth_element(values, values + first, values + n);
    std::sort(values + first, values + n);
    double slowest = 0.0;
    for (int32_t i = first; i < n; ++i) {
        slowest += values[i];
    }
    return 1000.0 * slowestCount / slowest;
}

double Deviation(const double* values, int32_t n, double sum) {
    const double mean = sum / n;
    double squares = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const double offset = values[i] - mean;
        squares += offset * offset;
    }
    return std::sqrt(squares / n);
}

} // namespace

int32_t CountStutterFrames(const double* intervals, int32_t count) {
    int32_t stutters = 0;
    double window[kWindow];
    for (int32_t i = 0; i < count; ++i) {
        const int32_t begin = std::max(0, i - kStutterNeighbours);
        const int32_t end = std::min(count, i + kStutterNeighbours + 1);
        int taken = 0;
        double shortest = HUGE_VAL;
        for (int32_t j = begin; j < end; ++j) {
            if (j != i) {
                window[taken++] = intervals[j];
                shortest = std::min(shortest, intervals[j]);
            }
        }
        // The median is at least the shortest neighbour: most frames stop here.
        if (taken == 0 || intervals[i] <= kStutterFactor * shortest) {
            continue;
        }
        if (intervals[i] > kStutterFactor * SmallMedian(window, taken)) {
            ++stutters;
        }
    }
    return stutters;
}

FrameImportResult ComputeAllFigures(FrameIntervals* intervals, FrameFigures* figures) {
    *figures = FrameFigures{};
    double* values = intervals->values;
    const int32_t n = intervals->count;
    if (n >= kFrameIntervalMinimum) {
        figures->stutterFrames = CountStutterFrames(values, n);
        figures->stutterPercent = 100.0 * figures->stutterFrames / n;
        figures->frameTimeDeviationMs = Deviation(values, n, intervals->sum);
    }
    const FrameImportResult result = ComputeFrameFigures(intervals, &figures->page);
    if (result != FrameImportResult::Accepted) {
        return result;
    }
    figures->medianFrameMs = Median(values, n);
    figures->percentile999FrameMs = SelectAt(values, n, RankIndex(n, 999, 1000));
    figures->pointOnePercentLowFps = PointOnePercentLowFps(values, n);
    return FrameImportResult::Accepted;
}
