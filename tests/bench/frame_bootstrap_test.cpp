#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "bench/frame_bootstrap.h"
#include "support/page_figures.h"

namespace {

TEST(SplitMix64, GivesThePublishedSequence) {
    // The first outputs of the reference generator seeded with 0.
    SplitMix64 random(0);
    EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(random.Next(), 0x06C45D188009454Full);
    SplitMix64 bounded(5);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LT(bounded.Below(7), 7u);
    }
}

std::vector<double> Frames(size_t n, unsigned seed, double hitchShare) {
    std::mt19937 random(seed);
    std::normal_distribution<double> wander(0.0, 0.5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values(n);
    double carried = 0.0;
    for (double& value : values) {
        carried = 0.6 * carried + wander(random);
        value = std::round((7.0 + carried) * 100.0) / 100.0; // ties, as in real captures
        if (unit(random) < hitchShare) {
            value *= 3.0;
        }
    }
    return values;
}

// The slowest frames from the frames above the threshold are those of every frame drawn.
void ExpectDrawsAgree(const std::vector<double>& values, int draws, bool expectFullGathers,
                      int32_t blockLength = 0) {
    BlockResampler fast(values.data(), static_cast<int32_t>(values.size()), blockLength);
    BlockResampler full(values.data(), static_cast<int32_t>(values.size()), blockLength);
    SplitMix64 fastRandom(3);
    SplitMix64 fullRandom(3);
    for (int i = 0; i < draws; ++i) {
        const ResampledFigures a = fast.Draw(fastRandom);
        const ResampledFigures b = full.Draw(fullRandom, true);
        ASSERT_EQ(a.averageFps, b.averageFps) << i;
        ASSERT_EQ(a.percentile99FrameMs, b.percentile99FrameMs) << i;
        ASSERT_NEAR(a.onePercentLowFps, b.onePercentLowFps, 1e-12 * b.onePercentLowFps)
            << i; // summed in another order
    }
    EXPECT_EQ(full.FullGathers(), draws);
    EXPECT_EQ(fast.FullGathers() > 0, expectFullGathers);
}

TEST(BlockResampler, SlowFramesGiveWhatEveryFrameGives) {
    ExpectDrawsAgree(Frames(100, 1, 0.0), 300, false);
    ExpectDrawsAgree(Frames(12345, 2, 0.01), 200, false);
    ExpectDrawsAgree(std::vector<double>(5000, 8.0), 50, false); // every frame alike
}

TEST(BlockResampler, FallsBackWhenADrawHoldsTooFewSlowFrames) {
    // All the slow frames in one stretch, and draws of four long blocks: many
    // draws miss most of it.
    std::vector<double> values = Frames(20000, 4, 0.0);
    for (size_t i = 10000; i < 10700; ++i) {
        values[i] += 20.0;
    }
    ExpectDrawsAgree(values, 200, false);
    ExpectDrawsAgree(values, 200, true, 5000);
}

TEST(BlockResampler, BlocksAreTheCubeRootOfTheCount) {
    EXPECT_EQ(BlockResampler(std::vector<double>(100, 1.0).data(), 100).BlockLength(), 5);
    EXPECT_EQ(BlockResampler(std::vector<double>(125, 1.0).data(), 125).BlockLength(), 5);
    EXPECT_EQ(BlockResampler(std::vector<double>(126, 1.0).data(), 126).BlockLength(), 6);
    EXPECT_EQ(BlockResampler(std::vector<double>(500000, 1.0).data(), 500000).BlockLength(), 80);
}

TEST(Verdicts, FollowTheIntervalTheDirectionAndTheSmallestDifference) {
    EXPECT_EQ(JudgeInterval(0.1, 0.5, true), Verdict::Better);
    EXPECT_EQ(JudgeInterval(0.1, 0.5, false), Verdict::Worse);
    EXPECT_EQ(JudgeInterval(-0.5, -0.1, true), Verdict::Worse);
    EXPECT_EQ(JudgeInterval(-0.5, -0.1, false), Verdict::Better);
    EXPECT_EQ(JudgeInterval(-0.1, 0.5, true), Verdict::WithinNoise);
    EXPECT_EQ(JudgeInterval(0.0, 0.5, true), Verdict::WithinNoise); // touching zero is no evidence

    // Every frame of After 5% longer: all three worse. 0.5% longer: a clear
    // interval, but under 1% of Before, so within noise.
    const std::vector<double> before = Frames(20000, 5, 0.0);
    for (const auto& [scale, verdict] :
         {std::pair{1.05, Verdict::Worse}, std::pair{1.005, Verdict::WithinNoise}}) {
        std::vector<double> after = before;
        for (double& value : after) {
            value *= scale;
        }
        const FrameCapture beforePage = PageFiguresOf(before);
        const FrameCapture afterPage = PageFiguresOf(after);
        const CaptureComparison comparison =
            CompareCaptures(before.data(), 20000, beforePage, after.data(), 20000, afterPage);
        EXPECT_EQ(comparison.averageFps.verdict, verdict) << scale;
        EXPECT_EQ(comparison.onePercentLowFps.verdict, verdict) << scale;
        EXPECT_EQ(comparison.percentile99FrameMs.verdict, verdict) << scale;
        EXPECT_LT(comparison.averageFps.high, 0.0) << scale; // a clear interval either way
        EXPECT_EQ(comparison.resamples, kResamples);
    }
}

TEST(Verdicts, AreWithheldWhereTheCapturesCannotSupportThem) {
    // After 20% faster throughout: better wherever a verdict is given.
    struct Case {
        const char* label;
        int32_t beforeCount;
        int32_t afterCount;
        double afterScale;
        Withheld averageFps;
        Withheld slowestFrames; // the 1% low and the 99th percentile
    };
    const Case cases[] = {
        {"125 frames a side: two in the slowest 1%", 125, 125, 0.8, Withheld::None, Withheld::FewFrames},
        {"900 frames: nine", 900, 900, 0.8, Withheld::None, Withheld::FewFrames},
        {"901 frames: ten", 901, 901, 0.8, Withheld::None, Withheld::None},
        {"one side 2.5 times as long", 4000, 12500, 0.8, Withheld::Lengths, Withheld::Lengths},
        {"one side 1.8 times as long", 4000, 9000, 0.8, Withheld::None, Withheld::None},
    };
    for (const Case& test : cases) {
        const std::vector<double> before = Frames(test.beforeCount, 11, 0.0);
        std::vector<double> after = Frames(test.afterCount, 12, 0.0);
        for (double& value : after) {
            value *= test.afterScale;
        }
        const CaptureComparison comparison =
            CompareCaptures(before.data(), test.beforeCount, PageFiguresOf(before), after.data(),
                            test.afterCount, PageFiguresOf(after), 500);
        const auto expect = [&test](const FigureComparison& figure, Withheld withheld) {
            EXPECT_EQ(figure.withheld, withheld) << test.label;
            EXPECT_EQ(figure.verdict, withheld == Withheld::None ? Verdict::Better : Verdict::NoVerdict)
                << test.label;
        };
        expect(comparison.averageFps, test.averageFps);
        expect(comparison.onePercentLowFps, test.slowestFrames);
        expect(comparison.percentile99FrameMs, test.slowestFrames);
    }
}

TEST(Comparison, IsTheSameForTheSameCapturesAndSeed) {
    const std::vector<double> before = Frames(3000, 6, 0.01);
    const std::vector<double> after = Frames(3000, 7, 0.01);
    const FrameCapture page{};
    const CaptureComparison first = CompareCaptures(before.data(), 3000, page, after.data(), 3000, page, 500);
    const CaptureComparison second =
        CompareCaptures(before.data(), 3000, page, after.data(), 3000, page, 500);
    const CaptureComparison otherSeed =
        CompareCaptures(before.data(), 3000, page, after.data(), 3000, page, 500, kBootstrapSeed + 1);
    EXPECT_EQ(first.onePercentLowFps.low, second.onePercentLowFps.low);
    EXPECT_EQ(first.averageFps.high, second.averageFps.high);
    EXPECT_NE(first.averageFps.high, otherSeed.averageFps.high);
    EXPECT_LT(first.averageFps.low, first.averageFps.high);
}

} // namespace
