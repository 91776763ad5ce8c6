#include "app/worker.h"

#include "support/sim_test.h"

namespace {

class WorkerTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        appState.busyPhase = Idle;
        appState.mainWindow = sim::MainWindowHandle();
        machine().window.created = true;
        machine().window.handler = [](os::WindowHandle, const os::WindowEvent& event) {
            if (event.kind == os::WindowEventKind::TaskDone) {
                HandleTaskDone();
            }
            return os::WindowEventResult{true, 0};
        };
    }
    void SelectEverything() {
        for (int i = 0; i < kCatalogueItemCount; ++i) {
            appState.itemSelected[i] = 1;
            appState.itemStatus[i] = Ready;
        }
    }
};

TEST_F(WorkerTest, ScanResetsTheViewSelectionAndStatuses) {
    appState.viewMode = ChangeReport;
    appState.pageId = PageGamingSetup;
    appState.pageIndex = 3;
    appState.frame.hitAreaCount = 7;
    SelectEverything();

    StartTask(Scan);

    EXPECT_EQ(appState.busyPhase, Scanning);
    EXPECT_EQ(appState.viewMode, Pages);
    EXPECT_EQ(appState.pageId, PageSystemOverview);
    EXPECT_EQ(appState.pageIndex, 0);
    EXPECT_EQ(appState.frame.hitAreaCount, 0);
    for (int i = 0; i < kCatalogueItemCount; ++i) {
        EXPECT_EQ(appState.itemSelected[i], 0);
        EXPECT_EQ(appState.itemStatus[i], Unplanned);
    }
    EXPECT_EQ(machine().threads.threadsStarted, 1);
    EXPECT_EQ(machine().window.repaintRequests, 1);
}

TEST_F(WorkerTest, PrepareReviewClearsStatusesButKeepsTheSelection) {
    SelectEverything();
    appState.pageId = PageGamingSetup;
    StartTask(PrepareReview);
    EXPECT_EQ(appState.busyPhase, CheckingSelection);
    EXPECT_EQ(appState.pageId, PageGamingSetup);
    EXPECT_EQ(appState.itemSelected[4], 1);
    EXPECT_EQ(appState.itemStatus[4], Unplanned);
}

TEST_F(WorkerTest, ApplyKeepsTheConfirmedStatuses) {
    SelectEverything();
    appState.viewMode = Review;
    StartTask(Apply);
    EXPECT_EQ(appState.busyPhase, Applying);
    EXPECT_EQ(appState.viewMode, Review);
    EXPECT_EQ(appState.itemStatus[0], Ready);
}

struct TaskCase {
    WorkerTask task;
    ViewMode viewBefore;
    ViewMode viewAfter;
};

class TaskDoneTest : public WorkerTest, public ::testing::WithParamInterface<TaskCase> {};

TEST_P(TaskDoneTest, ShowsTheViewOfTheTaskResult) {
    const TaskCase& c = GetParam();
    appState.viewMode = c.viewBefore;
    appState.pageId = PageRestoreSettings;
    StartTask(c.task);
    appState.pageIndex = 2;
    appState.hoverId = 12;
    appState.focusId = 12;

    sim::RunPendingThreads(); // the body returns and posts TaskDone
    ASSERT_EQ(machine().messages.postedMessages.size(), 1u);
    sim::PumpPostedMessages();

    EXPECT_EQ(appState.busyPhase, Idle);
    EXPECT_EQ(appState.viewMode, c.viewAfter);
    EXPECT_EQ(appState.pageIndex, 0);
    EXPECT_EQ(appState.hoverId, -1);
    EXPECT_EQ(appState.focusId, 12); // the result's frame settles it
}

INSTANTIATE_TEST_SUITE_P(Tasks, TaskDoneTest,
                         ::testing::Values(TaskCase{Scan, ChangeReport, Pages},
                                           TaskCase{Apply, Review, ChangeReport},
                                           TaskCase{PrepareReview, Pages, Review},
                                           TaskCase{RecoveryScan, Pages, RecoveryReview},
                                           TaskCase{RevertAll, RecoveryReview, RecoveryReport}));

TEST_F(WorkerTest, TaskDoneDuringScanningKeepsViewAndPage) {
    appState.busyPhase = Scanning;
    appState.viewMode = Review;
    appState.pageId = PageBeforeAfter;
    appState.pageIndex = 1;
    HandleTaskDone();
    EXPECT_EQ(appState.viewMode, Review);
    EXPECT_EQ(appState.pageId, PageBeforeAfter);
    EXPECT_EQ(appState.pageIndex, 0);
    EXPECT_EQ(appState.busyPhase, Idle);
}

TEST_F(WorkerTest, ThreadCreationFailureShowsTheLockedScreenAtOnce) {
    machine().Fail(sim::Call::CreateThread, os::kErrorNotEnoughMemory);
    appState.scan.eligible = 1; // even after an eligible scan
    appState.viewMode = Review;
    StartTask(PrepareReview);
    EXPECT_EQ(appState.busyPhase, Idle);
    EXPECT_EQ(appState.viewMode, Pages);
    EXPECT_EQ(appState.scan.eligible, 0);
    EXPECT_TRUE(machine().threads.pendingThreads.empty());
    EXPECT_EQ(machine().window.repaintRequests, 1);
}

} // namespace
