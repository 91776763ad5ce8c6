#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "figures.h"

namespace {

// A reading of values as ReadFrameIntervals leaves it.
struct Reading {
    FrameIntervals intervals;

    explicit Reading(const std::vector<double>& values) {
        intervals.storage.reset(static_cast<double*>(std::malloc(sizeof(double) * values.size())));
        intervals.values = intervals.storage.get();
        std::copy(values.begin(), values.end(), intervals.values);
        intervals.count = static_cast<int32_t>(values.size());
        intervals.sum = 0.0;
        for (double value : values) {
            intervals.sum += value;
        }
        std::strcpy(intervals.applicationName, "game.exe");
    }
};

FrameFigures Figures(const std::vector<double>& values) {
    Reading reading(values);
    FrameFigures figures;
    EXPECT_EQ(ComputeAllFigures(&reading.intervals, &figures), FrameImportResult::Accepted);
    return figures;
}

// The definitions read plainly: a full sort, and each frame's neighbours listed.
struct Plain {
    double median;
    double percentile999;
    double pointOnePercentLow;
    double deviation;
    int32_t stutters;
};

Plain PlainFigures(std::vector<double> values) {
    const size_t n = values.size();
    int32_t stutters = 0;
    for (size_t i = 0; i < n; ++i) {
        std::vector<double> neighbours;
        for (size_t j = i >= 5 ? i - 5 : 0; j <= i + 5 && j < n; ++j) {
            if (j != i) {
                neighbours.push_back(values[j]);
            }
        }
        std::sort(neighbours.begin(), neighbours.end());
        const size_t m = neighbours.size();
        if (m == 0) {
            continue; // a single frame has none
        }
        const double median =
            m % 2 == 1 ? neighbours[m / 2] : (neighbours[m / 2 - 1] + neighbours[m / 2]) / 2.0;
        stutters += values[i] > 2.0 * median ? 1 : 0;
    }
    double sum = 0.0;
    for (double value : values) {
        sum += value;
    }
    double squares = 0.0;
    for (double value : values) {
        squares += (value - sum / static_cast<double>(n)) * (value - sum / static_cast<double>(n));
    }
    std::sort(values.begin(), values.end());
    const size_t slowest = (n + 999) / 1000;
    double slowSum = 0.0;
    for (size_t i = n - slowest; i < n; ++i) {
        slowSum += values[i];
    }
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return Plain{median, values[(999 * n + 999) / 1000 - 1], 1000.0 * static_cast<double>(slowest) / slowSum,
                 std::sqrt(squares / static_cast<double>(n)), stutters};
}

TEST(FrameFigures, OfOneHundredFramesByHand) {
    // 98 frames of 10 ms, one of 25 at index 50 and one of 30 at the very end.
    std::vector<double> values(100, 10.0);
    values[50] = 25.0;
    values[99] = 30.0;
    const FrameFigures figures = Figures(values);
    EXPECT_EQ(figures.page.intervalCount, 100);
    EXPECT_EQ(figures.medianFrameMs, 10.0);
    EXPECT_EQ(figures.percentile999FrameMs, 30.0);           // rank ceil(99.9) = 100
    EXPECT_EQ(figures.pointOnePercentLowFps, 1000.0 / 30.0); // the one slowest frame
    EXPECT_EQ(figures.stutterFrames, 2); // the last frame has its 5 neighbours before it only
    EXPECT_EQ(figures.stutterPercent, 2.0);
    const double mean = 1035.0 / 100.0;
    const double squares =
        98 * (10.0 - mean) * (10.0 - mean) + (25.0 - mean) * (25.0 - mean) + (30.0 - mean) * (30.0 - mean);
    EXPECT_DOUBLE_EQ(figures.frameTimeDeviationMs, std::sqrt(squares / 100.0));
}

TEST(FrameFigures, StutterIsStrictlyMoreThanTwiceTheNeighboursMedian) {
    struct Case {
        const char* name;
        std::vector<double> around; // frames 45 to 55, the middle one judged
        int32_t stutters;
    };
    const Case cases[] = {
        {"exactly twice is no stutter", {10, 10, 10, 10, 10, 20, 10, 10, 10, 10, 10}, 0},
        {"a little more is one", {10, 10, 10, 10, 10, 20.001, 10, 10, 10, 10, 10}, 1},
        // Neighbours 5 x 8 and 5 x 12: the median is 10, the shortest 8.
        {"the median of an even count is the middle two's mean",
         {8, 8, 8, 8, 8, 20.5, 12, 12, 12, 12, 12},
         1},
        {"twice the median, though more than twice the shortest", {8, 8, 8, 8, 8, 20, 12, 12, 12, 12, 12}, 0},
        // Two slow frames side by side raise each other's median only a little.
        {"two in a row", {10, 10, 10, 10, 10, 25, 25, 10, 10, 10, 10}, 2},
        {"six slow neighbours make the median slow", {10, 10, 10, 10, 25, 25, 25, 25, 25, 25, 10}, 0},
    };
    for (const Case& test : cases) {
        std::vector<double> values(200, 10.0);
        std::copy(test.around.begin(), test.around.end(), values.begin() + 45);
        EXPECT_EQ(CountStutterFrames(values.data(), static_cast<int32_t>(values.size())), test.stutters)
            << test.name;
    }
    // At the start a frame has its neighbours after it only, 5 of them for the first.
    std::vector<double> start(200, 10.0);
    start[0] = 21.0;
    start[1] = 21.0;
    EXPECT_EQ(CountStutterFrames(start.data(), 200), 2);
}

TEST(FrameFigures, AgreeWithThePlainDefinitionsForManySizesAndSpreads) {
    std::mt19937 random(7);
    // From 32,768 frames on, the median is found by sampling first.
    for (int32_t n : {100, 101, 999, 1000, 1001, 4096, 20001, 40000, 65537}) {
        for (double spread : {0.05, 0.5, 1.5}) {
            std::lognormal_distribution<double> frame(2.0, spread);
            std::vector<double> values(static_cast<size_t>(n));
            for (double& value : values) {
                value = std::round(frame(random) * 1000.0) / 1000.0; // captures hold a few decimals: ties
            }
            const Plain plain = PlainFigures(values);
            const FrameFigures figures = Figures(values);
            const std::string label = "n " + std::to_string(n) + ", spread " + std::to_string(spread);
            EXPECT_EQ(figures.medianFrameMs, plain.median) << label;
            EXPECT_EQ(figures.percentile999FrameMs, plain.percentile999) << label;
            EXPECT_EQ(figures.pointOnePercentLowFps, plain.pointOnePercentLow) << label;
            EXPECT_NEAR(figures.frameTimeDeviationMs, plain.deviation, 1e-9 * plain.deviation) << label;
            EXPECT_EQ(figures.stutterFrames, plain.stutters) << label;
        }
    }
}

TEST(FrameFigures, AreRightWhenTheSampledFramesMisleadTheMedian) {
    // Every frame the median's samples look at is the slowest, or the fastest.
    for (double sampled : {90.0, 1.0}) {
        std::vector<double> values(50000);
        for (size_t i = 0; i < values.size(); ++i) {
            values[i] = 8.0 + static_cast<double>(i % 97) / 100.0;
        }
        for (int64_t j = 0; j < 2048; ++j) {
            values[static_cast<size_t>(j * 50000 / 2048)] = sampled;
        }
        const FrameFigures figures = Figures(values);
        EXPECT_EQ(figures.medianFrameMs, PlainFigures(values).median) << sampled;
    }
}

TEST(FrameFigures, StutterCountsOfShortRunsToo) {
    // The shortcut for frames with ten neighbours is skipped for fewer frames.
    for (int32_t count = 1; count <= 24; ++count) {
        std::vector<double> values(static_cast<size_t>(count), 10.0);
        for (int32_t i = 0; i < count; i += 3) {
            values[static_cast<size_t>(i)] = 25.0;
        }
        EXPECT_EQ(CountStutterFrames(values.data(), count), PlainFigures(values).stutters) << count;
    }
}

TEST(FrameFigures, ThePageFiguresLeaveTheSlowestSortedAtTheEnd) {
    // What the other figures take from the reordered intervals.
    std::mt19937 random(9);
    std::exponential_distribution<double> frame(0.1);
    for (int32_t n : {100, 250, 10001}) {
        std::vector<double> values(static_cast<size_t>(n));
        for (double& value : values) {
            value = 0.5 + frame(random);
        }
        Reading reading(values);
        FrameCapture page;
        ASSERT_EQ(ComputeFrameFigures(&reading.intervals, &page), FrameImportResult::Accepted);
        const double* reordered = reading.intervals.values;
        const int32_t sortedFrom = n - (n + 99) / 100 - 1;
        EXPECT_TRUE(std::is_sorted(reordered + sortedFrom, reordered + n)) << n;
        EXPECT_LE(*std::max_element(reordered, reordered + sortedFrom), reordered[sortedFrom]) << n;
        std::sort(values.begin(), values.end());
        EXPECT_TRUE(std::equal(values.begin() + sortedFrom, values.end(), reordered + sortedFrom)) << n;
    }
}

TEST(FrameFigures, TheFourOfThePageAreTheProgramsAndFewFramesAreRefused) {
    std::vector<double> values(250, 10.0);
    values[3] = 30.0;
    values[120] = 40.0;
    values[249] = 20.0;
    Reading program(values);
    FrameCapture page;
    ASSERT_EQ(ComputeFrameFigures(&program.intervals, &page), FrameImportResult::Accepted);
    const FrameFigures figures = Figures(values);
    EXPECT_EQ(figures.page.averageFps, page.averageFps);
    EXPECT_EQ(figures.page.onePercentLowFps, page.onePercentLowFps);
    EXPECT_EQ(figures.page.percentile99FrameMs, page.percentile99FrameMs);
    EXPECT_EQ(figures.page.durationSeconds, page.durationSeconds);
    EXPECT_EQ(figures.page.intervalCount, 250);
    EXPECT_STREQ(figures.page.applicationName, "game.exe");

    Reading few(std::vector<double>(99, 10.0));
    FrameFigures refused;
    EXPECT_EQ(ComputeAllFigures(&few.intervals, &refused), FrameImportResult::FormatRefused);
}

} // namespace
