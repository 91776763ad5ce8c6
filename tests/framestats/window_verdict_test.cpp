// The Benchmark page's verdict is framestats compare's: the same captures give
// the same figures, intervals and verdicts, and the page says them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/benchmark_page.h"
#include "bench/frame_bootstrap.h"
#include "bench/frame_import.h"
#include "bench/frame_runs.h"
#include "bench/imported_frames.h"
#include "capture_file.h"
#include "core/format.h"
#include "figures.h"
#include "support/canvas_recording.h"
#include "support/capture_text.h"
#include "support/frame_reading.h"
#include "support/sim_test.h"
#include "ui/frame.h"

namespace {

// What framestats compare computes for the two files.
CaptureComparison FramestatsCompare(const std::string& beforePath, const std::string& afterPath) {
    std::vector<double> orders[2];
    FrameFigures figures[2];
    const std::string paths[2] = {beforePath, afterPath};
    for (int side = 0; side < 2; ++side) {
        CaptureDetails details;
        FrameIntervals intervals;
        EXPECT_EQ(ReadCaptureFile(paths[side], nullptr, false, &details, &intervals), Outcome::Accepted);
        orders[side].assign(intervals.values, intervals.values + intervals.count);
        EXPECT_EQ(ComputeAllFigures(&intervals, &figures[side]), FrameImportResult::Accepted);
    }
    return CompareCaptures(orders[0].data(), static_cast<int32_t>(orders[0].size()), figures[0].page,
                           orders[1].data(), static_cast<int32_t>(orders[1].size()), figures[1].page);
}

// What framestats compare --before ... --after ... computes for several runs a side.
RunSetComparison FramestatsCompareRuns(const std::vector<std::string>& beforePaths,
                                       const std::vector<std::string>& afterPaths) {
    const std::vector<std::string>* sides[2] = {&beforePaths, &afterPaths};
    std::vector<std::vector<double>> orders[2];
    std::vector<FrameFigures> figures[2];
    std::vector<MeasuredRun> runs[2];
    for (int side = 0; side < 2; ++side) {
        orders[side].resize(sides[side]->size());
        figures[side].resize(sides[side]->size());
        for (size_t i = 0; i < sides[side]->size(); ++i) {
            CaptureDetails details;
            FrameIntervals intervals;
            EXPECT_EQ(ReadCaptureFile((*sides[side])[i], nullptr, false, &details, &intervals),
                      Outcome::Accepted);
            orders[side][i].assign(intervals.values, intervals.values + intervals.count);
            EXPECT_EQ(ComputeAllFigures(&intervals, &figures[side][i]), FrameImportResult::Accepted);
        }
        for (size_t i = 0; i < sides[side]->size(); ++i) {
            runs[side].push_back(MeasuredRun{orders[side][i].data(),
                                             static_cast<int32_t>(orders[side][i].size()),
                                             &figures[side][i].page});
        }
    }
    return CompareRunSets(runs[0], runs[1]);
}

class WindowVerdictTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        appState.mainWindow = sim::MainWindowHandle();
        ForgetImportedFrames(0);
        ForgetImportedFrames(1);
    }

    // The captures as files framestats reads and as files of one folder the
    // window's dialog picks together.
    std::vector<std::string> OfferRuns(const std::string& prefix, const std::vector<std::string>& runs) {
        std::vector<std::string> paths;
        sim::OpenFileChoice choice{};
        for (size_t i = 0; i < runs.size(); ++i) {
            paths.push_back(Offer(prefix + std::to_string(i) + ".csv", runs[i]));
            choice.paths.push_back(machine().fileSystem.openFileChoices.back().paths[0]);
            machine().fileSystem.openFileChoices.pop_back();
        }
        machine().fileSystem.openFileChoices.push_back(choice);
        return paths;
    }

    // The capture as a file framestats reads and as the file the window's dialog picks.
    std::string Offer(const std::string& name, const std::string& bytes) {
        const std::string path = ::testing::TempDir() + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        const std::wstring windowPath = L"C:\\captures\\" + std::wstring(name.begin(), name.end());
        machine().fileSystem.files[windowPath] = sim::File{bytes};
        machine().fileSystem.openFileChoices.push_back(windowPath);
        return path;
    }

    // The verdict's timer ticks until it is done; how many parts it took.
    static int WorkOutVerdict() {
        int parts = 0;
        while (ContinueImportedFramesVerdict()) {
            ++parts;
            EXPECT_EQ(ImportedFramesVerdict(), nullptr);
        }
        return parts + 1;
    }
};

void ExpectSameFigure(const FigureComparison& window, const FigureComparison& tool) {
    EXPECT_EQ(window.before, tool.before);
    EXPECT_EQ(window.after, tool.after);
    EXPECT_EQ(window.difference, tool.difference);
    EXPECT_EQ(window.low, tool.low);
    EXPECT_EQ(window.high, tool.high);
    EXPECT_EQ(window.verdict, tool.verdict);
    EXPECT_EQ(window.withheld, tool.withheld);
}

TEST_F(WindowVerdictTest, TheWindowGivesFramestatsComparesVerdictAndIntervals) {
    struct Case {
        const char* name;
        double afterMs;
        unsigned afterSeed;
        Verdict averageFps;
    };
    // The same scene again (noise), an After 5% slower, an After 5% faster.
    for (const Case& c : {Case{"again", 8.0, 2, Verdict::WithinNoise}, Case{"slower", 8.4, 3, Verdict::Worse},
                          Case{"faster", 7.6, 4, Verdict::Better}}) {
        SCOPED_TRACE(c.name);
        const std::string before =
            Offer(std::string(c.name) + "-before.csv", capture_text::WanderingCapture(20000, 8.0, 1));
        const std::string after = Offer(std::string(c.name) + "-after.csv",
                                        capture_text::WanderingCapture(20000, c.afterMs, c.afterSeed));
        ImportAndRead(0);
        ImportAndRead(1);
        EXPECT_TRUE(ImportedFramesVerdictPending());
        EXPECT_EQ(machine().window.timerId, kVerdictTimerId);
        // The preparation, then parts of at most kVerdictPartResamples.
        EXPECT_GE(WorkOutVerdict(), 1 + kResamples / kVerdictPartResamples);
        EXPECT_FALSE(ImportedFramesVerdictPending());
        const CaptureComparison* window = ImportedFramesVerdict();
        ASSERT_NE(window, nullptr);
        const CaptureComparison tool = FramestatsCompare(before, after);
        ExpectSameFigure(window->averageFps, tool.averageFps);
        ExpectSameFigure(window->onePercentLowFps, tool.onePercentLowFps);
        ExpectSameFigure(window->percentile99FrameMs, tool.percentile99FrameMs);
        EXPECT_EQ(window->averageFps.verdict, c.averageFps);
    }
}

TEST_F(WindowVerdictTest, SeveralRunsASideGiveFramestatsComparesVerdictIntervalsAndRunsNeeded) {
    struct Case {
        const char* name;
        std::vector<double> beforeMs;
        std::vector<double> afterMs;
        Verdict averageFps;
    };
    // Three runs a side of the same scene (noise), an After 5% slower, and one
    // Before run against three After runs.
    for (const Case& c : {Case{"again", {8.0, 8.1, 7.9}, {8.05, 7.95, 8.0}, Verdict::WithinNoise},
                          Case{"slower", {8.0, 8.02, 7.98}, {8.4, 8.42, 8.38}, Verdict::Worse},
                          Case{"one-before", {8.0}, {7.6, 7.62, 7.58}, Verdict::Better}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> runs[2];
        const std::vector<double>* sides[2] = {&c.beforeMs, &c.afterMs};
        for (int side = 0; side < 2; ++side) {
            for (size_t i = 0; i < sides[side]->size(); ++i) {
                runs[side].push_back(capture_text::WanderingCapture(
                    6000, (*sides[side])[i], static_cast<unsigned>(10 * side + i + 1)));
            }
        }
        const std::vector<std::string> before = OfferRuns(std::string(c.name) + "-before", runs[0]);
        const std::vector<std::string> after = OfferRuns(std::string(c.name) + "-after", runs[1]);
        ImportAndRead(0);
        ImportAndRead(1);
        EXPECT_EQ(ImportedRunCount(0), static_cast<int>(runs[0].size()));
        EXPECT_EQ(ImportedRunCount(1), 3);
        // The preparation, about one run a part, then parts of at most kVerdictPartResamples.
        EXPECT_GE(WorkOutVerdict(),
                  static_cast<int>(runs[0].size()) + 3 + kResamples / kVerdictPartResamples);
        const CaptureComparison* window = ImportedFramesVerdict();
        ASSERT_NE(window, nullptr);
        const RunSetComparison tool = FramestatsCompareRuns(before, after);
        ExpectSameFigure(window->averageFps, tool.figures.averageFps);
        ExpectSameFigure(window->onePercentLowFps, tool.figures.onePercentLowFps);
        ExpectSameFigure(window->percentile99FrameMs, tool.figures.percentile99FrameMs);
        EXPECT_EQ(window->averageFps.verdict, c.averageFps);
        EXPECT_EQ(ImportedRunsNeeded(), tool.runsNeeded);
        EXPECT_GT(ImportedRunsNeeded(), 0);
        // The side's figure is the mean of its runs, and its spread framestats'.
        EXPECT_EQ(appState.frameCaptures[1].averageFps, tool.figures.averageFps.after);
        EXPECT_EQ(ImportedRunSpread(1).averageFps, tool.afterSpread.averageFps);
        // The page shows each side's runs and spread, and within noise how many runs would tell.
        ShowIdleEligiblePage(PageBeforeAfter);
        appState.pageIndex = 1;
        PaintFrame();
        wchar_t line[256];
        FormatText(
            line,
            L"After    /    3 runs, spread %.2f FPS    /    18000 intervals    /    %.1f s    /    game.exe",
            tool.afterSpread.averageFps, appState.frameCaptures[1].durationSeconds);
        EXPECT_EQ(canvas_recording::TextOrNothing(36, 431), line);
        if (c.averageFps == Verdict::WithinNoise) {
            FormatText(line,
                       L"Within noise. About %d runs a side would show a 2%% change: import them together.",
                       tool.runsNeeded);
            EXPECT_EQ(canvas_recording::TextOrNothing(36, 468), line);
        }
    }
}

TEST_F(WindowVerdictTest, ANewBeforeOrARefusedAfterLeavesNoVerdictOfOtherCaptures) {
    Offer("b.csv", capture_text::WanderingCapture(5000, 8.0, 1));
    Offer("a.csv", capture_text::WanderingCapture(5000, 8.4, 2));
    ImportAndRead(0);
    ImportAndRead(1);
    WorkOutVerdict();
    ASSERT_NE(ImportedFramesVerdict(), nullptr);
    // A refused After keeps the pair and its verdict.
    Offer("broken.csv", "not a capture\n");
    ImportAndRead(1);
    EXPECT_NE(ImportedFramesVerdict(), nullptr);
    // A new Before while the verdict of the next pair is under way ends it.
    Offer("a2.csv", capture_text::WanderingCapture(5000, 8.0, 6));
    ImportAndRead(1);
    EXPECT_TRUE(ContinueImportedFramesVerdict());
    Offer("b2.csv", capture_text::WanderingCapture(5000, 8.0, 5));
    ImportAndRead(0);
    EXPECT_FALSE(ImportedFramesVerdictPending());
    EXPECT_FALSE(ContinueImportedFramesVerdict());
    EXPECT_EQ(ImportedFramesVerdict(), nullptr);
    // Figures set without their frames have no verdict.
    appState.frameCaptures[1] = appState.frameCaptures[0];
    EXPECT_EQ(ImportedFramesVerdict(), nullptr);
}

TEST(JudgedCell, SaysTheChangeItsWordAndTheInterval) {
    FigureComparison figure{100.0, 95.0, -5.0, -6.25, -3.5, Verdict::Worse, Withheld::None};
    JudgedCell cell = FormatJudgedCell(figure, L"");
    EXPECT_STREQ(cell.change, L"-5.00 worse");
    EXPECT_STREQ(cell.interval, L"95%: -6.25 to -3.50");
    figure = FigureComparison{10.0, 9.0, -1.0, -1.5, -0.5, Verdict::Better, Withheld::None};
    EXPECT_STREQ(FormatJudgedCell(figure, L" ms").change, L"-1.00 ms better");
    figure.verdict = Verdict::WithinNoise;
    EXPECT_STREQ(FormatJudgedCell(figure, L" ms").change, L"-1.00 ms within noise");
    figure.verdict = Verdict::NoVerdict;
    EXPECT_STREQ(FormatJudgedCell(figure, L" ms").change, L"-1.00 ms no verdict");
}

} // namespace
