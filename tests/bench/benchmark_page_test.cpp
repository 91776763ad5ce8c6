#include "bench/benchmark_page.h"

#include <string>
#include <vector>

#include "bench/frame_import.h"
#include "bench/imported_frames.h"
#include "core/canvas.h"
#include "core/palette.h"
#include "support/canvas_recording.h"
#include "support/capture_text.h"
#include "support/frame_reading.h"
#include "support/sim_test.h"
#include "ui/frame.h"

namespace {

using namespace canvas_recording;

const std::wstring kDash = L"\u2014";

// An eligible, idle PC showing the Benchmark tab.
class BenchmarkPageTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ShowIdleEligiblePage(PageBeforeAfter);
        appState.mainWindow = sim::MainWindowHandle();
    }

    static void Paint(int subPage) {
        appState.pageIndex = subPage;
        PaintFrame();
    }

    // The three cells of the row at y: Before, After, Difference.
    static std::vector<std::wstring> Cells(int y) {
        std::vector<std::wstring> cells;
        for (int x : {312, 500, 688}) {
            for (const sim::CanvasOp& op : Ops()) {
                if (op.kind == sim::CanvasOp::Text && op.x == x && op.y == y && op.width == 180 &&
                    op.height == 49) {
                    cells.push_back(op.text);
                }
            }
        }
        return cells;
    }

    static void Record(int slot, double cpuMean, int cpu = 30, int gpu = 30, int ram = 30) {
        appState.storedCaptures[slot] =
            UsageCapture{cpuMean * cpu, 40.0 * gpu, 50.0 * ram, cpu, gpu, ram, 30};
    }

    static void Frames(int slot, double averageFps, double onePercentLowFps, double percentile99Ms,
                       const char* application = "game.exe") {
        FrameCapture& capture = appState.frameCaptures[slot];
        capture = FrameCapture{averageFps, onePercentLowFps, percentile99Ms, 61.25, 6000, {}, 0.0};
        std::snprintf(capture.applicationName, sizeof capture.applicationName, "%s", application);
    }
};

// --- both sub-pages --------------------------------------------------------------

TEST_F(BenchmarkPageTest, BothTableSubPagesHaveTheHeadingsRevertAllTheNoteAndThreePages) {
    for (int subPage : {0, 1}) {
        Paint(subPage);
        EXPECT_EQ(appState.pageCount, 3);
        for (auto [x, heading] : {std::pair{312, L"Before"}, {500, L"After"}, {688, L"Difference"}}) {
            const sim::CanvasOp* op = TextAt(x, 196);
            ASSERT_NE(op, nullptr);
            EXPECT_EQ(op->text, heading);
            EXPECT_EQ(op->font, 0);
            EXPECT_EQ(op->colour, palette::SecondaryText);
        }
        EXPECT_EQ(TextOrNothing(478, 608), L"Results stay in memory until you close Quillmarsh.");
        // After Rescan and the six tabs: Revert all first, the page's buttons, the pager.
        const std::vector<int> ids = AreaIds();
        ASSERT_GE(ids.size(), 7u);
        const std::vector<int> pageIds(ids.begin() + 7, ids.end());
        EXPECT_EQ(pageIds, subPage == 0 ? std::vector<int>({cmd::RevertAll, cmd::RecordBefore, cmd::NextPage})
                                        : std::vector<int>({cmd::RevertAll, cmd::ImportBefore,
                                                            cmd::PreviousPage, cmd::NextPage}));
    }
}

TEST_F(BenchmarkPageTest, ARunningCaptureDisablesRevertAllOnBothSubPages) {
    appState.usageCaptureTarget = 0;
    appState.captureCountdown = 4;
    for (int subPage : {0, 1}) {
        Paint(subPage);
        const std::vector<int> ids = AreaIds();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd::RevertAll), 0) << subPage;
        ASSERT_NE(FindText(L"Revert all"), nullptr);
    }
}

TEST_F(BenchmarkPageTest, ComparisonRowsPaintTheirPanelLabelAndCells) {
    PaintComparisonRow(289, L"Label", 2.0, 3.5, L" ms");
    const std::vector<sim::CanvasOp> panels = FillsAt(32, 289, 856, 49);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].diameter, 12);
    EXPECT_EQ(panels[0].colour, palette::PanelFill);
    const sim::CanvasOp* label = TextAt(48, 289);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, L"Label");
    EXPECT_EQ(std::vector<int>({label->width, label->height, label->font}), std::vector<int>({260, 49, 2}));
    EXPECT_EQ(Cells(289), std::vector<std::wstring>({L"2.00 ms", L"3.50 ms", L"+1.50 ms"}));
    EXPECT_EQ(TextAt(312, 289)->colour, palette::PrimaryText);
    EXPECT_EQ(TextAt(500, 289)->colour, palette::PrimaryText);
    EXPECT_EQ(TextAt(688, 289)->colour, palette::Accent);
    EXPECT_EQ(TextAt(688, 289)->flags, 37u | kTextEndEllipsisNoPrefix);
}

struct RowCase {
    const char* name;
    double before;
    double after;
    const wchar_t* suffix;
    std::vector<std::wstring> cells;
};

class ComparisonRowTest : public BenchmarkPageTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ComparisonRowTest, FormatsTheCells) {
    const RowCase& c = GetParam();
    PaintComparisonRow(234, L"Row", c.before, c.after, c.suffix);
    EXPECT_EQ(Cells(234), c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ComparisonRowTest,
    ::testing::Values(RowCase{"PercentagePoints", 25.0, 20.5, L"%", {L"25.00%", L"20.50%", L"-4.50 pp"}},
                      RowCase{"PositivePoints", 20.5, 25.0, L"%", {L"20.50%", L"25.00%", L"+4.50 pp"}},
                      RowCase{"NoSuffix", 100.0, 97.5, L"", {L"100.00", L"97.50", L"-2.50"}},
                      RowCase{"Milliseconds", 16.0, 12.5, L" ms", {L"16.00 ms", L"12.50 ms", L"-3.50 ms"}},
                      RowCase{"ZeroIsData", 0.0, 0.0, L"%", {L"0.00%", L"0.00%", L"+0.00 pp"}},
                      RowCase{"NoBefore", -1.0, 20.5, L"%", {L"\u2014", L"20.50%", L"\u2014"}},
                      RowCase{"NoAfter", 25.0, -1.0, L" ms", {L"25.00 ms", L"\u2014", L"\u2014"}},
                      RowCase{"Neither", -1.0, -1.0, L"", {L"\u2014", L"\u2014", L"\u2014"}}),
    [](const ::testing::TestParamInfo<RowCase>& test) { return test.param.name; });

// --- usage sub-page ---------------------------------------------------------------

TEST_F(BenchmarkPageTest, NothingRecordedShowsNineDashesAndAsksForABaseline) {
    Paint(0);
    std::vector<std::wstring> cells;
    for (int y : {234, 289, 344}) {
        for (const std::wstring& cell : Cells(y)) {
            cells.push_back(cell);
        }
    }
    EXPECT_EQ(cells, std::vector<std::wstring>(9, kDash));
    EXPECT_EQ(TextOrNothing(48, 234), L"CPU usage");
    EXPECT_EQ(TextOrNothing(48, 289), L"Busiest 3D engine");
    EXPECT_EQ(TextOrNothing(48, 344), L"RAM in use");
    const sim::CanvasOp* status = TextAt(50, 424);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text, L"Record a baseline before changing settings");
    EXPECT_EQ(status->colour, palette::Accent);
    EXPECT_EQ(status->font, 2);
    EXPECT_EQ(
        TextOrNothing(50, 462),
        L"10 seconds to switch windows, then 30 one-second samples. Lower usage alone does not mean higher "
        L"FPS. Next opens the frame-time comparison.");
    EXPECT_EQ(TextAt(50, 462)->flags, 16u | kTextEndEllipsisNoPrefix);
    const std::vector<int> ids = AreaIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd::RecordBefore), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd::RecordAfter), 0);
    EXPECT_EQ(FillsAt(245, 608, 198, 46).at(0).colour, palette::DisabledFill);
    EXPECT_EQ(FillsAt(32, 414, 856, 112).at(0).colour, palette::SelectedFill);
}

TEST_F(BenchmarkPageTest, CpuMeansOfTwentyFiveAndTwentyPointFiveDifferByPercentagePoints) {
    Record(0, 25.0);
    Record(1, 20.5);
    Paint(0);
    EXPECT_EQ(Cells(234), std::vector<std::wstring>({L"25.00%", L"20.50%", L"-4.50 pp"}));
    EXPECT_EQ(Cells(289), std::vector<std::wstring>({L"40.00%", L"40.00%", L"+0.00 pp"}));
    EXPECT_EQ(TextOrNothing(50, 424), L"Comparison complete");
    EXPECT_EQ(TextOrNothing(50, 461), L"Before     CPU 30/30     GPU 30/30     RAM 30/30");
    EXPECT_EQ(TextOrNothing(50, 488), L"After     CPU 30/30     GPU 30/30     RAM 30/30");
    const std::vector<int> ids = AreaIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd::RecordAfter), 1);
    EXPECT_EQ(FillsAt(245, 608, 198, 46).at(0).colour, palette::Accent); // the filled look
}

struct UsageStatusCase {
    const char* name;
    int beforeGpu; // -1: Before not recorded
    int afterGpu;  // -1: After not recorded
    std::wstring status;
    std::wstring afterLine;
};

class UsageStatusTest : public BenchmarkPageTest, public ::testing::WithParamInterface<UsageStatusCase> {};

TEST_P(UsageStatusTest, TellsWhatToDoNext) {
    const UsageStatusCase& c = GetParam();
    if (c.beforeGpu >= 0) {
        Record(0, 25.0, 30, c.beforeGpu);
    }
    if (c.afterGpu >= 0) {
        Record(1, 22.0, 30, c.afterGpu);
    }
    Paint(0);
    EXPECT_EQ(TextOrNothing(50, 424), c.status);
    EXPECT_EQ(TextOrNothing(50, 488), c.afterLine);
}

const std::wstring kPartial = L"Partial capture    /    Missing readings may affect comparisons";

INSTANTIATE_TEST_SUITE_P(
    States, UsageStatusTest,
    ::testing::Values(
        UsageStatusCase{"BaselineReady", 30, -1,
                        L"Baseline ready    /    Make a change and repeat the same scene", kNothingDrawn},
        UsageStatusCase{"PartialBefore", 0, -1, kPartial, kNothingDrawn},
        UsageStatusCase{"PartialBeforeWinsOverCompleteAfter", 29, 30, kPartial,
                        L"After     CPU 30/30     GPU 30/30     RAM 30/30"},
        UsageStatusCase{"PartialAfter", 30, 0, kPartial, L"After     CPU 30/30     GPU 0/30     RAM 30/30"},
        UsageStatusCase{"Complete", 30, 30, L"Comparison complete",
                        L"After     CPU 30/30     GPU 30/30     RAM 30/30"}),
    [](const ::testing::TestParamInfo<UsageStatusCase>& test) { return test.param.name; });

TEST_F(BenchmarkPageTest, AMetricWithoutReadingsShowsADash) {
    Record(0, 25.0, 30, 0); // no GPU counter on this machine
    Record(1, 20.0, 30, 0);
    Paint(0);
    EXPECT_EQ(Cells(289), std::vector<std::wstring>({kDash, kDash, kDash}));
    EXPECT_EQ(TextOrNothing(50, 461), L"Before     CPU 30/30     GPU 0/30     RAM 30/30");
}

TEST_F(BenchmarkPageTest, DuringTheCountdownTheStatusCountsDownAndOnlyCancelIsOffered) {
    Record(0, 25.0);
    appState.usageCaptureTarget = 1;
    for (int countdown : {10, 1}) {
        appState.captureCountdown = countdown;
        Paint(0);
        EXPECT_EQ(TextOrNothing(50, 424),
                  L"Switch to the game    /    Starting in " + std::to_wstring(countdown) + L" s");
    }
    // The help text replaces the reading lines while a capture runs.
    EXPECT_EQ(TextOrNothing(50, 461), kNothingDrawn);
    ASSERT_NE(TextAt(50, 462), nullptr);
    const std::vector<int> ids = AreaIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd::CancelSample), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd::RecordBefore), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd::RecordAfter), 0);
    EXPECT_EQ(FindText(L"Record Before"), nullptr);
    EXPECT_EQ(FillsAt(32, 608, 210, 46).size(), 1u);
}

TEST_F(BenchmarkPageTest, AfterTheCountdownTheStatusCountsTheSamples) {
    for (auto [target, ticks, text] :
         {std::tuple{0, 0, L"Before    /    0 of 30 samples"}, {1, 29, L"After    /    29 of 30 samples"}}) {
        appState.usageCaptureTarget = target;
        appState.captureCountdown = 0;
        appState.captureAccumulator.sampleTicks = ticks;
        Paint(0);
        EXPECT_EQ(TextOrNothing(50, 424), text);
    }
}

// --- frame-time sub-page ------------------------------------------------------------

TEST_F(BenchmarkPageTest, FrameTimesWithNothingImportedShowDashesAndOnlyImportBefore) {
    Paint(1);
    EXPECT_EQ(Cells(234), std::vector<std::wstring>({kDash, kDash, kDash}));
    EXPECT_EQ(TextOrNothing(48, 234), L"Average FPS");
    EXPECT_EQ(TextOrNothing(48, 289), L"1% low FPS");
    EXPECT_EQ(TextOrNothing(48, 344), L"99th percentile frame");
    EXPECT_EQ(TextOrNothing(36, 402), kNothingDrawn);
    EXPECT_EQ(TextOrNothing(36, 468),
              L"Use a single game and swap chain. Higher FPS and lower frame times are better.");
    EXPECT_EQ(TextAt(36, 468)->colour, palette::SecondaryText);
    EXPECT_EQ(TextOrNothing(36, 500),
              L"1% low uses the mean duration of the slowest 1% of frames. New Before files clear After.");
    const std::vector<int> ids = AreaIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd::ImportBefore), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd::ImportAfter), 0);
    EXPECT_NE(FindText(L"Frame times"), nullptr); // the frame's title for this sub-page
}

// Right of "Revert all": which captures have generated frames, measured by the frames shown.
TEST_F(BenchmarkPageTest, ALineSaysWhichCapturesAreMeasuredByTheFramesShown) {
    struct Case {
        double before;
        double after;
        std::wstring line;
    };
    const Case cases[] = {
        {0.0, 0.0, kNothingDrawn},
        {2.0, 0.0, L"Generated frames in Before: measured by the frames shown, not the frames generated."},
        {0.0, 3.0, L"Generated frames in After: measured by the frames shown, not the frames generated."},
        {2.0, 4.0,
         L"Generated frames in Before and After: measured by the frames shown, not the frames generated."},
    };
    for (const Case& c : cases) {
        Frames(0, 100.0, 80.0, 16.0);
        Frames(1, 97.5, 79.0, 12.5);
        appState.frameCaptures[0].generatedMultiplier = c.before;
        appState.frameCaptures[1].generatedMultiplier = c.after;
        Paint(1);
        EXPECT_EQ(TextOrNothing(218, 552), c.line) << c.before << " " << c.after;
        Paint(0); // the usage sub-page has no such line
        EXPECT_EQ(TextOrNothing(218, 552), kNothingDrawn);
    }
}

TEST_F(BenchmarkPageTest, ACaptureOfOneIntervalReadsSingular) {
    Frames(0, 100.0, 80.0, 16.0);
    appState.frameCaptures[0].intervalCount = 1;
    appState.frameCaptures[0].durationSeconds = 0.016;
    Paint(1);
    EXPECT_EQ(TextOrNothing(36, 402), L"Before    /    1 interval    /    0.0 s    /    game.exe");
}

TEST_F(BenchmarkPageTest, FrameTimesShowTheFiguresAndTheCaptureLines) {
    Frames(0, 100.0, 80.0, 16.0);
    Frames(1, 97.5, 79.0, 12.5);
    appState.frameCaptures[1].intervalCount = 4321;
    appState.frameCaptures[1].durationSeconds = 44.96;
    Paint(1);
    EXPECT_EQ(Cells(234), std::vector<std::wstring>({L"100.00", L"97.50", L"-2.50"}));
    EXPECT_EQ(Cells(289), std::vector<std::wstring>({L"80.00", L"79.00", L"-1.00"}));
    EXPECT_EQ(Cells(344), std::vector<std::wstring>({L"16.00 ms", L"12.50 ms", L"-3.50 ms"}));
    EXPECT_EQ(TextOrNothing(36, 402), L"Before    /    6000 intervals    /    61.2 s    /    game.exe");
    EXPECT_EQ(TextOrNothing(36, 431), L"After    /    4321 intervals    /    45.0 s    /    game.exe");
    const std::vector<int> ids = AreaIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), cmd::ImportAfter), 1);
}

// The verdict, not a fixed threshold: a drop of over 3% inside the noise of short,
// unsteady captures is within noise; a steady 2.5% loss is worse.
struct FrameVerdictCase {
    const char* name;
    int frames;
    double wander;
    double afterScale;
    unsigned afterSeed;
    const wchar_t* averageCell; // the Difference's first line, the change and its word
    const wchar_t* status;
    uint32_t statusColour;
};

class FrameVerdictTest : public BenchmarkPageTest, public ::testing::WithParamInterface<FrameVerdictCase> {
  protected:
    void Import(int slot, const std::wstring& path, const std::string& bytes) {
        machine().fileSystem.files[path] = sim::File{bytes};
        machine().fileSystem.openFileChoices.push_back(path);
        ImportAndRead(slot);
    }
};

TEST_P(FrameVerdictTest, EachRowSaysItsVerdictAndTheStatusWhatToDo) {
    const FrameVerdictCase& c = GetParam();
    Import(0, L"C:\\b.csv", capture_text::WanderingCapture(c.frames, 8.0, 1, c.wander));
    Import(1, L"C:\\a.csv",
           capture_text::WanderingCapture(c.frames, 8.0, c.afterSeed, c.wander, c.afterScale));
    Paint(1);
    EXPECT_EQ(TextOrNothing(36, 468),
              L"Working out whether the difference is beyond the run-to-run noise\u2026");
    while (ContinueImportedFramesVerdict()) {
    }
    Paint(1);
    const CaptureComparison* verdict = ImportedFramesVerdict();
    ASSERT_NE(verdict, nullptr);
    const sim::CanvasOp* change = TextAt(688, 236);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->text, c.averageCell);
    EXPECT_EQ(change->colour, VerdictColour(verdict->averageFps.verdict));
    const JudgedCell cell = FormatJudgedCell(verdict->averageFps, L"");
    EXPECT_EQ(TextOrNothing(688, 261), cell.interval);
    const sim::CanvasOp* status = TextAt(36, 468);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text, c.status);
    EXPECT_EQ(status->colour, c.statusColour);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, FrameVerdictTest,
    ::testing::Values(
        FrameVerdictCase{
            "OverThreePercentDownInsideTheNoise", 2000, 3.0, 1.031, 2, L"-4.34 within noise",
            L"Within noise: no difference shown. Repeat the same scene to confirm before deciding.",
            palette::SecondaryText},
        FrameVerdictCase{"SteadyTwoAndAHalfPercentLoss", 30000, 0.4, 1.025, 1, L"-2.83 worse",
                         L"Worse after the change. To undo it, open Restore settings, or use Revert all.",
                         palette::Warning},
        FrameVerdictCase{"SteadyGain", 30000, 0.4, 0.95, 1, L"+6.10 better",
                         L"Better after the change, beyond the run-to-run noise.", palette::RamAccent}),
    [](const ::testing::TestParamInfo<FrameVerdictCase>& test) { return test.param.name; });

TEST_F(BenchmarkPageTest, ARejectedImportIsShownInAmberBeforeAnyWarning) {
    appState.frameImportRejected = true;
    Paint(1);
    EXPECT_EQ(TextOrNothing(36, 468), L"Import rejected. No capture loaded.");
    EXPECT_EQ(TextAt(36, 468)->colour, palette::Warning);

    Frames(0, 100.0, 80.0, 16.0);
    Frames(1, 50.0, 40.0, 16.0);
    Paint(1);
    EXPECT_EQ(TextOrNothing(36, 468), L"Import rejected. Showing previously accepted data.");
    EXPECT_EQ(TextAt(36, 468)->colour, palette::Warning);
}

TEST_F(BenchmarkPageTest, TheApplicationNameIsDecodedAndCutAtNinetyCharacters) {
    Frames(0, 100.0, 80.0, 16.0, "Caf\xC3\xA9 \xF0\x9F\x8E\xAE.exe");
    Frames(1, 100.0, 80.0, 16.0, "bad\xFF\xC3name");
    Paint(1);
    // As UTF-16 units on both builds: the game controller is a surrogate pair.
    EXPECT_EQ(TextOrNothing(36, 402),
              L"Before    /    6000 intervals    /    61.2 s    /    Caf\u00e9 \xD83C\xDFAE.exe");
    EXPECT_EQ(TextOrNothing(36, 431),
              L"After    /    6000 intervals    /    61.2 s    /    bad\uFFFD\uFFFDname");

    Frames(0, 100.0, 80.0, 16.0, std::string(120, 'n').c_str());
    Paint(1);
    EXPECT_EQ(TextOrNothing(36, 402),
              L"Before    /    6000 intervals    /    61.2 s    /    " + std::wstring(90, L'n'));

    // Units 90 and 91 would be a pair: the whole character goes.
    Frames(0, 100.0, 80.0, 16.0, (std::string(89, 'n') + "\xF0\x9F\x8E\xAE").c_str());
    Paint(1);
    EXPECT_EQ(TextOrNothing(36, 402),
              L"Before    /    6000 intervals    /    61.2 s    /    " + std::wstring(89, L'n'));
}

// Figures no capture should give still end where their cells and lines end.
TEST_F(BenchmarkPageTest, HugeFiguresAreCutAtTheirCellsAndTheLongestNameAtItsLine) {
    Frames(0, 1e300, 1e300, 1e300, std::string(255, 'n').c_str());
    appState.frameCaptures[0].durationSeconds = 1e300;
    appState.frameCaptures[0].intervalCount = 2147483647;
    Frames(1, 1e300, 0.0, 2.0);
    Paint(1);
    for (int y : {234, 289, 344}) {
        const std::vector<std::wstring> cells = Cells(y);
        ASSERT_EQ(cells.size(), 3u) << y;
        EXPECT_EQ(cells[0].size(), kComparisonCellUnits - 1) << y;
        EXPECT_EQ(cells[0].substr(0, 16), L"1000000000000000") << y;
    }
    const std::wstring line = TextOrNothing(36, 402);
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(line.substr(0, 60), L"Before    /    2147483647 intervals    /    1000000000000000");
}

// --- commands ---------------------------------------------------------------------

TEST_F(BenchmarkPageTest, CommandsImportRecordAndCancelOnlyARunningCapture) {
    EXPECT_TRUE(HandleBenchmarkCommand(cmd::ImportBefore));
    EXPECT_TRUE(HandleBenchmarkCommand(cmd::ImportAfter));
    EXPECT_EQ(machine().fileSystem.openFileDialogs.size(), 2u);
    EXPECT_FALSE(HandleBenchmarkCommand(cmd::CancelSample));

    EXPECT_TRUE(HandleBenchmarkCommand(cmd::RecordBefore));
    EXPECT_EQ(appState.usageCaptureTarget, 0);
    EXPECT_EQ(appState.captureCountdown, 10);
    EXPECT_TRUE(HandleBenchmarkCommand(cmd::CancelSample));
    EXPECT_EQ(appState.usageCaptureTarget, -1);
    EXPECT_TRUE(HandleBenchmarkCommand(cmd::RecordAfter));
    EXPECT_EQ(appState.usageCaptureTarget, 1);
    EXPECT_FALSE(HandleBenchmarkCommand(cmd::TaskManager));
}

TEST_F(BenchmarkPageTest, AnImportedBeforeShowsOnTheFrameTimePage) {
    std::string bytes = "Application,MsBetweenPresents\n";
    for (int i = 0; i < 100; ++i) {
        bytes += "\"Big, \"\"Bad\"\" Game.exe\",10\n";
    }
    machine().fileSystem.files[L"C:\\caps\\before.csv"] = sim::File{bytes};
    machine().fileSystem.openFileChoices.push_back(L"C:\\caps\\before.csv");
    ASSERT_TRUE(HandleBenchmarkCommand(cmd::ImportBefore));
    // While the file is read the window answers: it says so and takes no other import.
    Paint(1);
    EXPECT_EQ(TextOrNothing(36, 468), L"Reading 1 capture\u2026");
    const std::vector<int> whileReading = AreaIds();
    EXPECT_EQ(std::count(whileReading.begin(), whileReading.end(), cmd::ImportBefore), 0);
    ImportFrameCapture(0);
    EXPECT_EQ(machine().fileSystem.openFileDialogs.size(), 1u);

    // The player looks at another page meanwhile; the capture is there on return.
    appState.pageId = PageSystemOverview;
    Paint(0);
    FinishFrameReading();
    appState.pageId = PageBeforeAfter;
    Paint(1);
    EXPECT_EQ(Cells(234), std::vector<std::wstring>({L"100.00", kDash, kDash}));
    EXPECT_EQ(TextOrNothing(36, 402),
              L"Before    /    100 intervals    /    1.0 s    /    Big, \"Bad\" Game.exe");
}

} // namespace
