#include "app/main_window.h"

#include "app/startup.h"
#include "support/sim_test.h"

namespace {

class MainWindowTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_EQ(RunQuillmarsh(), 0); // start-up up to the message loop
        sim::RunPendingThreads();
        sim::PumpPostedMessages(); // the start-up scan's TaskDone
        ASSERT_EQ(appState.busyPhase, Idle);
        machine().beeps = 0;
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
    EXPECT_EQ(machine().beeps, refused ? 1 : 0);
    EXPECT_EQ(machine().quitPosted, !refused);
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
    EXPECT_TRUE(machine().quitPosted);
    EXPECT_EQ(machine().quitCode, 0);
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
    for (const sim::CanvasOp& op : machine().canvasOps) {
        found = found || (op.kind == sim::CanvasOp::Text && op.text == L"Checking recovery records...");
    }
    EXPECT_TRUE(found);
    ASSERT_FALSE(machine().canvasOps.empty());
    const sim::CanvasOp& background = machine().canvasOps.front();
    EXPECT_EQ(background.kind, sim::CanvasOp::Fill);
    EXPECT_EQ(background.width, 921);
    EXPECT_EQ(background.height, 667);
    EXPECT_EQ(background.colour, 0x0019110Du); // #0D1119
}

} // namespace
