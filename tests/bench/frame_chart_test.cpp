// The chart sub-page: the figures and lines it measures from known frames, and
// the page it paints through the frame record.
#include "bench/frame_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchmark_page.h"
#include "bench/frame_import.h"
#include "core/app_state.h"
#include "core/draw_list.h"
#include "support/canvas_recording.h"
#include "support/capture_text.h"
#include "support/frame_reading.h"
#include "support/sim_test.h"
#include "ui/frame.h"

namespace {

using namespace canvas_recording;
namespace layout = frame_chart_layout;

// --- the figures and the lines of known frames -------------------------------------

std::vector<double> Constant(int count, double ms) {
    return std::vector<double>(static_cast<size_t>(count), ms);
}

std::vector<double> Ascending(int count) {
    std::vector<double> frames;
    for (int i = 1; i <= count; ++i) {
        frames.push_back(i);
    }
    return frames;
}

std::vector<double> With(std::vector<double> frames, size_t at, double ms) {
    frames[at] = ms;
    return frames;
}

struct SeriesCase {
    const char* name;
    std::vector<double> frames;
    double slowestMs, slowestAtSeconds, medianMs, percentile90Ms, percentile99Ms, percentile999Ms;
};

class ChartSeriesTest : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(ChartSeriesTest, FiguresAreTheNearestRanksAndTheSlowestFrameIsTimedFromTheStart) {
    const SeriesCase& c = GetParam();
    auto series = std::make_unique<ChartSeries>();
    ASSERT_TRUE(MeasureChartSeries(c.frames.data(), static_cast<int32_t>(c.frames.size()), series.get()));
    EXPECT_EQ(series->frames, static_cast<int32_t>(c.frames.size()));
    EXPECT_DOUBLE_EQ(series->slowestMs, c.slowestMs);
    EXPECT_NEAR(series->slowestAtSeconds, c.slowestAtSeconds, 1e-9);
    EXPECT_DOUBLE_EQ(series->medianMs, c.medianMs);
    EXPECT_DOUBLE_EQ(series->percentile90Ms, c.percentile90Ms);
    EXPECT_DOUBLE_EQ(series->percentile99Ms, c.percentile99Ms);
    EXPECT_DOUBLE_EQ(series->percentile999Ms, c.percentile999Ms);
    // The curve climbs from the fastest frame to the 99.9th percentile and never falls.
    EXPECT_DOUBLE_EQ(series->percentileStartMs, *std::min_element(c.frames.begin(), c.frames.end()));
    EXPECT_FLOAT_EQ(series->percentileMs[kPercentileColumns - 1], static_cast<float>(c.percentile999Ms));
    EXPECT_TRUE(std::is_sorted(series->percentileMs, series->percentileMs + kPercentileColumns));
    EXPECT_GE(series->percentileMs[0], series->percentileStartMs);
}

INSTANTIATE_TEST_SUITE_P(
    KnownFrames, ChartSeriesTest,
    ::testing::Values(
        // The import's example: 99 of 16 ms and one of 50 ms (here the 41st frame).
        SeriesCase{"OneHitch", With(Constant(100, 16), 40, 50), 50, 0.64, 16, 16, 16, 50},
        // 1 to 1,000 ms in order: each figure is its rank; the slowest began after 1 + ... + 999 ms.
        SeriesCase{"Ascending", Ascending(1000), 1000, 499.5, 500, 900, 990, 999},
        // The first of two equal slowest frames is the one named.
        SeriesCase{"TwoEqualHitches", With(With(Constant(300, 10), 210, 40), 250, 40), 40, 2.1, 10, 10, 10,
                   40},
        SeriesCase{"OneFrame", Constant(1, 7), 7, 0, 7, 7, 7, 7}),
    [](const ::testing::TestParamInfo<SeriesCase>& param) { return std::string(param.param.name); });

TEST(ChartTimeColumnsTest, EachColumnHoldsTheFastestAndSlowestFrameShownDuringIt) {
    // 10, 10, 25 and 55 ms: 100 ms on an axis of 200 ms (the other side's longer).
    const std::vector<double> frames{10, 10, 25, 55};
    auto series = std::make_unique<ChartSeries>();
    MeasureTimeColumns(frames.data(), 4, 0.2, series.get());
    const auto column = [](double ms) { return static_cast<int>(ms * kTimeColumns / 200); };
    EXPECT_FLOAT_EQ(series->timeLowMs[column(5)], 10);
    EXPECT_FLOAT_EQ(series->timeHighMs[column(5)], 10);
    EXPECT_FLOAT_EQ(series->timeLowMs[column(35)], 25);
    EXPECT_FLOAT_EQ(series->timeHighMs[column(35)], 25);
    EXPECT_FLOAT_EQ(series->timeHighMs[column(99)], 55);
    // The column where the 25 ms frame gives way to the 55 ms one (at 45 ms) shows both.
    EXPECT_FLOAT_EQ(series->timeLowMs[column(45)], 25);
    EXPECT_FLOAT_EQ(series->timeHighMs[column(45)], 55);
    // After the capture ended: nothing.
    for (int i = column(100) + 1; i < kTimeColumns; ++i) {
        ASSERT_LT(series->timeLowMs[i], 0) << i;
    }
    // Every column up to the end shows a frame.
    for (int i = 0; i < column(100); ++i) {
        ASSERT_GE(series->timeLowMs[i], 10) << i;
    }
}

TEST(ChartAxisTest, TheTopIsOneTwoOrFiveTimesAPowerOfTen) {
    const std::pair<double, double> cases[] = {{12.1, 20}, {50, 50}, {51, 100}, {100, 100}, {7, 10},
                                               {3, 5},     {1.5, 2}, {1, 1},    {640, 1000}};
    for (const auto& [value, top] : cases) {
        EXPECT_DOUBLE_EQ(AxisTop(value), top) << value;
    }
}

TEST(ChartLineTest, ALineIsTwoUnitsThickInsideThePlotAndADashedOneLeavesGaps) {
    constexpr os::CanvasBox plot{100, 100, 12, 101}; // 0 ms at row 200, 50 ms at row 100
    const float low[12] = {0, 50, 25, 0, 0, 0, 0, 0, -1, 10, 10, 10};
    const float high[12] = {0, 50, 50, 0, 0, 0, 0, 0, -1, 10, 10, 10};
    os::ColumnSpan spans[12];
    LineSpans(low, high, 12, 50, plot, false, spans);
    const auto span = [&](int i) { return std::pair<int, int>(spans[i].top, spans[i].bottom); };
    EXPECT_EQ(span(0), (std::pair<int, int>(199, 201))); // on the axis, inside the plot
    EXPECT_EQ(span(1), (std::pair<int, int>(100, 102))); // at the top
    EXPECT_EQ(span(2), (std::pair<int, int>(100, 151))); // from 50 down to 25 ms
    EXPECT_EQ(span(8), (std::pair<int, int>(0, 0)));     // no frame there
    EXPECT_EQ(span(9), (std::pair<int, int>(179, 181)));
    LineSpans(low, high, 12, 50, plot, true, spans);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(spans[i].top < spans[i].bottom, i != 8 && (i / 4) % 2 == 0) << i;
    }
}

// --- the sub-page ---------------------------------------------------------------

class FrameChartPageTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ShowIdleEligiblePage(PageBeforeAfter);
        appState.mainWindow = sim::MainWindowHandle();
    }

    void Import(int slot, const std::wstring& path, const std::string& bytes) {
        machine().fileSystem.files[path] = sim::File{bytes};
        machine().fileSystem.openFileChoices.push_back(path);
        ImportAndRead(slot);
    }

    // count frames of ms, one of them (at index) slowMs.
    static std::string Capture(int count, const char* ms, int index, const char* slowMs) {
        std::string text = capture_text::kHeader;
        for (int i = 0; i < count; ++i) {
            text += capture_text::Row(i == index ? slowMs : ms);
        }
        return text;
    }

    static void ShowChart() {
        appState.pageIndex = 2;
        PaintFrame();
    }

    static std::vector<const os::DrawCommand*> Lines() {
        std::vector<const os::DrawCommand*> lines;
        const os::DrawList& drawing = appState.frame.drawing;
        for (int i = 0; i < drawing.count; ++i) {
            if (drawing.commands[i].kind == os::DrawKind::Columns) {
                lines.push_back(&drawing.commands[i]);
            }
        }
        return lines;
    }

    // The lengths of the runs of columns a line draws, the first starting at its first column.
    static std::vector<int> DrawnRuns(const os::DrawCommand& line) {
        const os::ColumnSpan* spans = CommandColumns(appState.frame.drawing, line);
        std::vector<int> runs;
        for (int i = 0; i < line.count; ++i) {
            if (spans[i].top >= spans[i].bottom) {
                continue;
            }
            if (i == 0 || spans[i - 1].top >= spans[i - 1].bottom) {
                runs.push_back(0);
            }
            ++runs.back();
        }
        return runs;
    }

    static bool Read(const std::wstring& text) {
        for (int i = 0; i < appState.frame.accessibleCount; ++i) {
            const os::AccessibleElement& element = appState.frame.accessibleElements[i];
            if (element.name == text) {
                return true;
            }
        }
        return false;
    }

    void ImportBoth() {
        Import(0, L"C:\\before.csv", Capture(300, "10", 210, "40"));
        Import(1, L"C:\\after.csv", Capture(300, "12", 100, "60"));
    }
};

constexpr wchar_t kBeforeSummary[] =
    L"Before: slowest frame 40.0 ms at 2 s, median 10.0 ms, 90th percentile 10.0 "
    L"ms, 99th 10.0 ms, 99.9th 40.0 ms";
constexpr wchar_t kAfterSummary[] =
    L"After: slowest frame 60.0 ms at 1 s, median 12.0 ms, 90th percentile 12.0 ms, "
    L"99th 12.0 ms, 99.9th 60.0 ms";

TEST_F(FrameChartPageTest, WithNothingImportedItSaysWhatToDoAndOffersImportBefore) {
    ShowChart();
    EXPECT_EQ(appState.pageCount, 3);
    EXPECT_EQ(TextOrNothing(layout::kNothingToChart.x, layout::kNothingToChart.y),
              L"No captures to chart yet. Import Before, then After, to see their frame times here.");
    EXPECT_TRUE(Read(L"No captures to chart yet. Import Before, then After, to see their frame times here."));
    EXPECT_TRUE(Lines().empty());
    const std::vector<int> ids = AreaIds();
    EXPECT_EQ(std::vector<int>(ids.begin() + 7, ids.end()),
              (std::vector<int>{cmd::RevertAll, cmd::ImportBefore, cmd::PreviousPage}));
}

// The reading thread measures the chart of what it read (the sort is the costly
// part), so the chart's first paint after an import never waits for it.
TEST_F(FrameChartPageTest, TheReadingMeasuresTheChartOffTheInterfaceThread) {
    Import(0, L"C:\\before.csv", Capture(300, "10", 210, "40"));
    const ChartSeries* measured = ImportedChartSeries(0);
    ASSERT_NE(measured, nullptr);
    EXPECT_EQ(measured->frames, 300);
    EXPECT_DOUBLE_EQ(measured->slowestMs, 40.0);
    EXPECT_EQ(ImportedChartSeries(1), nullptr);
    ForgetImportedFrames(0);
    EXPECT_EQ(ImportedChartSeries(0), nullptr);
}

// A side of several runs is charted by its first run, and the summary says so.
TEST_F(FrameChartPageTest, ASideOfSeveralRunsIsChartedByItsFirst) {
    sim::OpenFileChoice choice{};
    const std::string runs[] = {Capture(300, "10", 210, "40"), Capture(300, "10", 100, "50"),
                                Capture(300, "10", 50, "45")};
    for (int run = 0; run < 3; ++run) {
        const std::wstring path = L"C:\\caps\\run" + std::to_wstring(run) + L".csv";
        machine().fileSystem.files[path] = sim::File{runs[run]};
        choice.paths.push_back(path);
    }
    machine().fileSystem.openFileChoices.push_back(choice);
    ImportAndRead(0);
    ShowChart();
    EXPECT_EQ(TextOrNothing(layout::kBeforeSummary.x, layout::kBeforeSummary.y),
              std::wstring(L"Before, run 1 of 3") + (kBeforeSummary + 6));
}

TEST_F(FrameChartPageTest, BeforeAloneIsChartedAndAfterIsAskedFor) {
    Import(0, L"C:\\before.csv", Capture(300, "10", 210, "40"));
    ShowChart();
    EXPECT_EQ(TextOrNothing(layout::kBeforeSummary.x, layout::kBeforeSummary.y), kBeforeSummary);
    EXPECT_EQ(TextOrNothing(layout::kAfterSummary.x, layout::kAfterSummary.y),
              L"After: no capture yet. Import After to compare it with Before.");
    EXPECT_EQ(Lines().size(), 4u); // two lines and the two samples of the key
}

TEST_F(FrameChartPageTest, BothSidesAreDrawnLabelledAndSummarisedForTheScreenReader) {
    ImportBoth();
    ShowChart();
    EXPECT_EQ(appState.pageCount, 3);
    EXPECT_EQ(TextOrNothing(layout::kBeforeSummary.x, layout::kBeforeSummary.y), kBeforeSummary);
    EXPECT_EQ(TextOrNothing(layout::kAfterSummary.x, layout::kAfterSummary.y), kAfterSummary);
    EXPECT_TRUE(Read(kBeforeSummary));
    EXPECT_TRUE(Read(kAfterSummary));
    // The key names the lines in words, never by colour alone.
    EXPECT_TRUE(Read(L"Before: solid line"));
    EXPECT_TRUE(Read(L"After: dashed line"));
    // Axes in text: 0 to 100 ms of frame time (the slowest, 60 ms) over 3.6 s; the
    // percentile axis up to 99.9.
    for (const wchar_t* label :
         {L"0", L"50", L"100", L"0.0 s", L"1.8 s", L"3.6 s", L"50%", L"90%", L"99%", L"99.9%"}) {
        EXPECT_NE(FindText(label), nullptr) << std::string(label, label + std::wcslen(label));
    }
    // Time and percentile, Before then After, each plot's lines inside it.
    std::vector<const os::DrawCommand*> lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    const os::CanvasBox plots[] = {layout::kTimePlot, layout::kTimePlot, layout::kPercentilePlot,
                                   layout::kPercentilePlot};
    for (int i = 0; i < 4; ++i) {
        const os::DrawCommand& line = *lines[static_cast<size_t>(i)];
        EXPECT_EQ(line.box.x, plots[i].x);
        EXPECT_EQ(line.count, plots[i].width);
        EXPECT_GE(line.box.y, plots[i].y);
        EXPECT_LE(line.box.Bottom(), plots[i].Bottom());
        // Before is solid (one run of columns from the start), After dashed (runs of four).
        const std::vector<int> runs = DrawnRuns(line);
        ASSERT_FALSE(runs.empty()) << i;
        if (i % 2 == 0) {
            EXPECT_EQ(runs.size(), 1u) << i;
        } else {
            EXPECT_GT(runs.size(), 30u) << i;
            EXPECT_LE(*std::max_element(runs.begin(), runs.end()), 4) << i;
        }
    }
    EXPECT_FALSE(appState.frame.drawing.overflowed);
    EXPECT_FALSE(appState.frame.listFull);
    EXPECT_LE(appState.frame.drawing.columnsUsed, os::kDrawColumnSpans);
    EXPECT_LT(appState.frame.drawing.count, os::kDrawCommandCapacity);
}

TEST_F(FrameChartPageTest, TheSummaryReadsThePagesOwnNinetyNinthPercentile) {
    // The import's second example: 247 of 10 ms and one each of 20, 30 and 40 ms.
    std::string text = capture_text::kHeader;
    for (const char* ms : {"20", "30", "40"}) {
        text += capture_text::Row(ms);
    }
    text += capture_text::Rows(247, "10");
    Import(0, L"C:\\before.csv", text);
    ShowChart();
    EXPECT_EQ(appState.frameCaptures[0].percentile99FrameMs, 20);
    EXPECT_EQ(TextOrNothing(layout::kBeforeSummary.x, layout::kBeforeSummary.y),
              L"Before: slowest frame 40.0 ms at 0 s, median 10.0 ms, 90th percentile 10.0 ms, 99th 20.0 ms, "
              L"99.9th 40.0 ms");
}

TEST_F(FrameChartPageTest, ARepaintRedrawsThePlotsOnlyWhenTheirFramesChange) {
    ImportBoth();
    ShowChart();
    auto shown = std::make_unique<os::DrawList>();
    CopyDrawList(*shown, appState.frame.drawing);
    std::vector<os::CanvasBox> boxes(64);
    const auto differing = [&] {
        ShowChart();
        std::vector<os::CanvasBox> found(
            boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(DifferingBoxes(
                                               *shown, appState.frame.drawing, boxes.data(), 64)));
        return found;
    };
    const auto meetsAPlot = [](const std::vector<os::CanvasBox>& found) {
        return std::any_of(found.begin(), found.end(), [](const os::CanvasBox& box) {
            return box.Overlaps(layout::kTimePlot) || box.Overlaps(layout::kPercentilePlot);
        });
    };
    EXPECT_TRUE(differing().empty());
    appState.hoverId = cmd::ImportBefore;
    EXPECT_FALSE(meetsAPlot(differing()));
    appState.hoverId = -1;
    // The same number of frames, another slowest one: the lines and the summary change.
    Import(1, L"C:\\after2.csv", Capture(300, "12", 100, "80"));
    const std::vector<os::CanvasBox> found = differing();
    EXPECT_TRUE(meetsAPlot(found));
    EXPECT_NE(TextOrNothing(layout::kAfterSummary.x, layout::kAfterSummary.y), kAfterSummary);
}

} // namespace
