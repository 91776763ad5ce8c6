#include "app/main_window.h"

#include "app/startup.h"
#include "core/commands.h"
#include "gaming/gaming_fixture.h"
#include "os/process.h"
#include "support/sim_test.h"
#include "ui/dispatch.h"

namespace {

class MainWindowTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_EQ(RunQuillmarsh(), 0); // start-up up to the message loop
        sim::RunPendingThreads();
        sim::PumpPostedMessages(); // the start-up scan's TaskDone
        ASSERT_EQ(appState.busyPhase, Idle);
        machine().dialogs.beeps = 0;
    }
    void TearDown() override {
        sim::DestroyMainWindow(); // the program's end, which gives back what start-up took
        SimTest::TearDown();
    }
};

class CloseTest : public MainWindowTest, public ::testing::WithParamInterface<std::pair<BusyPhase, bool>> {};

TEST_P(CloseTest, IsRefusedWithABeepOnlyWhileTheSystemIsBeingChanged) {
    const auto [phase, refused] = GetParam();
    appState.busyPhase = phase;
    sim::Deliver(os::WindowEventKind::Close);
    EXPECT_EQ(machine().window.destroyed, !refused);
    EXPECT_EQ(machine().dialogs.beeps, refused ? 1 : 0);
    EXPECT_EQ(machine().messages.quitPosted, !refused);
}

INSTANTIATE_TEST_SUITE_P(Phases, CloseTest,
                         ::testing::Values(std::make_pair(Idle, false), std::make_pair(Scanning, false),
                                           std::make_pair(Applying, true),
                                           std::make_pair(CheckingSelection, false),
                                           std::make_pair(CheckingRecords, true),
                                           std::make_pair(Restoring, true)));

TEST_F(MainWindowTest, DestroyPostsQuitWithCodeZero) {
    const os::WindowEventResult result = sim::Deliver(os::WindowEventKind::Destroy);
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(result.value, 0);
    EXPECT_TRUE(machine().messages.quitPosted);
    EXPECT_EQ(machine().messages.quitCode, 0);
}

TEST_F(MainWindowTest, DestroyReleasesTheBitmapThePaintsKept) {
    sim::Deliver(os::WindowEventKind::Paint);
    ASSERT_TRUE(machine().canvas.canvasKept);
    sim::Deliver(os::WindowEventKind::Destroy);
    EXPECT_FALSE(machine().canvas.canvasKept);
}

TEST_F(MainWindowTest, EraseBackgroundIsSwallowed) {
    const os::WindowEventResult result = sim::Deliver(os::WindowEventKind::EraseBackground);
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(result.value, 1);
}

TEST_F(MainWindowTest, EndSessionReturnsZeroWithoutRepainting) {
    const int invalidations = machine().window.invalidations;
    const os::WindowEventResult result = sim::Deliver(os::WindowEventKind::EndSession, 1);
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(result.value, 0);
    EXPECT_EQ(machine().window.invalidations, invalidations);
    EXPECT_FALSE(machine().window.destroyed);
}

TEST_F(MainWindowTest, PaintShowsTheBusyTitleOfTheRunningTask) {
    appState.busyPhase = CheckingRecords;
    sim::Deliver(os::WindowEventKind::Paint);
    bool found = false;
    for (const sim::CanvasOp& op : machine().canvas.canvasOps) {
        found = found || (op.kind == sim::CanvasOp::Text && op.text == L"Checking recovery records...");
    }
    EXPECT_TRUE(found);
    ASSERT_FALSE(machine().canvas.canvasOps.empty());
    const sim::CanvasOp& background = machine().canvas.canvasOps.front();
    EXPECT_EQ(background.kind, sim::CanvasOp::Fill);
    EXPECT_EQ(background.width, 921);
    EXPECT_EQ(background.height, 667);
    EXPECT_EQ(background.colour, 0x0019110Du); // #0D1119
}

// --- a Gaming Mode session at the window's end and at log-off --------------------

// Two browsers this program lowered, tracked and still running.
class SessionAtWindowEndTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (const uint32_t id : {100u, 104u}) {
            Browser(id, L"chrome.exe");
            sim::ChangePriorityBehindTheProgramsBack(id, os::kBelowNormalPriorityClass);
            appState.gaming.trackedRecords[appState.gaming.trackedCount++] = RecordOf(id, kChrome);
        }
        appState.gaming.deadlineTick = machine().desktop.tickCount + 60000;
        machine().calls.clear();
    }
    static bool BothRestored() {
        return ClassOf(100) == os::kNormalPriorityClass && ClassOf(104) == os::kNormalPriorityClass;
    }
};

TEST_F(SessionAtWindowEndTest, DestroyRestoresTheBrowsersBeforeTheCounterQueryIsClosed) {
    sim::DestroyMainWindow();
    EXPECT_TRUE(BothRestored());
    EXPECT_EQ(appState.gaming.trackedCount, 0);
    EXPECT_FALSE(SessionRuns());
    const auto& calls = machine().calls;
    const auto lastRestore = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
        return call.rfind("SetPriorityClass", 0) == 0;
    });
    const auto closed = std::find(calls.begin(), calls.end(), "PdhCloseQuery");
    ASSERT_NE(lastRestore, calls.rend());
    ASSERT_NE(closed, calls.end());
    EXPECT_LT(calls.rend() - lastRestore - 1, closed - calls.begin());
    EXPECT_TRUE(machine().messages.quitPosted);
}

struct EndSessionCase {
    const char* name;
    uint64_t wParam;
    BusyPhase phase;
    bool restores;
};

class EndSessionWithBrowsersTest : public SessionAtWindowEndTest,
                                   public ::testing::WithParamInterface<EndSessionCase> {};

TEST_P(EndSessionWithBrowsersTest, RestoresUnlessTheSessionGoesOnOrRevertAllRestoresItself) {
    appState.busyPhase = GetParam().phase;
    sim::Deliver(os::WindowEventKind::EndSession, GetParam().wParam);
    EXPECT_EQ(BothRestored(), GetParam().restores);
    EXPECT_EQ(appState.gaming.trackedCount, GetParam().restores ? 0 : 2);
    appState.busyPhase = Idle;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndSessionWithBrowsersTest,
    ::testing::Values(EndSessionCase{"LogOff", 1, Idle, true},
                      EndSessionCase{"LogOffWhileScanning", 1, Scanning, true},
                      // The recovery scan's worker reads the tracked records meanwhile.
                      EndSessionCase{"LogOffWhileCheckingRecords", 1, CheckingRecords, false},
                      EndSessionCase{"LogOffCancelled", 0, Idle, false},
                      EndSessionCase{"LogOffDuringRevertAll", 1, Restoring, false}),
    [](const ::testing::TestParamInfo<EndSessionCase>& test) { return test.param.name; });

// A log-off that arrives while the recovery scan runs leaves the session to the
// worker, which lists it whole.
TEST_F(SessionAtWindowEndTest, ALogOffDuringTheRecoveryScanLeavesTheSessionToTheWorker) {
    appState.viewMode = Pages;
    Dispatch(cmd::RevertAll);
    ASSERT_EQ(appState.busyPhase, CheckingRecords);
    sim::Deliver(os::WindowEventKind::EndSession, 1); // before the worker has read the session
    EXPECT_EQ(CallCount("SetPriorityClass"), 0);
    sim::RunPendingThreads();
    sim::PumpPostedMessages();
    EXPECT_EQ(appState.viewMode, RecoveryReview);
    EXPECT_EQ(appState.recoveryEntries[kRecoveryEntryCount - 1].state, Restorable);
    EXPECT_EQ(appState.gaming.trackedCount, 2);
}

TEST_F(MainWindowTest, WithNothingTrackedTheEndTouchesNeitherProcessesNorTheRecord) {
    machine().calls.clear();
    sim::Deliver(os::WindowEventKind::EndSession, 1);
    sim::DestroyMainWindow();
    EXPECT_EQ(CallCount("OpenProcess"), 0);
    EXPECT_EQ(CallCount("Reg"), 0);
}
// --- end of a Gaming Mode session at the window's end and at log-off -------------

} // namespace
