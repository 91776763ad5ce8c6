#include "gaming/gaming_page.h"

#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/format.h"
#include "core/palette.h"
#include "gaming/gaming_fixture.h"
#include "gaming/gaming_layout.h"
#include "gaming/gaming_session.h"
#include "os/dialogs.h"
#include "support/canvas_recording.h"
#include "support/sim_test.h"
#include "ui/dispatch.h"
#include "ui/frame.h"

namespace {

using namespace canvas_recording;
using gaming_layout::Box;

constexpr uint64_t kMinute = 60000;
// The header's areas end with the last tab, Recovery.
constexpr int kLastTabId = PageRestoreSettings;

const std::wstring kNoEligible = L"No eligible processes";
const std::wstring kListNote = L"Only the selected browsers are eligible. Recording tools stay untouched.";
const std::wstring kLinkNote =
    L"Window linking watches for a window to close. It does not read game memory or install an overlay.";
const std::wstring kRecoveryNote =
    L"Recovery skips processes that exited or no longer have the priority Quillmarsh applied.";

// An eligible, idle PC showing the Gaming Mode tab with no browser running.
class GamingPageTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ShowIdleEligiblePage(PageGamingSession);
        appState.mainWindow = sim::MainWindowHandle();
    }

    static void Paint() { PaintFrame(); }

    static void List(int kind, int32_t processes, uint64_t mib) {
        appState.eligibleBrowsers.processCount[kind] = processes;
        appState.eligibleBrowsers.workingSetMiB[kind] = mib;
        appState.eligibleBrowsers.count += processes;
    }

    // A session that runs until deadline and tracks count processes.
    static void RunSession(uint64_t deadline, int32_t count) {
        appState.gaming.deadlineTick = deadline;
        appState.gaming.trackedCount = count;
        for (int32_t i = 0; i < count; ++i) {
            appState.gaming.trackedRecords[i] = BrowserProcessRecord{100u + static_cast<uint32_t>(i), 0, 5};
        }
    }

    // Where the page's areas start: after the header's session button, Rescan and the tabs.
    static int FirstPageArea() {
        for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
            if (appState.frame.hitAreas[i].id == kLastTabId) {
                return i + 1;
            }
        }
        return appState.frame.hitAreaCount;
    }

    static std::vector<int> PageAreaIds() {
        const std::vector<int> ids = AreaIds();
        return std::vector<int>(ids.begin() + FirstPageArea(), ids.end());
    }

    // A label's size, font and the flags its painter passed (DrawLabel adds the
    // end-ellipsis and no-prefix flags to every label).
    static std::vector<int> Shape(const sim::CanvasOp* op) {
        return {op->width, op->height, op->font, static_cast<int>(op->flags & ~kTextEndEllipsisNoPrefix)};
    }

    static std::wstring TextIn(const Box& box) { return TextOrNothing(box.x, box.y); }

    static const sim::CanvasOp* TextOpIn(const Box& box) { return TextAt(box.x, box.y); }

    // The colour of the first fill of exactly this box: a button's face or outline.
    static uint32_t FillOf(const Box& box) {
        const std::vector<sim::CanvasOp> fills = FillsAt(box.x, box.y, box.width, box.height);
        return fills.empty() ? 0xFFFFFFFFu : fills.front().colour;
    }

    static std::wstring Headline() { return TextIn(gaming_layout::kHeadline); }
    static std::wstring MainButton() { return TextIn(gaming_layout::kMainButton); }
};

// --- browser list face -----------------------------------------------------------------

TEST_F(GamingPageTest, WithNoBrowserRunningNoRowIsClickableAndReviewSessionIsDisabled) {
    appState.gaming.selectedKinds[1] = 1; // a selection flag alone enables nothing
    Paint();
    const std::wstring names[] = {L"Chrome", L"Edge", L"Firefox", L"Brave"};
    for (int kind = 0; kind < kBrowserKindCount; ++kind) {
        const Box row = gaming_layout::BrowserRow(kind);
        EXPECT_EQ(FillOf(row), palette::PanelFill) << kind;
        EXPECT_EQ(TextIn(gaming_layout::BrowserName(kind)), names[kind]);
        EXPECT_EQ(TextIn(gaming_layout::BrowserDetail(kind)), kNoEligible);
        const sim::CanvasOp* state = TextOpIn(gaming_layout::BrowserState(kind));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->text, L"Unavailable");
        EXPECT_EQ(state->colour, palette::SecondaryText);
    }
    EXPECT_EQ(FillOf(gaming_layout::kReviewSessionButton), palette::DisabledFill);
    EXPECT_EQ(PageAreaIds(), std::vector<int>({54, 55, 56, 57}));
}

TEST_F(GamingPageTest, RowsAtTheirPlacesWithTheirFontsColoursAndFlags) {
    List(0, 3, 412);
    Paint();
    for (int kind = 0; kind < kBrowserKindCount; ++kind) {
        const std::vector<sim::CanvasOp> panel = FillsAt(gaming_layout::BrowserRow(kind));
        ASSERT_EQ(panel.size(), 1u) << kind;
        EXPECT_EQ(panel[0].diameter, 14);
        const sim::CanvasOp* name = TextOpIn(gaming_layout::BrowserName(kind));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(Shape(name), std::vector<int>({168, 36, 2, 36}));
        EXPECT_EQ(name->colour, palette::PrimaryText);
        const sim::CanvasOp* detail = TextOpIn(gaming_layout::BrowserDetail(kind));
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(Shape(detail), std::vector<int>({464, 36, 1, 36}));
        EXPECT_EQ(detail->colour, palette::SecondaryText);
        const sim::CanvasOp* state = TextOpIn(gaming_layout::BrowserState(kind));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(Shape(state), std::vector<int>({160, 40, 2, 37}));
    }
}

struct DetailCase {
    int32_t processes;
    uint64_t mib;
    const wchar_t* detail;
};

class RowDetailTest : public GamingPageTest, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(RowDetailTest, ShowsTheCountAndTheWorkingSetOnlyWhenThereIsOne) {
    const DetailCase c = GetParam();
    List(2, c.processes, c.mib);
    Paint();
    EXPECT_EQ(TextIn(gaming_layout::BrowserDetail(2)), c.detail);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowDetailTest,
    ::testing::Values(DetailCase{3, 412, L"3 eligible processes    /    412 MB working set"},
                      DetailCase{1, 1, L"1 eligible process    /    1 MB working set"},
                      DetailCase{2, 0, L"2 eligible processes"},
                      DetailCase{256, 18446744073709551615ull,
                                 L"256 eligible processes    /    18446744073709551615 MB "
                                 L"working set"},
                      DetailCase{0, 0, L"No eligible processes"}));

struct RowStateCase {
    const char* name;
    int32_t processes;
    bool selected;
    int hoverId;
    uint32_t fill;
    const wchar_t* state;
    uint32_t stateColour;
    bool clickable;
};

class RowStateTest : public GamingPageTest, public ::testing::WithParamInterface<RowStateCase> {};

TEST_P(RowStateTest, FillStateAndHitAreaFollowTheListAndTheSelection) {
    const RowStateCase c = GetParam();
    List(1, c.processes, 50);
    appState.gaming.selectedKinds[1] = c.selected ? 1 : 0;
    appState.hoverId = c.hoverId;
    Paint();
    const Box row = gaming_layout::BrowserRow(1);
    EXPECT_EQ(FillOf(row), c.fill);
    const sim::CanvasOp* state = TextOpIn(gaming_layout::BrowserState(1));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text, c.state);
    EXPECT_EQ(state->colour, c.stateColour);
    const std::vector<int> ids = PageAreaIds();
    const bool registered = !ids.empty() && ids.front() == 51;
    EXPECT_EQ(registered, c.clickable);
    if (c.clickable) {
        const HitArea& area = appState.frame.hitAreas[FirstPageArea()];
        EXPECT_EQ(std::vector<int>({area.box.x, area.box.y, area.box.Right(), area.box.Bottom()}),
                  std::vector<int>({32, 269, 888, 329}));
    }
    // Review session is enabled exactly by a selected kind with processes.
    EXPECT_EQ(FillOf(gaming_layout::kReviewSessionButton),
              c.selected && c.processes > 0 ? palette::Accent : palette::DisabledFill);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowStateTest,
    ::testing::Values(
        RowStateCase{"ListedUnselected", 2, false, -1, palette::PanelFill, L"Select", palette::Accent, true},
        RowStateCase{"ListedSelected", 2, true, -1, palette::SelectedFill, L"Selected", palette::Accent,
                     true},
        RowStateCase{"ListedHovered", 2, false, 51, palette::Border, L"Select", palette::Accent, true},
        RowStateCase{"SelectedWinsOverHover", 2, true, 51, palette::SelectedFill, L"Selected",
                     palette::Accent, true},
        RowStateCase{"HoverOfAnotherRow", 2, false, 50, palette::PanelFill, L"Select", palette::Accent, true},
        RowStateCase{"SelectedButGone", 0, true, -1, palette::PanelFill, L"Unavailable",
                     palette::SecondaryText, false}),
    [](const ::testing::TestParamInfo<RowStateCase>& test) { return std::string(test.param.name); });

TEST_F(GamingPageTest, TheControlsUnderTheRowsInPaintOrder) {
    List(0, 2, 10);
    List(3, 1, 0);
    appState.gaming.selectedKinds[3] = 1;
    appState.gaming.durationMinutes = 120;
    Paint();
    EXPECT_EQ(PageAreaIds(), std::vector<int>({50, 53, 54, 55, 56, 57, 60}));
    const sim::CanvasOp* runFor = TextOpIn(gaming_layout::kRunForLabel);
    ASSERT_NE(runFor, nullptr);
    EXPECT_EQ(runFor->text, L"Run for");
    EXPECT_EQ(Shape(runFor), std::vector<int>({120, 40, 2, 36}));
    EXPECT_EQ(runFor->colour, palette::SecondaryText);
    const std::wstring labels[] = {L"30 min", L"60 min", L"120 min"};
    for (int index = 0; index < gaming_layout::kDurationCount; ++index) {
        const Box button = gaming_layout::DurationButton(index);
        EXPECT_EQ(std::vector<int>({button.x, button.y, button.width, button.height}),
                  std::vector<int>({150 + 115 * index, 480, 106, 40}));
        EXPECT_EQ(TextIn(button), labels[index]);
        // Only the chosen duration has the filled look; the others an outline.
        EXPECT_EQ(FillOf(button), index == 2 ? palette::Accent : palette::Border) << index;
    }
    EXPECT_EQ(TextIn(gaming_layout::kRefreshButton), L"Refresh processes");
    EXPECT_EQ(FillOf(gaming_layout::kRefreshButton), palette::Border);
    const sim::CanvasOp* status = TextOpIn(gaming_layout::kListStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text, L"Only tick browsers you can leave in the background.");
    EXPECT_EQ(Shape(status), std::vector<int>({850, 42, 1, 36}));
    const sim::CanvasOp* note = TextOpIn(gaming_layout::kListNote);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, kListNote);
    EXPECT_EQ(note->colour, palette::PrimaryText);
    EXPECT_EQ(TextIn(gaming_layout::kReviewSessionButton), L"Review session");
    EXPECT_EQ(FillOf(gaming_layout::kReviewSessionButton), palette::Accent);
    // No session panel on this face.
    EXPECT_EQ(FindText(kLinkNote), nullptr);
    EXPECT_TRUE(FillsAt(gaming_layout::kSessionPanel).empty());
}

// --- session panel face ----------------------------------------------------------------

struct FaceCase {
    const char* name;
    bool running;
    int32_t tracked;
    bool leftoverPending;
    bool persistFailed;
    const wchar_t* headline; // nullptr: the browser list
    const wchar_t* mainButton;
};

class FaceTest : public GamingPageTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceTest, TheSessionStateChoosesTheFaceTheHeadlineAndTheMainButton) {
    const FaceCase c = GetParam();
    machine().desktop.tickCount = 1000000;
    RunSession(c.running ? 1000000 + 30 * kMinute : 0, c.tracked);
    appState.gaming.leftoverPending = c.leftoverPending;
    appState.gaming.persistFailed = c.persistFailed;
    List(0, 2, 10);
    Paint();
    if (c.headline == nullptr) {
        EXPECT_NE(FindText(L"Review session"), nullptr);
        EXPECT_EQ(FindText(kLinkNote), nullptr);
        return;
    }
    EXPECT_EQ(FindText(L"Review session"), nullptr);
    EXPECT_EQ(FindText(L"Chrome"), nullptr);
    EXPECT_EQ(Headline(), c.headline);
    EXPECT_EQ(MainButton(), c.mainButton);
    EXPECT_EQ(FillOf(gaming_layout::kMainButton), palette::Accent);
    // The link button only while a session runs.
    EXPECT_EQ(PageAreaIds(), c.running ? std::vector<int>({61, 62}) : std::vector<int>({62}));
}

INSTANTIATE_TEST_SUITE_P(
    States, FaceTest,
    ::testing::Values(
        FaceCase{"Idle", false, 0, false, false, nullptr, nullptr},
        FaceCase{"Running", true, 2, false, false, L"30 min remaining    /    2 tracked processes",
                 L"End session and restore"},
        FaceCase{"RunningWithPersistFailed", true, 1, false, true,
                 L"30 min remaining    /    1 tracked process", L"End session and restore"},
        FaceCase{"UnresolvedRecordsLeft", false, 1, false, false, L"Recovery pending", L"Retry recovery"},
        FaceCase{"LeftoverPending", false, 0, true, false, L"Recovery pending", L"Review previous session"},
        FaceCase{"LeftoverPendingWithRecords", false, 3, true, true, L"Recovery pending",
                 L"Review previous session"},
        FaceCase{"OnlyPersistFailed", false, 0, false, true, L"Recovery pending", L"Retry cleanup"},
        FaceCase{"RecordsAndPersistFailed", false, 2, false, true, L"Recovery pending", L"Retry recovery"}),
    [](const ::testing::TestParamInfo<FaceCase>& test) { return std::string(test.param.name); });

TEST_F(GamingPageTest, ThePanelItsTextsAndButtonsAtTheirPlaces) {
    RunSession(machine().desktop.tickCount + 60 * kMinute, 2);
    Paint();
    const std::vector<sim::CanvasOp> panel = FillsAt(gaming_layout::kSessionPanel);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].diameter, 18);
    EXPECT_EQ(panel[0].colour, palette::SelectedFill);
    const sim::CanvasOp* headline = TextOpIn(gaming_layout::kHeadline);
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ(Shape(headline), std::vector<int>({790, 44, 3, 36}));
    EXPECT_EQ(headline->colour, palette::Accent);
    const sim::CanvasOp* body = TextOpIn(gaming_layout::kPanelBody);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->text, L"Only tick browsers you can leave in the background.");
    EXPECT_EQ(Shape(body), std::vector<int>({792, 55, 1, 16}));
    EXPECT_EQ(body->colour, palette::PrimaryText);
    EXPECT_EQ(TextIn(gaming_layout::kLinkButton), L"Link window");
    EXPECT_EQ(FillOf(gaming_layout::kLinkButton), palette::Border); // the plain look
    for (auto [box, text] :
         {std::pair{gaming_layout::kLinkNote, kLinkNote}, {gaming_layout::kRecoveryNote, kRecoveryNote}}) {
        const sim::CanvasOp* note = TextOpIn(box);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text, text);
        EXPECT_EQ(Shape(note), std::vector<int>({850, 28, 1, 36}));
        EXPECT_EQ(note->colour, palette::SecondaryText);
    }
    const HitArea& main = appState.frame.hitAreas[appState.frame.hitAreaCount - 1];
    EXPECT_EQ(std::vector<int>({main.box.x, main.box.y, main.box.Right(), main.box.Bottom(), main.id}),
              std::vector<int>({634, 608, 888, 654, 62}));
}

TEST_F(GamingPageTest, TheLinkButtonSaysUnlinkWhileAWindowIsLinked) {
    RunSession(machine().desktop.tickCount + kMinute, 1);
    appState.gaming.linkedWindow = sim::MainWindowHandle();
    Paint();
    EXPECT_EQ(TextIn(gaming_layout::kLinkButton), L"Unlink window");
}

struct CountdownCase {
    int32_t countdown;
    const wchar_t* body;
};

class CountdownTest : public GamingPageTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTest, TheBodyShowsTheCountdownWhileItRunsAndThenTheStatus) {
    RunSession(machine().desktop.tickCount + kMinute, 1);
    appState.gaming.linkCountdown = GetParam().countdown;
    FormatText(appState.gaming.statusText, L"Linked to the selected window. Closing it ends this session.");
    Paint();
    EXPECT_EQ(TextIn(gaming_layout::kPanelBody), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, CountdownTest,
    ::testing::Values(
        CountdownCase{8, L"Switch to your game now. Linking the foreground window in 8 seconds."},
        CountdownCase{1, L"Switch to your game now. Linking the foreground window in 1 second."},
        CountdownCase{0, L"Linked to the selected window. Closing it ends this session."}));

// --- remaining minutes -----------------------------------------------------------------

struct HeadlineMinutesCase {
    const char* name;
    int64_t beforeDeadline; // milliseconds; negative: past it
    const wchar_t* headline;
};

class HeadlineMinutesTest : public GamingPageTest,
                            public ::testing::WithParamInterface<HeadlineMinutesCase> {};

TEST_P(HeadlineMinutesTest, WholeMinutesRoundedUpAndZeroFromTheDeadlineOn) {
    const HeadlineMinutesCase c = GetParam();
    const uint64_t deadline = 500 * kMinute;
    machine().desktop.tickCount = static_cast<uint64_t>(static_cast<int64_t>(deadline) - c.beforeDeadline);
    RunSession(deadline, 2);
    Paint();
    EXPECT_EQ(Headline(), c.headline);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, HeadlineMinutesTest,
    ::testing::Values(
        HeadlineMinutesCase{"SixtyOneMinutesAndOneMillisecond", 61 * 60000 + 1,
                            L"62 min remaining    /    2 tracked processes"},
        HeadlineMinutesCase{"SixtyOneMinutes", 61 * 60000, L"61 min remaining    /    2 tracked processes"},
        HeadlineMinutesCase{"ExactlySixtyMinutes", 60 * 60000,
                            L"60 min remaining    /    2 tracked processes"},
        HeadlineMinutesCase{"OneMillisecond", 1, L"1 min remaining    /    2 tracked processes"},
        HeadlineMinutesCase{"AtTheDeadline", 0, L"0 min remaining    /    2 tracked processes"},
        HeadlineMinutesCase{"PastTheDeadline", -5000, L"0 min remaining    /    2 tracked processes"}),
    [](const ::testing::TestParamInfo<HeadlineMinutesCase>& test) { return std::string(test.param.name); });

TEST(RemainingMinutes, NearTheEndsOfTheTickRange) {
    EXPECT_EQ(RemainingMinutes(UINT64_MAX, UINT64_MAX - 1), 1u);
    EXPECT_EQ(RemainingMinutes(UINT64_MAX, 0), UINT64_MAX / kMinute + 1);
    EXPECT_EQ(RemainingMinutes(1, UINT64_MAX), 0u);
}

// --- commands --------------------------------------------------------------------------

TEST_F(GamingPageTest, RowCommandsFlipTheirKindsSelectionInEveryState) {
    for (bool running : {false, true}) {
        RunSession(running ? machine().desktop.tickCount + kMinute : 0, running ? 1 : 0);
        for (int kind = 0; kind < kBrowserKindCount; ++kind) {
            EXPECT_TRUE(HandleGamingCommand(cmd::FirstBrowserRow + kind));
            EXPECT_EQ(appState.gaming.selectedKinds[kind], 1);
            EXPECT_TRUE(HandleGamingCommand(cmd::FirstBrowserRow + kind));
            EXPECT_EQ(appState.gaming.selectedKinds[kind], 0);
        }
    }
}

TEST_F(GamingPageTest, DurationCommandsSetThirtySixtyOrHundredTwentyMinutes) {
    for (auto [id, minutes] : {std::pair{56, 120}, {54, 30}, {55, 60}}) {
        EXPECT_TRUE(HandleGamingCommand(id));
        EXPECT_EQ(appState.gaming.durationMinutes, minutes);
    }
}

TEST_F(GamingPageTest, UnusedIdsAreNotHandled) {
    for (CommandId id : {58, 59, 49}) {
        EXPECT_FALSE(HandleGamingCommand(id)) << id;
    }
    EXPECT_EQ(appState.gaming.durationMinutes, 60);
}

TEST_F(GamingPageTest, LinkStartsTheEightSecondsAgainAndUnlinkKeepsTheDeadline) {
    const uint64_t deadline = machine().desktop.tickCount + 30 * kMinute;
    RunSession(deadline, 1);
    EXPECT_TRUE(HandleGamingCommand(cmd::LinkWindow));
    EXPECT_EQ(appState.gaming.linkCountdown, 8);
    appState.gaming.linkCountdown = 3;
    EXPECT_TRUE(HandleGamingCommand(cmd::LinkWindow));
    EXPECT_EQ(appState.gaming.linkCountdown, 8);

    appState.gaming.linkCountdown = 0;
    appState.gaming.linkedWindow = sim::MainWindowHandle();
    EXPECT_TRUE(HandleGamingCommand(cmd::LinkWindow));
    EXPECT_EQ(appState.gaming.linkedWindow, nullptr);
    EXPECT_EQ(appState.gaming.linkCountdown, 0);
    EXPECT_EQ(std::wstring(appState.gaming.statusText), L"Window unlinked. Timer still active.");
    EXPECT_EQ(appState.gaming.deadlineTick, deadline);
}

TEST_F(GamingPageTest, LinkDoesNothingWithoutASession) {
    appState.gaming.trackedCount = 1; // recovery pending, no session
    EXPECT_TRUE(HandleGamingCommand(cmd::LinkWindow));
    EXPECT_EQ(appState.gaming.linkCountdown, 0);
    EXPECT_EQ(std::wstring(appState.gaming.statusText),
              L"Only tick browsers you can leave in the background.");
}

TEST_F(GamingPageTest, ClickingARowThroughDispatchSelectsItAndRepaintsAtOnce) {
    List(1, 2, 40);
    Paint();
    Dispatch(cmd::FirstBrowserRow + 1);
    EXPECT_EQ(appState.gaming.selectedKinds[1], 1);
    EXPECT_EQ(machine().window.updates, 1);
    Paint();
    EXPECT_EQ(FillOf(gaming_layout::BrowserRow(1)), palette::SelectedFill);
    EXPECT_EQ(TextIn(gaming_layout::BrowserState(1)), L"Selected");
    EXPECT_EQ(FillOf(gaming_layout::kReviewSessionButton), palette::Accent);
}

// --- the header outside the page -----------------------------------------------------

struct HeaderCase {
    const char* name;
    bool running;
    int32_t tracked;
    bool leftoverPending;
    bool persistFailed;
    bool capture;
    bool hint;
    bool sessionButton;
    bool benchmarkRunning;
};

class HeaderTest : public GamingPageTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTest, TheHeaderShowsTheSessionOrTheRecoveryHintOnEveryPage) {
    const HeaderCase c = GetParam();
    RunSession(c.running ? machine().desktop.tickCount + kMinute : 0, c.tracked);
    appState.gaming.leftoverPending = c.leftoverPending;
    appState.gaming.persistFailed = c.persistFailed;
    appState.usageCaptureTarget = c.capture ? 0 : -1;
    for (PageId page : {PageSystemOverview, PageGamingSession, PageBeforeAfter}) {
        appState.pageId = page;
        Paint();
        const sim::CanvasOp* hint = FindText(L"Check Gaming Mode recovery");
        EXPECT_EQ(hint != nullptr, c.hint) << page;
        if (hint) {
            EXPECT_EQ(std::vector<int>({hint->x, hint->y, hint->width, hint->height, hint->font}),
                      std::vector<int>({277, 13, 278, 40, 0}));
            EXPECT_EQ(hint->colour, palette::LightAccent);
        }
        const sim::CanvasOp* button = FindText(L"Gaming session active");
        EXPECT_EQ(button != nullptr, c.sessionButton) << page;
        if (button) {
            EXPECT_EQ(std::vector<int>({button->x, button->y, button->width, button->height}),
                      std::vector<int>({319, 16, 235, 36}));
            EXPECT_EQ(AreaIds().front(), PageGamingSession);
        }
        EXPECT_EQ(FindText(L"Benchmark running") != nullptr, c.benchmarkRunning) << page;
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, HeaderTest,
    ::testing::Values(HeaderCase{"Idle", false, 0, false, false, false, false, false, false},
                      HeaderCase{"Running", true, 2, false, false, false, false, true, false},
                      HeaderCase{"RunningDuringACapture", true, 2, false, false, true, false, true, false},
                      HeaderCase{"RunningWithPersistFailed", true, 2, false, true, false, true, false, false},
                      HeaderCase{"LeftoverPending", false, 0, true, false, false, true, false, false},
                      HeaderCase{"OnlyPersistFailed", false, 0, false, true, true, true, false, false},
                      HeaderCase{"UnresolvedRecordsOnly", false, 1, false, false, false, false, false, false},
                      HeaderCase{"CaptureOnly", false, 0, false, false, true, false, false, true}),
    [](const ::testing::TestParamInfo<HeaderCase>& test) { return std::string(test.param.name); });

TEST_F(GamingPageTest, TheSessionButtonOpensTheRunningSessionFromAnotherPage) {
    RunSession(machine().desktop.tickCount + 30 * kMinute, 2);
    appState.pageId = PageBeforeAfter;
    Paint();
    Dispatch(PageGamingSession);
    EXPECT_EQ(appState.pageId, PageGamingSession);
    Paint();
    EXPECT_EQ(Headline(), L"30 min remaining    /    2 tracked processes");
}

// --- the list from the running browsers --------------------------------------------------

TEST_F(GamingPageTest, OpeningThePageAndRefreshListTheRunningBrowsers) {
    Browser(11, L"chrome.exe", 300ull << 20);
    Browser(12, L"chrome.exe", 120ull << 20);
    Browser(13, L"msedge.exe", 512ull << 10); // under 1 MiB adds nothing
    appState.pageId = PageSystemOverview;
    Dispatch(PageGamingSession); // opening the page lists them
    Paint();
    EXPECT_EQ(TextIn(gaming_layout::BrowserDetail(0)), L"2 eligible processes    /    420 MB working set");
    EXPECT_EQ(TextIn(gaming_layout::BrowserDetail(1)), L"1 eligible process");
    EXPECT_EQ(TextIn(gaming_layout::BrowserDetail(2)), kNoEligible);

    Browser(14, L"brave.exe");
    sim::EndProcess(13);
    Dispatch(cmd::RefreshProcesses);
    Paint();
    EXPECT_EQ(TextIn(gaming_layout::BrowserDetail(1)), kNoEligible);
    EXPECT_EQ(TextIn(gaming_layout::BrowserDetail(3)), L"1 eligible process    /    200 MB working set");
    EXPECT_EQ(PageAreaIds(), std::vector<int>({50, 53, 54, 55, 56, 57}));
}

TEST_F(GamingPageTest, ASelectedBrowserThatExitsKeepsItsFlagButNoLongerEnablesReviewSession) {
    Browser(21, L"msedge.exe");
    Dispatch(cmd::RefreshProcesses);
    Dispatch(cmd::FirstBrowserRow + 1);
    Paint();
    EXPECT_EQ(FillOf(gaming_layout::kReviewSessionButton), palette::Accent);

    sim::EndProcess(21);
    Dispatch(cmd::RefreshProcesses);
    Paint();
    EXPECT_EQ(appState.gaming.selectedKinds[1], 1);
    EXPECT_EQ(TextIn(gaming_layout::BrowserState(1)), L"Unavailable");
    EXPECT_EQ(FillOf(gaming_layout::BrowserRow(1)), palette::PanelFill);
    EXPECT_EQ(FillOf(gaming_layout::kReviewSessionButton), palette::DisabledFill);
}

TEST_F(GamingPageTest, ReviewSessionThenEndSessionTurnThePageToThePanelAndBack) {
    machine().window.created = true;
    Browser(31, L"chrome.exe");
    Browser(32, L"chrome.exe");
    Dispatch(cmd::RefreshProcesses);
    Dispatch(cmd::FirstBrowserRow);
    machine().dialogs.messageBoxAnswers.push_back(os::kAnswerYes);
    Dispatch(cmd::StartSession);
    ASSERT_EQ(machine().dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ(machine().dialogs.messageBoxes[0].caption, L"Review gaming session");
    EXPECT_EQ(ClassOf(31), os::kBelowNormalPriorityClass);
    Paint();
    EXPECT_EQ(Headline(), L"60 min remaining    /    2 tracked processes");
    EXPECT_EQ(MainButton(), L"End session and restore");
    EXPECT_EQ(TextIn(gaming_layout::kPanelBody),
              L"2 verified    /    0 skipped or unverified. Use Link window to end when a game closes.");

    Dispatch(cmd::EndSession);
    Paint();
    EXPECT_EQ(ClassOf(31), os::kNormalPriorityClass);
    EXPECT_EQ(ClassOf(32), os::kNormalPriorityClass);
    EXPECT_EQ(TextIn(gaming_layout::kListStatus),
              L"2 restored. 0 unresolved. Exited or externally changed processes left alone.");
    // Back on the list, refreshed: both are eligible again.
    EXPECT_EQ(TextIn(gaming_layout::BrowserDetail(0)), L"2 eligible processes    /    400 MB working set");
}

TEST_F(GamingPageTest, ReviewPreviousSessionAsksAgainAndCancelKeepsThePanel) {
    machine().window.created = true;
    sim::PutRegistryValue(L"Software\\Quillmarsh\\Recovery", L"BrowserSession", 3 /* REG_BINARY */,
                          std::vector<uint8_t>(16, 0));
    appState.gaming.leftoverPending = true;
    machine().dialogs.messageBoxAnswers.push_back(os::kAnswerCancel);
    Dispatch(cmd::EndSession);
    ASSERT_EQ(machine().dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ(machine().dialogs.messageBoxes[0].caption, L"Previous Gaming Mode session");
    Paint();
    EXPECT_EQ(Headline(), L"Recovery pending");
    EXPECT_EQ(MainButton(), L"Review previous session");
    EXPECT_EQ(TextIn(gaming_layout::kPanelBody),
              L"Previous priorities left untouched. Review the saved session before starting a new one.");
}

} // namespace
