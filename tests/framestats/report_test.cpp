#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "figures.h"
#include "report.h"
#include "svg.h"

namespace {

std::vector<double> FramesWithSpikes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> wander(7.0, 0.6);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values(n);
    for (double& value : values) {
        value = std::max(0.5, wander(random));
        if (unit(random) < 0.01) {
            value *= 3.0;
        }
    }
    return values;
}

TEST(FramesToDraw, KeepsEverySpikeAndEachColumnsExtremes) {
    const std::vector<double> values = FramesWithSpikes(200000, 1);
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted[(99 * sorted.size() + 99) / 100 - 1];
    const std::vector<int32_t> drawn = FramesToDraw(values.data(), 200000, 1000, p99);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
    int32_t spikes = 0;
    for (int32_t i = 0; i < 200000; ++i) {
        if (values[static_cast<size_t>(i)] > p99) {
            ++spikes;
            ASSERT_TRUE(std::binary_search(drawn.begin(), drawn.end(), i)) << i;
        }
    }
    EXPECT_LE(drawn.size(), static_cast<size_t>(2 * 1000 + 2 + spikes));
    EXPECT_LT(drawn.size(), values.size() / 30);
    const auto slowest = std::max_element(values.begin(), values.end()) - values.begin();
    const auto fastest = std::min_element(values.begin(), values.end()) - values.begin();
    EXPECT_TRUE(std::binary_search(drawn.begin(), drawn.end(), static_cast<int32_t>(slowest)));
    EXPECT_TRUE(std::binary_search(drawn.begin(), drawn.end(), static_cast<int32_t>(fastest)));
    EXPECT_EQ(drawn.front(), 0);
    EXPECT_EQ(drawn.back(), 199999);
    // Fewer frames than columns: every frame is drawn.
    EXPECT_EQ(FramesToDraw(values.data(), 300, 1000, 1e9).size(), 300u);
}

TEST(StutterFrameIndices, AreTheFramesTheStutterFigureCounts) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const std::vector<double> values = FramesWithSpikes(30000, seed);
        const std::vector<int32_t> stutters = StutterFrameIndices(values.data(), 30000);
        EXPECT_EQ(static_cast<int32_t>(stutters.size()), CountStutterFrames(values.data(), 30000)) << seed;
        EXPECT_TRUE(std::is_sorted(stutters.begin(), stutters.end()));
        EXPECT_GT(stutters.size(), 100u);
    }
}

TEST(NiceTicks, StepByOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double low;
        double high;
        int count;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0.0, 40.0, 5, {"0", "10", "20", "30", "40"}},
        {0.0, 3.6, 6, {"0", "1", "2", "3"}},
        {5.2, 8.1, 6, {"5.5", "6.0", "6.5", "7.0", "7.5", "8.0"}},
        {0.0, 0.12, 5, {"0.00", "0.05", "0.10"}},
    };
    for (const Case& test : cases) {
        std::vector<std::string> texts;
        for (const Tick& tick : NiceTicks(test.low, test.high, test.count)) {
            texts.push_back(tick.text);
        }
        EXPECT_EQ(texts, test.texts) << test.low << " " << test.high;
    }
    EXPECT_EQ(NiceCeiling(34.4, 5), 40.0);
    EXPECT_EQ(NiceCeiling(12.1, 5), 15.0);
}

TEST(SvgChart, LabelsEveryLineAndKeepsLabelsApart) {
    SvgChart chart("c", "A <chart> & more", "what it shows");
    const LineStyle style{"#0072B2", ""};
    chart.Line("one", {{10.0, 10.0}, {20.0, 20.0}}, style);
    chart.Line("two", {{10.0, 10.0}, {20.0, 21.0}}, style);
    chart.Label("one", "One", 100.0, style);
    chart.Label("two", "Two", 101.0, style);
    const std::string svg = chart.Finish();
    EXPECT_NE(svg.find("<title id=\"c-title\">A &lt;chart&gt; &amp; more</title>"), std::string::npos);
    EXPECT_NE(svg.find("data-line=\"one\" style=\"fill:#0072B2\" x=\"560.0\" y=\"104.5\">One"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("data-line=\"two\" style=\"fill:#0072B2\" x=\"560.0\" y=\"123.5\">Two"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("points=\"10.0,10.0 20.0,20.0\""), std::string::npos);
}

} // namespace
