#include "ui/frame.h"

#include <cwchar>

#include "catalogue/power_schemes.h"
#include "core/canvas.h"
#include "core/format.h"
#include "core/palette.h"
#include "core/version.h"
#include "support/canvas_recording.h"
#include "support/sim_test.h"
#include "ui/frame_layout.h"

namespace {

using namespace canvas_recording;

// An eligible PC, idle, on the System overview.
class FrameTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ShowIdleEligiblePage(PageSystemOverview);
    }
    static void Paint() { PaintFrame(); }
};

// The header every frame starts with: background, band, logo, name and badge.
const std::vector<std::wstring> kHeaderTexts = {L"Quillmarsh", L"v" QUILLMARSH_VERSION};

class BusyScreenTest
    : public FrameTest,
      public ::testing::WithParamInterface<std::tuple<BusyPhase, const wchar_t*, const wchar_t*>> {};

TEST_P(BusyScreenTest, ShowsOnlyTheHeaderAndTheTwoBusyLinesAndNothingIsClickable) {
    const auto [phase, title, subtitle] = GetParam();
    appState.busyPhase = phase;
    // Nothing of the rest of the state may show through.
    appState.gaming.deadlineTick = 5;
    appState.gaming.leftoverPending = true;
    appState.usageCaptureTarget = 0;
    appState.scan.eligible = 0;
    appState.focusId = 10;
    appState.frame.hitAreaCount = 3;
    Paint();

    EXPECT_EQ(Texts(), std::vector<std::wstring>({L"Quillmarsh", L"v" QUILLMARSH_VERSION, title, subtitle}));
    EXPECT_EQ(appState.frame.hitAreaCount, 0);
    // Background, header band, the five logo shapes and the badge.
    int fills = 0;
    for (const sim::CanvasOp& op : Ops()) {
        fills += op.kind == sim::CanvasOp::Fill;
    }
    EXPECT_EQ(fills, 8);
    const sim::CanvasOp* titleOp = FindText(title);
    ASSERT_NE(titleOp, nullptr);
    EXPECT_EQ(std::vector<int>({titleOp->x, titleOp->y, titleOp->width, titleOp->height, titleOp->font}),
              std::vector<int>({40, 240, 840, 60, 4}));
    const sim::CanvasOp* subtitleOp = FindText(subtitle);
    ASSERT_NE(subtitleOp, nullptr);
    EXPECT_EQ(std::vector<int>({subtitleOp->x, subtitleOp->y, subtitleOp->width, subtitleOp->height}),
              std::vector<int>({24, 308, 872, 36}));
    EXPECT_EQ(subtitleOp->colour, palette::SecondaryText);
}

const wchar_t kChecking[] = L"Checking Windows, hardware, power and apps. No settings are changing.";
const wchar_t kKeepOpen[] = L"Keep Quillmarsh open until the results appear.";

INSTANTIATE_TEST_SUITE_P(
    Phases, BusyScreenTest,
    ::testing::Values(std::make_tuple(Scanning, L"Reading your rig...", kChecking),
                      std::make_tuple(Applying, L"Applying and verifying...", kKeepOpen),
                      std::make_tuple(CheckingSelection, L"Checking selected settings...", kChecking),
                      std::make_tuple(CheckingRecords, L"Checking recovery records...", kChecking),
                      std::make_tuple(Restoring, L"Restoring and verifying...", kKeepOpen)));

TEST_F(FrameTest, TheHeaderIsTheBackgroundTheBandTheLogoTheNameAndTheBadge) {
    Paint();
    ASSERT_GE(Ops().size(), 10u);
    const std::vector<std::vector<int>> shapes = {
        {0, 0, 921, 667, 0}, {0, 0, 921, 65, 0}, {32, 15, 36, 36, 16}, {40, 23, 19, 5, 3},
        {40, 23, 5, 14, 3},  {42, 38, 18, 5, 3}, {55, 30, 5, 13, 3},
    };
    const uint32_t colours[] = {palette::WindowBackground, palette::HeaderBand,  palette::LogoTile,
                                palette::PrimaryText,      palette::PrimaryText, palette::LightAccent,
                                palette::LightAccent};
    for (size_t i = 0; i < shapes.size(); ++i) {
        const sim::CanvasOp& op = Ops()[i];
        EXPECT_EQ(std::vector<int>({op.x, op.y, op.width, op.height, op.diameter}), shapes[i]) << i;
        EXPECT_EQ(op.colour, colours[i]) << i;
    }
    const sim::CanvasOp* name = FindText(L"Quillmarsh");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->font, 3);
    EXPECT_EQ(FillsAt(201, 20, 70, 25).at(0).colour, palette::BadgeFill);
    EXPECT_EQ(FindText(L"v" QUILLMARSH_VERSION)->colour, palette::LightAccent);
}

class LockedScreenTest : public FrameTest, public ::testing::WithParamInterface<ViewMode> {};

TEST_P(LockedScreenTest, ShowsItsTextsWithTryAgainFilledAndRevertAllOutlined) {
    appState.scan.eligible = 0;
    FormatText(appState.scan.lockedReason,
               L"This PC runs Windows 10 (build 19045); Quillmarsh needs Windows 11.");
    appState.viewMode = GetParam();
    Paint();

    // The subtitle names the requirement the scan found unmet.
    EXPECT_EQ(Texts(), std::vector<std::wstring>(
                           {L"Quillmarsh", L"v" QUILLMARSH_VERSION, L"Changes are locked",
                            L"This PC runs Windows 10 (build 19045); Quillmarsh needs Windows 11.",
                            L"Try again", L"Revert all"}));
    ASSERT_EQ(FillsAt(frame_layout::kTryAgainButton).size(), 1u);
    EXPECT_EQ(FillsAt(frame_layout::kTryAgainButton)[0].colour, palette::Accent);
    EXPECT_EQ(FindText(L"Try again")->colour, palette::PanelFill);
    EXPECT_EQ(PlaceOf(*FindText(L"Try again")), PlaceOf(frame_layout::kTryAgainButton));
    ASSERT_EQ(FillsAt(frame_layout::kLockedRevertAllButton).size(), 1u);
    EXPECT_EQ(FillsAt(frame_layout::kLockedRevertAllButton)[0].colour, palette::Border);
    EXPECT_EQ(FindText(L"Revert all")->colour, palette::PrimaryText);
    EXPECT_EQ(PlaceOf(*FindText(L"Revert all")), PlaceOf(frame_layout::kLockedRevertAllButton));
    EXPECT_EQ(AreaIds(), std::vector<int>({10, 80}));
    const HitArea& tryAgain = appState.frame.hitAreas[0];
    EXPECT_EQ(std::vector<int>({tryAgain.box.x, tryAgain.box.y, tryAgain.box.Right() - tryAgain.box.x,
                                tryAgain.box.Bottom() - tryAgain.box.y}),
              PlaceOf(frame_layout::kTryAgainButton));
    EXPECT_TRUE(FillsAt(0, 114, 921, 1).empty()); // no divider, tabs or chip
}

INSTANTIATE_TEST_SUITE_P(Views, LockedScreenTest, ::testing::Values(Pages, Review));

TEST_F(FrameTest, TheRecoveryHintStillShowsOnTheLockedScreen) {
    appState.scan.eligible = 0;
    appState.gaming.persistFailed = true;
    Paint();
    const sim::CanvasOp* hint = FindText(L"Check Gaming Mode recovery");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(std::vector<int>({hint->x, hint->y, hint->width, hint->height, hint->font}),
              std::vector<int>({277, 13, 278, 40, 0}));
    EXPECT_NE(FindText(L"Changes are locked"), nullptr);
}

TEST_F(FrameTest, TheChangeReportIsShownAlsoWhenTheRescanMadeThePcIneligible) {
    appState.scan.eligible = 0;
    appState.viewMode = ChangeReport;
    Paint();
    EXPECT_EQ(FindText(L"Changes are locked"), nullptr);
    EXPECT_NE(FindText(L"Change report"), nullptr);
    EXPECT_NE(FindText(L"03    /    RESULTS"), nullptr);
}

TEST_F(FrameTest, TheRecoveryViewsGetOnlyTheHeaderFromTheFrame) {
    for (ViewMode view : {RecoveryReview, RecoveryReport}) {
        appState.viewMode = view;
        Paint();
        // The header's texts first; the rest is the recovery pages' own.
        const std::vector<std::wstring> texts = Texts();
        ASSERT_GE(texts.size(), kHeaderTexts.size());
        EXPECT_EQ(
            std::vector<std::wstring>(texts.begin(), texts.begin() + static_cast<long>(kHeaderTexts.size())),
            kHeaderTexts);
        EXPECT_TRUE(FillsAt(0, 114, 921, 1).empty());
        EXPECT_EQ(TextAt(32, 118), nullptr); // the page title
        EXPECT_EQ(FindText(L"Previous"), nullptr);
    }
}

TEST_F(FrameTest, TheStatusChipNamesTheProcessorKindAndThePlanOrResults) {
    appState.scan.cpuKind = CpuKind::AmdX3d;
    std::wcscpy(appState.scan.activeScheme, kBalancedScheme);
    Paint();
    const sim::CanvasOp* chip = FindText(L"AMD X3D    /    Balanced");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(std::vector<int>({chip->x, chip->y, chip->width, chip->height, chip->font}),
              std::vector<int>({559, 15, 219, 36, 0}));
    EXPECT_EQ(FillsAt(559, 15, 219, 36).at(0).colour, palette::BadgeFill);

    appState.viewMode = ChangeReport;
    Paint();
    EXPECT_NE(FindText(L"AMD X3D    /    Results"), nullptr);

    appState.viewMode = Pages;
    appState.scan.cpuKind = CpuKind::Intel;
    appState.scan.activeScheme[0] = L'\0';
    Paint();
    EXPECT_NE(FindText(L"Intel    /    Unavailable"), nullptr);
}

TEST_F(FrameTest, TheCurrentTabIsAnAccentPillAndAHoveredTabADarkBluePill) {
    appState.pageId = PageGamingSetup;  // "Performance", position 1
    appState.hoverId = PageBeforeAfter; // "Benchmark", position 4
    Paint();

    ASSERT_EQ(FillsAt(frame_layout::TabPill(1)).size(), 1u);
    EXPECT_EQ(FillsAt(frame_layout::TabPill(1))[0].colour, palette::Accent);
    EXPECT_EQ(FillsAt(frame_layout::TabPill(1))[0].diameter, 13);
    EXPECT_EQ(FindText(L"Performance")->colour, palette::PanelFill);
    ASSERT_EQ(FillsAt(frame_layout::TabPill(4)).size(), 1u);
    EXPECT_EQ(FillsAt(frame_layout::TabPill(4))[0].colour, palette::SelectedFill);
    EXPECT_EQ(FindText(L"Benchmark")->colour, palette::Accent);
    for (const wchar_t* plain : {L"Overview", L"Apps", L"Gaming Mode", L"Recovery"}) {
        EXPECT_EQ(FindText(plain)->colour, palette::SecondaryText) << plain;
    }
    // Only the two pills are drawn in the tab row.
    int pills = 0;
    for (const sim::CanvasOp& op : Ops()) {
        pills += op.kind == sim::CanvasOp::Fill && op.y == 71 && op.height == 36;
    }
    EXPECT_EQ(pills, 2);
    const sim::CanvasOp* apps = FindText(L"Apps");
    EXPECT_EQ(PlaceOf(*apps), PlaceOf(frame_layout::TabLabel(2)));
    EXPECT_EQ(apps->font, kFontButton);
}

TEST_F(FrameTest, TheHeaderAreasComeFirstAndTheTabsInTabOrder) {
    Paint();
    EXPECT_EQ(AreaIds(), std::vector<int>({10, 2, 0, 1, 4, 5, 3, 14, 71, 12}));
    // Rescan, then the six tabs side by side.
    for (int i = 0; i <= frame_layout::kTabCount; ++i) {
        const HitArea& area = appState.frame.hitAreas[i];
        const os::CanvasBox want = i == 0 ? frame_layout::kRescanButton : frame_layout::TabArea(i - 1);
        EXPECT_EQ(std::vector<int>({area.box.x, area.box.y, area.box.Right() - area.box.x,
                                    area.box.Bottom() - area.box.y}),
                  PlaceOf(want))
            << i;
    }
    EXPECT_EQ(appState.frame.hitAreas[6].box.Right(), 888); // the last tab ends at the right margin
}

TEST_F(FrameTest, ThePagerShowsThePositionAndDisablesTheButtonAtEachEnd) {
    Paint(); // the overview has four sub-pages
    EXPECT_EQ(appState.pageCount, 4);
    EXPECT_NE(FindText(L"1 / 4"), nullptr);
    EXPECT_EQ(FillsAt(frame_layout::kPreviousButton).at(0).colour, palette::DisabledFill);
    EXPECT_EQ(FillsAt(frame_layout::kNextButton).at(0).colour, palette::Border);

    appState.pageIndex = 3;
    Paint();
    const sim::CanvasOp* position = FindText(L"4 / 4");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(PlaceOf(*position), PlaceOf(frame_layout::kPageNumber));
    EXPECT_EQ(FillsAt(frame_layout::kPreviousButton).at(0).colour, palette::Border);
    EXPECT_EQ(FillsAt(frame_layout::kNextButton).at(0).colour, palette::DisabledFill);
    EXPECT_EQ(AreaIds().back(), 11);
}

TEST_F(FrameTest, APageWithOneSubPageHasNoPager) {
    appState.pageId = PageGamingSetup;
    Paint();
    EXPECT_EQ(FindText(L"Previous"), nullptr);
    EXPECT_EQ(FindText(L"Next"), nullptr);
}

TEST_F(FrameTest, BothAreasOfTheFocusedIdShowTheFocusRing) {
    appState.gaming.deadlineTick = 1000;
    appState.focusId = PageGamingSession;
    Paint();
    // The session button (319, 16, 235, 36) and the Gaming Mode tab; the ring's top
    // edge runs two units inside each.
    const os::CanvasBox tab = frame_layout::TabArea(3);
    EXPECT_EQ(FillsAt(321, 18, 231, 1).at(0).colour, palette::FocusRing);
    EXPECT_EQ(FillsAt(tab.x + 2, tab.y + 2, tab.width - 4, 1).at(0).colour, palette::FocusRing);
    EXPECT_EQ(CountFillsOfColour(palette::FocusRing), 8);
}

TEST_F(FrameTest, TheSessionButtonOpensGamingModeInPagesAndIsDisabledElsewhere) {
    appState.gaming.deadlineTick = 1000;
    Paint();
    EXPECT_NE(FindText(L"Gaming session active"), nullptr);
    EXPECT_EQ(AreaIds().front(), 4);

    for (ViewMode view : {Review, ChangeReport}) {
        appState.viewMode = view;
        Paint();
        EXPECT_EQ(FillsAt(319, 16, 235, 36).at(0).colour, palette::DisabledFill);
        EXPECT_EQ(FindText(L"Rescan"), nullptr);
    }
}

TEST_F(FrameTest, APendingRecoveryRecordReplacesTheActivityBadge) {
    appState.gaming.deadlineTick = 1000;
    appState.gaming.leftoverPending = true;
    Paint();
    EXPECT_NE(FindText(L"Check Gaming Mode recovery"), nullptr);
    EXPECT_EQ(FindText(L"Gaming session active"), nullptr);
}

TEST_F(FrameTest, DuringACaptureTheHeaderSaysBenchmarkRunningAndRescanIsDisabled) {
    appState.usageCaptureTarget = 1;
    Paint();
    const sim::CanvasOp* badge = FindText(L"Benchmark running");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(std::vector<int>({badge->x, badge->y, badge->width, badge->height}),
              std::vector<int>({314, 16, 245, 36}));
    EXPECT_EQ(FillsAt(frame_layout::kRescanButton).at(0).colour, palette::DisabledFill);
    EXPECT_EQ(AreaIds().front(), 2); // the first tab: "Rescan" is not clickable
}

TEST_F(FrameTest, ReviewAndReportShowTheirStepHeadingInsteadOfTabs) {
    appState.viewMode = Review;
    Paint();
    const sim::CanvasOp* heading = FindText(L"02    /    REVIEW SELECTION");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->colour, palette::Accent);
    EXPECT_EQ(std::vector<int>({heading->x, heading->y, heading->width, heading->height}),
              std::vector<int>({32, 70, 780, 34}));
    EXPECT_EQ(FindText(L"Overview"), nullptr);
    EXPECT_TRUE(FillsAt(0, 65, 921, 49).empty());
}

TEST_F(FrameTest, BothDividersAreDrawnAsOneUnitLines) {
    for (PageId page : {PageSystemOverview, PageGamingSession, PageBeforeAfter}) {
        appState.pageId = page;
        Paint();
        ASSERT_EQ(FillsAt(0, 114, 921, 1).size(), 1u);
        EXPECT_EQ(FillsAt(0, 114, 921, 1)[0].colour, palette::Border);
        EXPECT_EQ(FillsAt(0, 114, 921, 1)[0].diameter, 0);
        ASSERT_EQ(FillsAt(32, 598, 856, 1).size(), 1u);
        EXPECT_EQ(FillsAt(32, 598, 856, 1)[0].colour, palette::Border);
    }
}

TEST_F(FrameTest, APaintThatCannotBeginLeavesNothingClickable) {
    Paint();
    ASSERT_GT(appState.frame.hitAreaCount, 0);
    ASSERT_EQ(appState.pageCount, 4); // the overview's pager
    machine().Fail(sim::Call::BeginPaint, os::kErrorInvalidHandle);
    Paint();
    EXPECT_EQ(appState.frame.hitAreaCount, 0);
    EXPECT_EQ(appState.pageCount, 1);
}

struct TitleCase {
    ViewMode view;
    PageId page;
    int pageIndex;
    int readyCount;
    bool appsSelected;
    const wchar_t* title;
    const wchar_t* subtitle;
};

class TitleTest : public FrameTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, TitleAndSubtitleFollowTheViewAndPage) {
    const TitleCase& c = GetParam();
    appState.viewMode = c.view;
    appState.pageId = c.page;
    appState.pageIndex = c.pageIndex;
    appState.readyCount = c.readyCount;
    appState.appsSelected = c.appsSelected;
    Paint();
    const sim::CanvasOp* title = FindText(c.title);
    ASSERT_NE(title, nullptr) << static_cast<int>(c.view) << "/" << static_cast<int>(c.page);
    EXPECT_EQ(std::vector<int>({title->x, title->y, title->width, title->height, title->font}),
              std::vector<int>({32, 118, 720, 43, 4}));
    const sim::CanvasOp* subtitle = FindText(c.subtitle);
    ASSERT_NE(subtitle, nullptr) << static_cast<int>(c.view) << "/" << static_cast<int>(c.page);
    EXPECT_EQ(std::vector<int>({subtitle->x, subtitle->y, subtitle->width, subtitle->height, subtitle->font}),
              std::vector<int>({32, 158, 856, 32, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Views, TitleTest,
    ::testing::Values(
        TitleCase{ChangeReport, PageGamingSetup, 0, 1, false, L"Change report",
                  L"Already set and Skipped items received no changes. Rescan any item marked Check before "
                  L"retrying."},
        TitleCase{
            Review, PageGamingSetup, 0, 0, true, L"No changes to apply",
            L"Everything selected already matches or was skipped for safety. No settings will be written."},
        TitleCase{Review, PageRemoveApps, 0, 2, true, L"Review your changes",
                  L"Uninstalling can erase local data. Store reinstalls depend on availability and cannot "
                  L"restore unsynced data."},
        TitleCase{Review, PageGamingSetup, 0, 1, false, L"Review your changes",
                  L"Review each change below. Recovery can undo settings while they remain in the applied "
                  L"state."},
        TitleCase{Pages, PageGamingSetup, 0, 0, false, L"Gaming setup",
                  L"Only available changes are selectable. Desktop animation options affect Windows, not "
                  L"in-game FPS."},
        TitleCase{
            Pages, PageRemoveApps, 0, 0, false, L"Remove unused apps",
            L"Only installed optional apps for your account are shown. Removing them can free space. FPS "
            L"gains are unlikely."},
        TitleCase{Pages, PageSystemOverview, 0, 0, false, L"System overview",
                  L"Live usage and your latest hardware scan. Select Next for the full specifications."},
        TitleCase{Pages, PageSystemOverview, 1, 0, false, L"Hardware details",
                  L"Last hardware scan. Next opens gaming checks."},
        TitleCase{Pages, PageSystemOverview, 2, 0, false, L"Gaming checks",
                  L"These shortcuts open Windows Settings. Choose changes there."},
        TitleCase{
            Pages, PageSystemOverview, 3, 0, false, L"Performance checks",
            L"Last scan. These checks are read-only. Rescan to update the list and check power limits."},
        TitleCase{Pages, PageSystemOverview, 4, 0, false, L"Performance checks",
                  L"Live usage and your latest hardware scan. Select Next for the full specifications."},
        TitleCase{Pages, PageRestoreSettings, 0, 0, false, L"Restore settings",
                  L"Choose individual settings or use Revert all to include Gaming Mode and recorded app "
                  L"removals."},
        TitleCase{Pages, PageGamingSession, 0, 0, false, L"Gaming session",
                  L"Temporarily lower browser CPU priority. Playback may stutter. No programmes are closed."},
        TitleCase{Pages, PageBeforeAfter, 0, 0, false, L"Before and after",
                  L"Compare the same game, resolution and scene. A dash means no data. Differences use "
                  L"percentage points."},
        TitleCase{Pages, PageBeforeAfter, 1, 0, false, L"Frame times",
                  L"Import PresentMon CSV files with MsBetweenPresents or FrameTime in milliseconds."}));

} // namespace
