#include "ui/dispatch.h"

#include "os/dialogs.h"
#include "ui/ui_fixture.h"

namespace {

class DispatchTest : public UiTest {
  protected:
    const std::vector<sim::MessageBoxRecord>& Boxes() { return machine().dialogs.messageBoxes; }
    int Repaints() { return machine().window.updates; }
    bool TaskStarted() { return machine().threads.threadsStarted > 0; }
};

// The new frame is built at once, so the next input is tested against it.
TEST_F(DispatchTest, AnExecutedCommandResetsHoverKeepsFocusBuildsTheFrameAndRepaintsAtOnce) {
    appState.hoverId = 2;
    appState.focusId = 1;
    Dispatch(PageGamingSetup);
    EXPECT_EQ(appState.hoverId, -1);
    EXPECT_EQ(appState.focusId, 1); // the pressed tab keeps it
    EXPECT_FALSE(appState.focusAfterCommand);
    ASSERT_GT(appState.frame.accessibleCount, 0);
    EXPECT_EQ(std::wstring(appState.frame.accessibleElements[appState.frame.accessibleTitle].name),
              L"Gaming setup");
    EXPECT_EQ(RepaintRequests(), 1);
    EXPECT_EQ(Invalidations(), 0); // only where the frame changed
    EXPECT_EQ(Repaints(), 1);
}

TEST_F(DispatchTest, ANegativeIdDoesNothing) {
    appState.focusId = -1;
    Dispatch(-1);
    EXPECT_EQ(RepaintRequests(), 0);
    EXPECT_EQ(Repaints(), 0);
    EXPECT_GT(appState.frame.hitAreaCount, 0);
}

TEST_F(DispatchTest, EveryCommandWhileATaskRunsIsIgnoredWithoutAMessage) {
    SelectItems({0});
    appState.usageCaptureTarget = 0; // even those a capture would refuse
    for (BusyPhase phase : {Scanning, Applying, CheckingSelection, CheckingRecords, Restoring}) {
        appState.busyPhase = phase;
        for (CommandId id : {0, 3, 10, 11, 12, 14, 17, 18, 40, 71, 80, 82, 100}) {
            appState.focusId = id;
            Dispatch(id);
            EXPECT_EQ(appState.busyPhase, phase);
            EXPECT_EQ(appState.pageId, PageSystemOverview) << id;
            EXPECT_EQ(appState.focusId, id);
        }
    }
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(machine().shell.shellTargets.empty());
    EXPECT_FALSE(TaskStarted());
    EXPECT_EQ(RepaintRequests(), 0);
}

class CaptureRefusalTest : public DispatchTest, public ::testing::WithParamInterface<CommandId> {};

TEST_P(CaptureRefusalTest, ShowsTheCaptureMessageAndChangesNothing) {
    const CommandId id = GetParam();
    appState.usageCaptureTarget = 0;
    appState.pageId = id >= 60 && id <= 66 ? PageGamingSession : PageGamingSetup;
    SelectItems({0, 1});
    appState.hoverId = id;
    appState.focusId = id;
    Dispatch(id);

    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"Finish or cancel your benchmark sample first.");
    EXPECT_EQ(Boxes()[0].caption, L"Measurement in progress");
    EXPECT_EQ(Boxes()[0].flags, os::kMessageBoxOk);
    EXPECT_EQ(Boxes()[0].owner, appState.mainWindow);
    EXPECT_FALSE(TaskStarted());
    EXPECT_EQ(appState.busyPhase, Idle);
    EXPECT_EQ(SelectedCount(), 2);
    EXPECT_EQ(appState.hoverId, id);
    EXPECT_EQ(appState.focusId, id);
    EXPECT_GT(appState.frame.hitAreaCount, 0);
    EXPECT_EQ(RepaintRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, CaptureRefusalTest, ::testing::Values(10, 18, 60, 62, 65, 66, 80));

TEST_F(DispatchTest, OtherCommandsWorkDuringACapture) {
    appState.usageCaptureTarget = 1;
    SelectItems({2});
    Dispatch(cmd::ClearSelection);
    EXPECT_EQ(SelectedCount(), 0);
    Dispatch(PageBeforeAfter);
    EXPECT_EQ(appState.pageId, PageBeforeAfter);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DispatchTest, TabsSwitchThePageAndStartAtItsFirstSubPage) {
    appState.pageIndex = 2;
    Dispatch(PageBeforeAfter);
    EXPECT_EQ(appState.pageId, PageBeforeAfter);
    EXPECT_EQ(appState.pageIndex, 0);
}

TEST_F(DispatchTest, SwitchingAmongSetupPagesKeepsTheSelectionWithoutAsking) {
    appState.pageId = PageGamingSetup;
    SelectItems({0, 3});
    for (CommandId page : {PageRemoveApps, PageSystemOverview, PageGamingSession, PageGamingSetup}) {
        Dispatch(page);
        EXPECT_EQ(appState.pageId, page);
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(SelectedCount(), 2);
}

class RestoreSwitchTest : public DispatchTest,
                          public ::testing::WithParamInterface<std::pair<PageId, PageId>> {};

TEST_P(RestoreSwitchTest, AsksAndNoKeepsPageAndSelectionWithoutRepainting) {
    const auto [from, to] = GetParam();
    appState.pageId = from;
    appState.pageIndex = 1;
    SelectItems({0, 1});
    machine().dialogs.messageBoxAnswers.push_back(os::kAnswerNo);
    Dispatch(to);

    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"Switching between setup and restore clears your selection. Continue?");
    EXPECT_EQ(Boxes()[0].caption, L"Quillmarsh");
    EXPECT_EQ(Boxes()[0].flags, os::kMessageBoxYesNo | os::kMessageBoxSecondDefault);
    EXPECT_EQ(appState.pageId, from);
    EXPECT_EQ(appState.pageIndex, 1);
    EXPECT_EQ(SelectedCount(), 2);
    EXPECT_EQ(RepaintRequests(), 0);
}

TEST_P(RestoreSwitchTest, YesClearsTheSelectionAndSwitches) {
    const auto [from, to] = GetParam();
    appState.pageId = from;
    SelectItems({0, 1});
    machine().dialogs.messageBoxAnswers.push_back(os::kAnswerYes);
    Dispatch(to);
    EXPECT_EQ(appState.pageId, to);
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_EQ(Repaints(), 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, RestoreSwitchTest,
                         ::testing::Values(std::make_pair(PageGamingSetup, PageRestoreSettings),
                                           std::make_pair(PageRestoreSettings, PageGamingSetup),
                                           std::make_pair(PageRestoreSettings, PageSystemOverview)));

TEST_F(DispatchTest, AFailedConfirmationBoxCountsAsNo) {
    appState.pageId = PageGamingSetup;
    SelectItems({0});
    machine().dialogs.messageBoxAnswers.push_back(0);
    Dispatch(PageRestoreSettings);
    EXPECT_EQ(appState.pageId, PageGamingSetup);
    EXPECT_EQ(SelectedCount(), 1);
}

TEST_F(DispatchTest, SwitchingToRestoreWithNothingSelectedDoesNotAsk) {
    Dispatch(PageRestoreSettings);
    EXPECT_EQ(appState.pageId, PageRestoreSettings);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DispatchTest, GamingChecksOpensTheThirdOverviewSubPage) {
    appState.pageId = PageRemoveApps;
    Dispatch(cmd::GamingChecks);
    EXPECT_EQ(appState.pageId, PageSystemOverview);
    EXPECT_EQ(appState.pageIndex, 2);
}

TEST_F(DispatchTest, RescanWithASelectionAsksFirstAndNoKeepsEverything) {
    appState.pageId = PageGamingSetup;
    SelectItems({1});
    Dispatch(cmd::Rescan); // the box's default answer is No
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"Rescanning clears your selection. Continue?");
    EXPECT_EQ(Boxes()[0].caption, L"Rescan");
    EXPECT_EQ(Boxes()[0].flags, os::kMessageBoxYesNo | os::kMessageBoxSecondDefault);
    EXPECT_FALSE(TaskStarted());
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_EQ(RepaintRequests(), 0);

    machine().dialogs.messageBoxAnswers.push_back(os::kAnswerYes);
    Dispatch(cmd::Rescan);
    EXPECT_EQ(appState.busyPhase, Scanning);
    EXPECT_EQ(SelectedCount(), 0);
    ASSERT_EQ(machine().threads.pendingThreads.size(), 1u);
    EXPECT_EQ(machine().threads.pendingThreads[0].task, Scan);
}

TEST_F(DispatchTest, RescanWithoutASelectionOrFromTheReportNeverAsks) {
    Dispatch(cmd::Rescan);
    EXPECT_EQ(appState.busyPhase, Scanning);

    appState.busyPhase = Idle;
    appState.viewMode = ChangeReport;
    SelectItems({0, 4});
    Dispatch(cmd::Rescan); // "Done and rescan"
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(appState.busyPhase, Scanning);
    EXPECT_EQ(appState.viewMode, Pages);
}

TEST_F(DispatchTest, PreviousAndNextStayWithinThePages) {
    ASSERT_EQ(appState.pageCount, 4);
    Dispatch(cmd::PreviousPage);
    EXPECT_EQ(appState.pageIndex, 0);
    EXPECT_EQ(Repaints(), 1); // a command whose condition fails only repaints
    for (int i = 0; i < 5; ++i) {
        Dispatch(cmd::NextPage);
    }
    EXPECT_EQ(appState.pageIndex, 3);
    Dispatch(cmd::PreviousPage);
    EXPECT_EQ(appState.pageIndex, 2);
}

TEST_F(DispatchTest, BackFromTheReviewKeepsOnlyTheReadyItemsSelected) {
    appState.viewMode = Review;
    appState.pageIndex = 1;
    SelectItems({0, 1, 4});
    appState.itemStatus[0] = Ready;
    appState.itemStatus[1] = AlreadySet;
    appState.itemStatus[4] = Skipped;
    Dispatch(cmd::BackToPages);
    EXPECT_EQ(appState.viewMode, Pages);
    EXPECT_EQ(appState.pageIndex, 0);
    EXPECT_EQ(appState.itemSelected[0], 1);
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_EQ(appState.itemStatus[1], AlreadySet); // statuses are kept

    Dispatch(cmd::BackToPages); // outside the review nothing happens
    EXPECT_EQ(SelectedCount(), 1);
}

TEST_F(DispatchTest, TheAcknowledgementToggles) {
    Dispatch(cmd::AcknowledgeDataLoss);
    EXPECT_TRUE(appState.dataLossAcknowledged);
    Dispatch(cmd::AcknowledgeDataLoss);
    EXPECT_FALSE(appState.dataLossAcknowledged);
}

struct ConfirmCase {
    const char* name;
    ViewMode view;
    int readyCount;
    bool selected;
    bool appsSelected;
    bool acknowledged;
    int pageIndex;
    bool applies;
};

class ConfirmChangesTest : public DispatchTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmChangesTest, StartsApplyOnlyWhenEveryConditionHolds) {
    const ConfirmCase& c = GetParam();
    appState.viewMode = c.view;
    appState.readyCount = c.readyCount;
    if (c.selected) {
        SelectItems({3});
    }
    appState.appsSelected = c.appsSelected;
    appState.dataLossAcknowledged = c.acknowledged;
    appState.pageCount = 2;
    appState.pageIndex = c.pageIndex;
    Dispatch(cmd::ConfirmChanges);
    EXPECT_EQ(appState.busyPhase == Applying, c.applies);
    EXPECT_EQ(TaskStarted(), c.applies);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, ConfirmChangesTest,
    ::testing::Values(ConfirmCase{"AllHold", Review, 1, true, false, false, 1, true},
                      ConfirmCase{"AppsAcknowledged", Review, 1, true, true, true, 1, true},
                      ConfirmCase{"AppsNotAcknowledged", Review, 1, true, true, false, 1, false},
                      ConfirmCase{"NotTheLastPage", Review, 1, true, false, false, 0, false},
                      ConfirmCase{"NothingReady", Review, 0, true, false, false, 1, false},
                      ConfirmCase{"NothingSelected", Review, 1, false, false, false, 1, false},
                      ConfirmCase{"NotTheReview", Pages, 1, true, false, false, 1, false}),
    [](const ::testing::TestParamInfo<ConfirmCase>& test) { return test.param.name; });

TEST_F(DispatchTest, ApplyStartsTheReviewFromPagesWithASelection) {
    Dispatch(cmd::ReviewSelection);
    EXPECT_FALSE(TaskStarted()); // nothing selected

    SelectItems({0});
    appState.pageIndex = 2;
    appState.dataLossAcknowledged = true;
    Dispatch(cmd::ReviewSelection);
    EXPECT_EQ(appState.busyPhase, CheckingSelection);
    EXPECT_EQ(appState.pageIndex, 0);
    EXPECT_FALSE(appState.dataLossAcknowledged);
    EXPECT_EQ(machine().threads.pendingThreads.at(0).task, PrepareReview);
}

TEST_F(DispatchTest, ApplyOutsideThePagesDoesNothing) {
    appState.viewMode = Review;
    SelectItems({0});
    Dispatch(cmd::ReviewSelection);
    EXPECT_FALSE(TaskStarted());
}

TEST_F(DispatchTest, ClearUnticksEveryItem) {
    SelectItems({0, 5, 9});
    Dispatch(cmd::ClearSelection);
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(DispatchTest, ShortcutsOpenTheirTargetsWithTheShell) {
    for (CommandId id = 40; id <= 46; ++id) {
        Dispatch(id);
    }
    EXPECT_EQ(machine().shell.shellTargets,
              std::vector<std::wstring>({L"ms-settings:gaming-gamemode", L"ms-settings:gaming-gamedvr",
                                         L"ms-settings:startupapps", L"ms-settings:display-advanced",
                                         L"ms-settings:display-advancedgraphics", L"ms-settings:storagesense",
                                         L"ms-windows-store://mylibrary"}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Repaints(), 7);
}

TEST_F(DispatchTest, AShortcutTheShellCannotOpenIsReported) {
    for (intptr_t result : {intptr_t{2}, intptr_t{32}}) {
        machine().dialogs.messageBoxes.clear();
        machine().shell.shellResult = result;
        Dispatch(45);
        ASSERT_EQ(Boxes().size(), 1u) << result;
        EXPECT_EQ(Boxes()[0].text, L"Windows could not open this shortcut.");
        EXPECT_EQ(Boxes()[0].caption, L"Quillmarsh");
        EXPECT_EQ(Boxes()[0].flags, os::kMessageBoxOk);
    }
    machine().dialogs.messageBoxes.clear();
    machine().shell.shellResult = 33;
    Dispatch(45);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DispatchTest, RevertAllStartsTheRecoveryScanOnlyFromThePages) {
    appState.viewMode = Review; // the locked screen over the review: only repaints
    Dispatch(cmd::RevertAll);
    EXPECT_FALSE(TaskStarted());
    EXPECT_EQ(Repaints(), 1);

    appState.viewMode = Pages;
    appState.pageIndex = 3;
    Dispatch(cmd::RevertAll);
    EXPECT_EQ(appState.busyPhase, CheckingRecords);
    EXPECT_EQ(appState.pageIndex, 0);
    EXPECT_EQ(machine().threads.pendingThreads.at(0).task, RecoveryScan);
}

TEST_F(DispatchTest, CancelLeavesTheRecoveryReview) {
    // Outside the recovery review the command has no effect.
    appState.viewMode = Review;
    appState.pageIndex = 1;
    Dispatch(cmd::CancelRecovery);
    EXPECT_EQ(appState.viewMode, Review);
    EXPECT_EQ(appState.pageIndex, 1);

    appState.viewMode = RecoveryReview;
    appState.pageIndex = 1;
    Dispatch(cmd::CancelRecovery);
    EXPECT_EQ(appState.viewMode, Pages);
    EXPECT_EQ(appState.pageIndex, 0);
}

TEST_F(DispatchTest, ConfirmRevertAllNeedsActionableEntriesAndTheLastPage) {
    appState.viewMode = RecoveryReview;
    appState.entryCount = 9; // three pages of four
    appState.pageCount = 3;
    appState.pageIndex = 2;
    Dispatch(cmd::ConfirmRevertAll);
    EXPECT_FALSE(TaskStarted()); // nothing actionable

    appState.actionableCount = 2;
    appState.pageIndex = 1;
    Dispatch(cmd::ConfirmRevertAll);
    EXPECT_FALSE(TaskStarted());

    appState.pageIndex = 2;
    Dispatch(cmd::ConfirmRevertAll);
    EXPECT_EQ(appState.busyPhase, Restoring);
    EXPECT_EQ(machine().threads.pendingThreads.at(0).task, RevertAll);
}

TEST_F(DispatchTest, PerformanceChecksOpensTheFourthOverviewSubPageInPagesOnly) {
    appState.pageId = PageGamingSetup;
    SelectItems({0});
    Dispatch(cmd::PerformanceChecks);
    EXPECT_EQ(appState.pageId, PageSystemOverview);
    EXPECT_EQ(appState.pageIndex, 3);
    EXPECT_EQ(SelectedCount(), 1);

    appState.viewMode = Review;
    appState.pageIndex = 0;
    Dispatch(cmd::PerformanceChecks);
    EXPECT_EQ(appState.pageIndex, 0);
}

TEST_F(DispatchTest, ItemRowsToggleTheirItemInPagesOnly) {
    appState.pageId = PageRemoveApps;
    Dispatch(105);
    EXPECT_EQ(appState.itemSelected[5], 1);
    Dispatch(105);
    EXPECT_EQ(appState.itemSelected[5], 0);
    Dispatch(109);
    EXPECT_EQ(appState.itemSelected[9], 1);

    appState.viewMode = Review;
    Dispatch(100);
    EXPECT_EQ(appState.itemSelected[0], 0);
}

TEST_F(DispatchTest, UnusedIdsOnlyRepaint) {
    for (CommandId id : {6, 19, 47, 58, 72, 83, 99, 110}) {
        Dispatch(id);
    }
    EXPECT_EQ(Repaints(), 8);
    EXPECT_EQ(appState.pageId, PageSystemOverview);
    EXPECT_EQ(appState.pageIndex, 0);
    EXPECT_FALSE(TaskStarted());
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
