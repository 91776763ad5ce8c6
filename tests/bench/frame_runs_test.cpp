#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "bench/frame_runs.h"
#include "support/page_figures.h"

namespace {

std::vector<double> SmoothFrames(size_t n, unsigned seed, double scale) {
    std::mt19937 random(seed);
    std::normal_distribution<double> wander(0.0, 0.5);
    std::vector<double> values(n);
    double carried = 0.0;
    for (double& value : values) {
        carried = 0.6 * carried + wander(random);
        value = (7.0 + carried) * scale;
    }
    return values;
}

// Runs of one side with their frames and figures kept alive together.
struct Side {
    std::vector<std::vector<double>> frames;
    std::vector<FrameCapture> pages;

    Side(unsigned firstSeed, const std::vector<double>& scales) {
        for (size_t r = 0; r < scales.size(); ++r) {
            frames.push_back(SmoothFrames(4000, firstSeed + static_cast<unsigned>(r), scales[r]));
            pages.push_back(PageFiguresOf(frames.back()));
        }
    }

    std::vector<MeasuredRun> Runs() const {
        std::vector<MeasuredRun> runs;
        for (size_t r = 0; r < frames.size(); ++r) {
            runs.push_back(MeasuredRun{frames[r].data(), static_cast<int32_t>(frames[r].size()), &pages[r]});
        }
        return runs;
    }
};

TEST(RunSpread, IsTheStandardDeviationBetweenTheRunsFigures) {
    const Side side(1, {1.0, 1.03, 0.98});
    const RunSpread spread = SpreadOfRuns(side.Runs());
    ASSERT_TRUE(spread.known);
    const double mean =
        (side.pages[0].averageFps + side.pages[1].averageFps + side.pages[2].averageFps) / 3.0;
    double squares = 0.0;
    for (const FrameCapture& page : side.pages) {
        squares += (page.averageFps - mean) * (page.averageFps - mean);
    }
    EXPECT_NEAR(spread.averageFps, std::sqrt(squares / 2.0), 1e-9);
    EXPECT_GT(spread.percentile99FrameMs, 0.0);
    EXPECT_FALSE(SpreadOfRuns(Side(1, {1.0}).Runs()).known);
}

TEST(StudentQuantile, MatchesTheTables) {
    struct Case {
        double p;
        int degrees;
        double t;
    };
    // Student's t quantiles as statistical tables give them; the first rows
    // are the verdict's level, 1 - 1/120.
    const Case cases[] = {
        {1.0 - 1.0 / 120, 1, 38.1885},
        {1.0 - 1.0 / 120, 2, 7.6488},
        {1.0 - 1.0 / 120, 3, 4.8567},
        {1.0 - 1.0 / 120, 4, 3.9608},
        {1.0 - 1.0 / 120, 10, 2.8701},
        {1.0 - 1.0 / 120, 30, 2.5357},
        {0.975, 1, 12.7062},
        {0.975, 4, 2.7764},
        {0.995, 2, 9.9248},
        {0.8, 4, 0.9410},
        {0.8, 10, 0.8791},
    };
    for (const Case& test : cases) {
        EXPECT_NEAR(StudentQuantile(test.p, test.degrees), test.t, 5e-4 * test.t)
            << test.p << " " << test.degrees;
    }
    EXPECT_NEAR(NormalQuantile(1.0 - 1.0 / 120), 2.3940, 1e-4);
    EXPECT_NEAR(NormalQuantile(0.975), 1.9600, 1e-4);
    EXPECT_NEAR(StudentCentralProbability(2.7764, 4), 0.95, 1e-4);
}

TEST(RunsToDetect, FollowsTheSpreadSquaredOverTheDifferenceSquared) {
    struct Case {
        double spread;
        double difference;
        int runs;
    };
    // The least n with n >= 2 (t + t_power)^2 spread^2 / difference^2, both t
    // with 2n - 2 degrees of freedom (worked out with a statistics package).
    const Case cases[] = {
        {1.0, 1.0, 23}, {0.5, 1.0, 7}, {2.0, 1.0, 86}, {0.75, 1.0, 14},
        {0.01, 1.0, 2}, {0.0, 1.0, 2}, {3.0, 3.0, 23},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(RunsToDetect(test.spread, test.difference), test.runs)
            << test.spread << " " << test.difference;
    }
}

TEST(PooledSpread, CountsOnlySidesOfTwoRunsOrMore) {
    const Side three(10, {1.0, 1.02, 0.99});
    const Side one(20, {1.0});
    const double alone = SpreadOfRuns(three.Runs()).averageFps;
    EXPECT_NEAR(PooledAverageFpsSpread(three.Runs(), one.Runs()), alone, 1e-12);
    EXPECT_NEAR(PooledAverageFpsSpread(one.Runs(), three.Runs()), alone, 1e-12);
    EXPECT_LT(PooledAverageFpsSpread(one.Runs(), one.Runs()), 0.0);
}

TEST(CompareRunSets, CountsTheSpreadBetweenRuns) {
    // The same frames, once with runs that agree and once with runs 3% apart:
    // the spread between runs must widen the interval of average FPS.
    const Side close(30, {1.0, 1.0, 1.0});
    const Side closeAfter(40, {1.0, 1.0, 1.0});
    const Side apart(30, {1.0, 1.03, 0.97});
    const Side apartAfter(40, {0.97, 1.0, 1.03});
    const RunSetComparison narrow = CompareRunSets(close.Runs(), closeAfter.Runs());
    const RunSetComparison wide = CompareRunSets(apart.Runs(), apartAfter.Runs());
    const double narrowWidth = narrow.figures.averageFps.high - narrow.figures.averageFps.low;
    const double wideWidth = wide.figures.averageFps.high - wide.figures.averageFps.low;
    EXPECT_GT(wideWidth, 3.0 * narrowWidth);
    EXPECT_EQ(narrow.figures.averageFps.verdict, Verdict::WithinNoise);
    EXPECT_EQ(wide.figures.averageFps.verdict, Verdict::WithinNoise);
    EXPECT_GT(wide.runsNeeded, narrow.runsNeeded);
    EXPECT_EQ(wide.beforeRuns, 3);
    EXPECT_EQ(wide.afterRuns, 3);
    EXPECT_EQ(wide.shortestBlock, 16); // ceil(4000^(1/3))
    EXPECT_EQ(wide.longestBlock, 16);
}

TEST(CompareRunSets, FindsAFivePercentSlowerSideAndTakesMeansOfRuns) {
    const Side before(50, {1.0, 1.0, 1.0});
    const Side after(60, {1.05, 1.05, 1.05});
    const RunSetComparison comparison = CompareRunSets(before.Runs(), after.Runs());
    EXPECT_EQ(comparison.figures.averageFps.verdict, Verdict::Worse);
    EXPECT_EQ(comparison.figures.onePercentLowFps.verdict, Verdict::Worse);
    EXPECT_EQ(comparison.figures.percentile99FrameMs.verdict, Verdict::Worse);
    const double mean =
        (before.pages[0].averageFps + before.pages[1].averageFps + before.pages[2].averageFps) / 3.0;
    EXPECT_NEAR(comparison.figures.averageFps.before, mean, 1e-9);
    EXPECT_LE(comparison.figures.averageFps.low, comparison.figures.averageFps.difference);
    EXPECT_GE(comparison.figures.averageFps.high, comparison.figures.averageFps.difference);
    // The same seed, the same numbers.
    const RunSetComparison again = CompareRunSets(before.Runs(), after.Runs());
    EXPECT_EQ(again.figures.averageFps.low, comparison.figures.averageFps.low);
}

} // namespace
