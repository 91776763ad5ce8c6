// The Benchmark page's verdict is framestats compare's: the same captures give
// the same figures, intervals and verdicts, and the page says them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/benchmark_page.h"
#include "bench/frame_bootstrap.h"
#include "bench/frame_import.h"
#include "bench/imported_frames.h"
#include "capture_file.h"
#include "figures.h"
#include "support/capture_text.h"
#include "support/sim_test.h"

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

class WindowVerdictTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        appState.mainWindow = sim::MainWindowHandle();
        ForgetImportedFrames(0);
        ForgetImportedFrames(1);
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
        ImportFrameCapture(0);
        ImportFrameCapture(1);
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

TEST_F(WindowVerdictTest, ANewBeforeOrARefusedAfterLeavesNoVerdictOfOtherCaptures) {
    Offer("b.csv", capture_text::WanderingCapture(5000, 8.0, 1));
    Offer("a.csv", capture_text::WanderingCapture(5000, 8.4, 2));
    ImportFrameCapture(0);
    ImportFrameCapture(1);
    WorkOutVerdict();
    ASSERT_NE(ImportedFramesVerdict(), nullptr);
    // A refused After keeps the pair and its verdict.
    Offer("broken.csv", "not a capture\n");
    ImportFrameCapture(1);
    EXPECT_NE(ImportedFramesVerdict(), nullptr);
    // A new Before while the verdict of the next pair is under way ends it.
    Offer("a2.csv", capture_text::WanderingCapture(5000, 8.0, 6));
    ImportFrameCapture(1);
    EXPECT_TRUE(ContinueImportedFramesVerdict());
    Offer("b2.csv", capture_text::WanderingCapture(5000, 8.0, 5));
    ImportFrameCapture(0);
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
