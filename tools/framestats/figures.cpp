#include "figures.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The elements that would sit at index and index - 1 (index >= 1) in
// ascending order of values[0, n); may overwrite the others. Evenly spaced
// samples give two values that bracket them almost surely; one pass counts the
// elements below the bracket and inside it, and when both are inside, a second
// copies those inside to the front, over the others, where a selection over
// them finishes. When the samples miss, a selection over everything does.
constexpr int32_t kSamples = 2048;
constexpr int32_t kSampleMargin = 96; // four standard deviations of a sample rank

struct OrderPair {
    double at;
    double before;
};

OrderPair SelectAll(double* values, int32_t n, int32_t index) {
    std::nth_element(values, values + index, values + n);
    return OrderPair{values[index], *std::max_element(values, values + index)};
}

int32_t InBracket(double value, double low, double high) {
    return static_cast<int32_t>(value >= low) & static_cast<int32_t>(value <= high);
}

OrderPair SelectByBracket(double* values, int32_t n, int32_t index) {
    if (n < 16 * kSamples) {
        return SelectAll(values, n, index);
    }
    double samples[kSamples];
    SortedSamples(values, n, samples, kSamples);
    const int32_t rank = static_cast<int32_t>(static_cast<int64_t>(index) * kSamples / n);
    const double low = samples[std::max(0, rank - kSampleMargin)];
    const double high = samples[std::min(kSamples - 1, rank + kSampleMargin)];
    // Half the values lie below the bracket, in no order: the tests are
    // combined without a branch, which would be mispredicted half the time.
    int32_t below = 0;
    int32_t inside = 0;
    for (int32_t i = 0; i < n; ++i) {
        below += values[i] < low ? 1 : 0;
        inside += InBracket(values[i], low, high);
    }
    // Both in the bracket, index - 1 too: everything below it is smaller.
    if (index - 1 < below || index >= below + inside) {
        return SelectAll(values, n, index);
    }
    int32_t taken = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double value = values[i];
        values[taken] = value; // never past i, so no value still to look at is lost
        taken += InBracket(value, low, high);
    }
    return SelectAll(values, inside, index - below);
}

// 1,000 times the count over the sum of the slowest ceil(n / 1,000), already
// in ascending order at the end, summed as the 1% low is.
double PointOnePercentLowFps(const double* ascendingTail, int32_t n) {
    const int32_t slowestCount = (n + 999) / 1000;
    double slowest = 0.0;
    for (int32_t i = n - slowestCount; i < n; ++i) {
        slowest += ascendingTail[i];
    }
    return 1000.0 * slowestCount / slowest;
}

} // namespace

namespace {

// Whether frame i is a stutter, from its neighbours listed and put in order.
bool IsStutter(const double* intervals, int32_t count, int32_t i) {
    double window[kWindow];
    int taken = 0;
    for (int32_t j = std::max(0, i - kStutterNeighbours); j < std::min(count, i + kStutterNeighbours + 1);
         ++j) {
        if (j != i) {
            window[taken++] = intervals[j];
        }
    }
    return taken > 0 && intervals[i] > kStutterFactor * SmallMedian(window, taken);
}

} // namespace

// The squared offsets from the mean, added in file order, in the same pass
// as the stutter frames: the additions depend on each other, and the stutter
// tests fill the time they wait.
struct Squares {
    double mean;
    double sum;

    void Add(double value) {
        const double offset = value - mean;
        sum += offset * offset;
    }
};

int32_t StutterFramesAndSquares(const double* intervals, int32_t count, Squares* squares) {
    int32_t stutters = 0;
    const int32_t edge = std::min(count, kStutterNeighbours);
    for (int32_t i = 0; i < edge; ++i) {
        squares->Add(intervals[i]);
        stutters += IsStutter(intervals, count, i) ? 1 : 0;
    }
    // With all ten neighbours, the median is at least the shortest of any six
    // of them (at most five lie above the fifth shortest): a frame no longer
    // than twice the shortest of its three on each side is no stutter, and
    // most frames stop there, two at a time with SSE2.
    static_assert(kStutterNeighbours == 5, "the shortcut takes 6 of 10 neighbours");
    const int32_t end = count - kStutterNeighbours;
    int32_t i = edge;
#if defined(__SSE2__)
    const __m128d factor = _mm_set1_pd(kStutterFactor);
    for (; i + 2 <= end; i += 2) {
        const double* at = intervals + i;
        squares->Add(at[0]);
        squares->Add(at[1]);
        const __m128d shortest =
            _mm_min_pd(_mm_min_pd(_mm_min_pd(_mm_loadu_pd(at - 3), _mm_loadu_pd(at - 2)),
                                  _mm_min_pd(_mm_loadu_pd(at - 1), _mm_loadu_pd(at + 1))),
                       _mm_min_pd(_mm_loadu_pd(at + 2), _mm_loadu_pd(at + 3)));
        const int longer = _mm_movemask_pd(_mm_cmpgt_pd(_mm_loadu_pd(at), _mm_mul_pd(factor, shortest)));
        if (longer != 0) {
            stutters += (longer & 1) != 0 && IsStutter(intervals, count, i) ? 1 : 0;
            stutters += (longer & 2) != 0 && IsStutter(intervals, count, i + 1) ? 1 : 0;
        }
    }
#endif
    for (; i < end; ++i) {
        const double* at = intervals + i;
        squares->Add(at[0]);
        const double shortest =
            std::min(std::min(std::min(at[-3], at[-2]), std::min(at[-1], at[1])), std::min(at[2], at[3]));
        if (at[0] > kStutterFactor * shortest && IsStutter(intervals, count, i)) {
            ++stutters;
        }
    }
    for (i = std::max(edge, end); i < count; ++i) {
        squares->Add(intervals[i]);
        stutters += IsStutter(intervals, count, i) ? 1 : 0;
    }
    return stutters;
}

int32_t CountStutterFrames(const double* intervals, int32_t count) {
    Squares unused{0.0, 0.0};
    return StutterFramesAndSquares(intervals, count, &unused);
}

FrameImportResult ComputeAllFigures(FrameIntervals* intervals, FrameFigures* figures) {
    *figures = FrameFigures{};
    double* values = intervals->values;
    const int32_t n = intervals->count;
    if (n >= kFrameIntervalMinimum) {
        Squares squares{intervals->sum / n, 0.0};
        figures->stutterFrames = StutterFramesAndSquares(values, n, &squares);
        figures->stutterPercent = 100.0 * figures->stutterFrames / n;
        figures->frameTimeDeviationMs = std::sqrt(squares.sum / n);
    }
    const FrameImportResult result = ComputeFrameFigures(intervals, &figures->page);
    if (result != FrameImportResult::Accepted) {
        return result;
    }
    // The page's figures leave the slowest ceil(n / 100) + 1 sorted at the end,
    // the slowest 0.1% and the 99.9th percentile among them; the median lies
    // in the unordered part before them.
    const int32_t middle = n / 2;
    const OrderPair median = SelectByBracket(values, n - (n + 99) / 100 - 1, middle);
    figures->medianFrameMs = n % 2 == 1 ? median.at : (median.before + median.at) / 2.0;
    figures->percentile999FrameMs = values[RankIndex(n, 999, 1000)];
    figures->pointOnePercentLowFps = PointOnePercentLowFps(values, n);
    return FrameImportResult::Accepted;
}

std::vector<int32_t> StutterFrameIndices(const double* intervals, int32_t count) {
    std::vector<int32_t> stutters;
    for (int32_t i = 0; i < count; ++i) {
        // As in the count: with all ten neighbours, a frame no longer than
        // twice the shortest of its three on each side is no stutter.
        const double* at = intervals + i;
        if (i >= kStutterNeighbours && i + kStutterNeighbours < count &&
            at[0] <= kStutterFactor * std::min(std::min(std::min(at[-3], at[-2]), std::min(at[-1], at[1])),
                                               std::min(at[2], at[3]))) {
            continue;
        }
        if (IsStutter(intervals, count, i)) {
            stutters.push_back(i);
        }
    }
    return stutters;
}
