// The frame-time comparison leads back to the changes verified since its Before
// capture: it lists them, and when the verdict is worse its one button opens
// Restore settings with exactly those ticked; the review then runs as always.
#include <algorithm>
#include <string>
#include <vector>

#include "bench/benchmark_layout.h"
#include "bench/changes_since_before.h"
#include "bench/imported_frames.h"
#include "change_engine_fixture.h"
#include "os/dialogs.h"
#include "support/canvas_recording.h"
#include "support/capture_text.h"
#include "support/frame_reading.h"
#include "ui/frame.h"

namespace {

using namespace canvas_recording;

// Both captures are built from this same count and the same other arguments, so the factor
// `slower` is the only thing that makes their contents differ.
constexpr int kFrames = 30000;

// Tests act through Dispatch and read the result from the painted frame and appState. The usual
// order is Import(0), ApplyOn, Import(1), ShowFrameTimes, then the readers below. Moving ApplyOn
// across either import changes which changes are listed, and that is what several tests vary.
class ChangesSinceBeforeTest : public ChangeEngineTest {
  protected:
    // High performance must be the starting plan, so that applying kPlanItem really switches the
    // PC to Balanced and restoring it has a different plan to go back to.
    void SetUp() override {
        ChangeEngineTest::SetUp();
        UseX3dDesktopOnHighPerformance();
    }

    // Through the open-file dialog from the Benchmark tab, the verdict drawn to its end.
    void Import(int slot, double slower) {
        // Slot 0 is Before and any other slot is After. Each has one fixed path, so importing a
        // slot again replaces the earlier simulated file.
        const std::wstring path = slot == 0 ? L"C:\\caps\\before.csv" : L"C:\\caps\\after.csv";
        machine().fileSystem.files[path] =
            sim::File{capture_text::WanderingCapture(kFrames, 8.0, 1, 0.4, slower)};
        // The answer is queued ahead of the import command, which takes it when the dialog opens.
        machine().fileSystem.openFileChoices.push_back(path);
        Dispatch(PageBeforeAfter);
        Dispatch(slot == 0 ? cmd::ImportBefore : cmd::ImportAfter);
        FinishFrameReading();
        while (ContinueImportedFramesVerdict()) {
        }
    }

    // Ticks the items on page, reviews, confirms, then "Done and rescan".
    void ApplyOn(PageId page, std::initializer_list<int> items) {
        // ASSERT_EQ in here returns from this helper only: on a mismatch the rescan is skipped,
        // the failure is recorded and the calling test goes on.
        LookAt(page, items);
        PressApply();
        PressConfirm();
        ASSERT_EQ(appState.viewMode, ChangeReport);
        Dispatch(cmd::Rescan);
        RunTask();
    }

    // Call this before ChangesLine, Status or OffersUndo. They read what was last painted, so
    // without a new frame they would report an older state.
    void ShowFrameTimes() {
        Dispatch(PageBeforeAfter);
        appState.pageIndex = 1;
        PaintFrame();
    }

    // Gives kNothingDrawn when no text stands at the line's place, which is how tests check that
    // the list is absent.
    static std::wstring ChangesLine() {
        return TextOrNothing(benchmark_layout::kChangesLine.x, benchmark_layout::kChangesLine.y);
    }
    static std::wstring Status() { return TextOrNothing(36, 468); }
    // Exactly one area must carry the command, so a button registered twice also counts as not
    // offered.
    static bool OffersUndo() {
        const std::vector<int> ids = AreaIds();
        return std::count(ids.begin(), ids.end(), cmd::UndoChangesSinceBefore) == 1;
    }
    // One number per item, with the item as index: {0, 1, 0, ...} means that only item 1 is
    // ticked. Comparing the whole list also catches ticks that should not be there.
    static std::vector<int> Ticked() {
        return {std::begin(appState.itemSelected), std::end(appState.itemSelected)};
    }
};

TEST_F(ChangesSinceBeforeTest, AChangeAfterBeforeIsListedAndItsButtonTicksExactlyItForTheReview) {
    LookAt(PageGamingSetup, {});
    Import(0, 1.0);
    ApplyOn(PageGamingSetup, {kPlanItem});
    // Proves that the change really took hold, so a wrong list further down cannot be blamed on an
    // Apply that did nothing.
    ASSERT_TRUE(os::SameGuid(machine().power.activeScheme, os::kBalancedSchemeGuid));
    // A factor of 1.05 against 1.0 for Before gives the "Worse" verdict that the button depends
    // on.
    Import(1, 1.05);
    ShowFrameTimes();
    EXPECT_EQ(ChangesLine(), L"Changed since Before: Windows Balanced");
    EXPECT_EQ(
        Status(),
        L"Worse after Windows Balanced. Undo in Restore settings ticks it for review, or use Revert all.");
    ASSERT_TRUE(OffersUndo());
    const sim::CanvasOp* button = FindText(L"Undo in Restore settings");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(PlaceOf(*button), PlaceOf(benchmark_layout::kUndoChangesButton));

    Dispatch(cmd::UndoChangesSinceBefore);
    EXPECT_EQ(appState.pageId, PageRestoreSettings);
    EXPECT_EQ(appState.viewMode, Pages);
    EXPECT_EQ(Ticked(), std::vector<int>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(appState.busyPhase, Idle); // nothing runs, nothing is restored yet
    EXPECT_TRUE(os::SameGuid(machine().power.activeScheme, os::kBalancedSchemeGuid));
    EXPECT_TRUE(HasRecord(kPlanItem));
    PaintFrame();
    EXPECT_EQ(appState.focusId, cmd::ReviewSelection); // the review is next, not "Revert all"

    // The review and its confirmation, as always.
    PressApply();
    ASSERT_EQ(appState.viewMode, Review);
    EXPECT_EQ(appState.itemStatus[kPlanItem], Ready);
    PressConfirm();
    EXPECT_EQ(appState.itemStatus[kPlanItem], Confirmed);
    EXPECT_TRUE(os::SameGuid(machine().power.activeScheme, os::kHighPerformanceSchemeGuid));
    Dispatch(cmd::Rescan);
    RunTask();

    // Put back since: no longer a change since Before.
    ShowFrameTimes();
    // Neither capture was imported again, so a restored change leaves the list at once. The
    // verdict stays worse and only its advice falls back to the general wording.
    EXPECT_EQ(ChangesLine(), kNothingDrawn);
    EXPECT_EQ(Status(), L"Worse after the change. To undo it, open Restore settings, or use Revert all.");
    EXPECT_FALSE(OffersUndo());
}

TEST_F(ChangesSinceBeforeTest, AChangeBeforeTheBeforeCaptureIsNotListed) {
    ApplyOn(PageGamingSetup, {kPlanItem});
    Import(0, 1.0);
    Import(1, 1.05);
    ShowFrameTimes();
    EXPECT_EQ(ChangesLine(), kNothingDrawn);
    EXPECT_EQ(Status(), L"Worse after the change. To undo it, open Restore settings, or use Revert all.");
    EXPECT_FALSE(OffersUndo());
    // Sent directly, without a button to press, so the command itself has to refuse when there is
    // nothing to undo.
    Dispatch(cmd::UndoChangesSinceBefore); // no button: nothing happens
    EXPECT_EQ(appState.pageId, PageBeforeAfter);
}

TEST_F(ChangesSinceBeforeTest, ANewBeforeClearsTheList) {
    LookAt(PageGamingSetup, {});
    Import(0, 1.0);
    ApplyOn(PageGamingSetup, {kControlsAnimationItem, kWindowAnimationItem});
    Import(1, 1.05);
    ShowFrameTimes();
    EXPECT_EQ(ChangesLine(), L"Changed since Before: Reduce interface motion, Skip window transitions");
    // After stays loaded from the earlier import. Both captures now hold the same frames, so the
    // missing list, rather than the missing button, shows that a new Before starts it afresh.
    Import(0, 1.05);
    ShowFrameTimes();
    EXPECT_EQ(ChangesLine(), kNothingDrawn);
    EXPECT_FALSE(OffersUndo());
}

TEST_F(ChangesSinceBeforeTest, AChangeAfterTheAfterCaptureCountsOnlyOnceAfterIsImportedAgain) {
    LookAt(PageGamingSetup, {});
    Import(0, 1.0);
    Import(1, 1.05);
    ApplyOn(PageGamingSetup, {kControlsAnimationItem});
    ShowFrameTimes();
    EXPECT_EQ(ChangesLine(), kNothingDrawn); // After did not measure it
    // The same factor as before, so only the moment of the import can bring the change into the
    // list.
    Import(1, 1.05);
    ShowFrameTimes();
    EXPECT_EQ(ChangesLine(), L"Changed since Before: Reduce interface motion");
    EXPECT_TRUE(OffersUndo());
}

TEST_F(ChangesSinceBeforeTest, RevertAllPutsTheChangesBack) {
    LookAt(PageGamingSetup, {});
    Import(0, 1.0);
    ApplyOn(PageGamingSetup, {kControlsAnimationItem});
    Dispatch(cmd::RevertAll);
    RunTask();
    // Pages count from zero, so this is the last one. It is read after RunTask and set before the
    // confirmation is sent.
    appState.pageIndex = appState.pageCount - 1;
    Dispatch(cmd::ConfirmRevertAll);
    RunTask();
    ASSERT_EQ(appState.viewMode, RecoveryReport);
    Dispatch(cmd::Rescan);
    RunTask();
    Import(1, 1.05);
    ShowFrameTimes();
    EXPECT_EQ(ChangesLine(), kNothingDrawn);
}

TEST_F(ChangesSinceBeforeTest, ChangesRestoreSettingsCannotUndoAreNamedAndNotTicked) {
    LookAt(PageGamingSetup, {});
    Import(0, 1.0);
    ApplyOn(PageRemoveApps, {3});
    ApplyOn(PageGamingSetup, {kPlanItem, kControlsAnimationItem});
    // The plan's record became unreadable: nothing to restore it from.
    sim::PutRegistryString(kRecoverySubkey, RecoveryValueName(kPlanItem), L"junk");
    Dispatch(cmd::Rescan);
    RunTask();
    Import(1, 1.05);
    ShowFrameTimes();
    // Two changes are named and the rest counted: three changes give two names "and 1 more". The
    // app was applied first yet is the one left unnamed, so the list does not follow the order of
    // applying.
    EXPECT_EQ(
        ChangesLine(),
        L"Changed since Before: Windows Balanced (nothing to restore), Reduce interface motion, and 1 more");
    EXPECT_EQ(Status(),
              L"Worse after 3 changes since Before. Undo in Restore settings ticks 1 of them for review, or "
              L"use Revert all.");
    ASSERT_TRUE(OffersUndo());
    Dispatch(cmd::UndoChangesSinceBefore);
    // Of the three, the plan has no readable record and the app cannot be undone here, which
    // leaves item 1, the controls animation.
    EXPECT_EQ(Ticked(), std::vector<int>({0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// One Apply between the two captures: what the page lists and advises.
struct BetweenCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters and digits.
    const char* name;
    PageId page;
    std::vector<int> items;
    // Factor for the After capture only; Before is always imported with 1.0.
    double slower;
    const wchar_t* changesLine;
    const wchar_t* status;
    bool offersUndo;
};

class ChangesBetweenCapturesTest : public ChangesSinceBeforeTest,
                                   public ::testing::WithParamInterface<BetweenCase> {};

TEST_P(ChangesBetweenCapturesTest, ListsTheChangesAndOffersTheWayBackWhenWorse) {
    const BetweenCase& c = GetParam();
    LookAt(PageGamingSetup, {});
    Import(0, 1.0);
    LookAt(c.page, {});
    // ApplyOn takes an initializer_list, which a vector cannot become, so each item is ticked by
    // its row command: item 3 sends FirstItemRow + 3.
    for (int item : c.items) {
        Dispatch(cmd::FirstItemRow + item);
    }
    PressApply();
    PressConfirm();
    Dispatch(cmd::Rescan);
    RunTask();
    Import(1, c.slower);
    ShowFrameTimes();
    EXPECT_EQ(ChangesLine(), c.changesLine);
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(OffersUndo(), c.offersUndo);
}

// The button needs both a worse verdict and a change that Restore settings can undo. The first
// case lacks the second condition, the second case lacks the first, and the third meets both.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesBetweenCapturesTest,
    ::testing::Values(
        BetweenCase{"OnlyAnAppGivesRevertAllAndNoButton",
                    PageRemoveApps,
                    {3},
                    1.05,
                    L"Changed since Before: Microsoft News (Revert all only)",
                    L"Worse after Microsoft News. Restore settings cannot undo it: use Revert all.",
                    false},
        BetweenCase{"NotWorseListsWithoutTheButton",
                    PageGamingSetup,
                    {kPlanItem},
                    0.95,
                    L"Changed since Before: Windows Balanced",
                    L"Better after the change, beyond the run-to-run noise.",
                    false},
        BetweenCase{
            "TwoSettingsAreBothNamed",
            PageGamingSetup,
            {kControlsAnimationItem, kWindowAnimationItem},
            1.05,
            L"Changed since Before: Reduce interface motion, Skip window transitions",
            L"Worse after Reduce interface motion and Skip window transitions. Undo in Restore settings "
            L"ticks them for review, or use Revert all.",
            true}),
    [](const ::testing::TestParamInfo<BetweenCase>& test) { return test.param.name; });

// Setup pages and Restore settings share the one itemSelected array, so ticking the changes to
// undo means dropping whatever was ticked elsewhere. With No, tick 4 and the page stay as they
// were; with Yes, tick 4 goes and the plan, item 0, is ticked instead.
TEST_F(ChangesSinceBeforeTest, ASelectionOfSetupItemsIsClearedOnlyWhenThePlayerAgrees) {
    LookAt(PageGamingSetup, {});
    Import(0, 1.0);
    ApplyOn(PageGamingSetup, {kPlanItem});
    Import(1, 1.05);
    Dispatch(PageRemoveApps);
    Dispatch(cmd::FirstItemRow + 4);
    ShowFrameTimes();
    machine().dialogs.messageBoxAnswers.push_back(os::kAnswerNo);
    Dispatch(cmd::UndoChangesSinceBefore);
    EXPECT_EQ(appState.pageId, PageBeforeAfter);
    EXPECT_EQ(Ticked(), std::vector<int>({0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    machine().dialogs.messageBoxAnswers.push_back(os::kAnswerYes);
    Dispatch(cmd::UndoChangesSinceBefore);
    EXPECT_EQ(appState.pageId, PageRestoreSettings);
    EXPECT_EQ(Ticked(), std::vector<int>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

} // namespace
