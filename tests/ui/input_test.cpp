#include "ui/input.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "os/keyboard.h"
#include "ui/frame_layout.h"
#include "ui/ui_fixture.h"

namespace {

using InputTest = UiTest;

// Centres of areas of the overview frame at 96 DPI.
constexpr int kRescanX = 838, kRescanY = 34;
constexpr int kPerformanceTabX = 244, kTabY = 90; // "Performance", PageId 0
constexpr int kEmptyX = 400, kEmptyY = 400;

TEST_F(InputTest, HitTestTurnsClientPixelsIntoCanvasUnitsAtTheSystemDpi) {
    // The tab "Overview" covers units 32..167 x 70..109.
    EXPECT_EQ(HitTest(At(32, 70)), 2);
    EXPECT_EQ(HitTest(At(167, 109)), 2);
    EXPECT_EQ(HitTest(At(31, 70)), -1);
    EXPECT_EQ(HitTest(At(167, 110)), -1);
    EXPECT_EQ(HitTest(At(168, 90)), -1); // between two tabs
    EXPECT_EQ(HitTest(At(-5, -5)), -1);

    appState.systemDpi = 144;             // 1.5 pixels a unit, rounded to the nearest unit
    EXPECT_EQ(HitTest(At(47, 105)), -1);  // 31.33 -> 31
    EXPECT_EQ(HitTest(At(48, 105)), 2);   // 32
    EXPECT_EQ(HitTest(At(251, 164)), 2);  // 167.33, 109.33
    EXPECT_EQ(HitTest(At(251, 165)), -1); // 110
}

TEST_F(InputTest, OfOverlappingAreasTheOnePaintedLastWins) {
    appState.frame.hitAreas[0] = HitArea{0, 0, 100, 100, 7};
    appState.frame.hitAreas[1] = HitArea{0, 90, 100, 100, 8};
    appState.frame.hitAreaCount = 2;
    EXPECT_EQ(HitTest(At(50, 95)), 8);
    EXPECT_EQ(HitTest(At(50, 50)), 7);
}

TEST_F(InputTest, MouseMoveSetsTheHoverRepaintsOnlyOnAChangeAndSetsTheCursorEveryTime) {
    HandleMouseMove(At(kRescanX, kRescanY));
    EXPECT_EQ(appState.hoverId, 10);
    EXPECT_EQ(RepaintRequests(), 1);
    PaintFrame();
    HandleMouseMove(At(kRescanX + 1, kRescanY));
    EXPECT_EQ(RepaintRequests(), 1);
    HandleMouseMove(At(kEmptyX, kEmptyY));
    EXPECT_EQ(appState.hoverId, -1);
    EXPECT_EQ(RepaintRequests(), 2);
    EXPECT_EQ(machine().input.cursors, std::vector<std::string>({"IDC_HAND", "IDC_HAND", "IDC_ARROW"}));
}

TEST_F(InputTest, PressMoveOffAndReleaseDoesNothing) {
    HandleLeftButtonDown(At(kPerformanceTabX, kTabY));
    EXPECT_EQ(appState.focusId, PageGamingSetup); // the ring follows the press
    EXPECT_EQ(RepaintRequests(), 1);
    HandleMouseMove(At(kEmptyX, kEmptyY));
    HandleLeftButtonUp(At(kEmptyX, kEmptyY));
    EXPECT_EQ(appState.pageId, PageSystemOverview);
    EXPECT_EQ(machine().window.updates, 0);
}

TEST_F(InputTest, ReleasingOnAnotherAreaDoesNothing) {
    HandleLeftButtonDown(At(kEmptyX, kEmptyY));
    HandleLeftButtonUp(At(kPerformanceTabX, kTabY));
    EXPECT_EQ(appState.pageId, PageSystemOverview);
}

TEST_F(InputTest, MovingBackBeforeTheReleaseCarriesTheCommandOut) {
    HandleLeftButtonDown(At(kPerformanceTabX, kTabY));
    HandleMouseMove(At(kEmptyX, kEmptyY));
    HandleMouseMove(At(kPerformanceTabX + 20, kTabY));
    HandleLeftButtonUp(At(kPerformanceTabX + 20, kTabY));
    EXPECT_EQ(appState.pageId, PageGamingSetup);
    EXPECT_EQ(appState.focusId, PageGamingSetup); // the tab is still there
    EXPECT_EQ(machine().window.updates, 1);
}

class TabTest : public UiTest {
  protected:
    void Tab(bool shift = false) {
        machine().input.shiftDown = shift;
        HandleKeyDown(os::kKeyTab, 0);
    }
};

TEST_F(TabTest, TabWithNothingFocusedTakesTheFirstAreaAndShiftTabTheLast) {
    // Areas: Rescan 10, tabs 2 0 1 4 5 3, Next 12. An id the frame no longer
    // has counts as nothing focused.
    for (int focused : {-1, 57}) {
        appState.focusId = focused;
        Tab();
        EXPECT_EQ(appState.focusId, 10);
        appState.focusId = focused;
        Tab(true);
        EXPECT_EQ(appState.focusId, 12);
    }
    EXPECT_EQ(RepaintRequests(), 4);
}

TEST_F(TabTest, TabAndShiftTabFollowRegistrationOrderAndWrap) {
    appState.focusId = 12;
    Tab();
    EXPECT_EQ(appState.focusId, 10);
    Tab();
    EXPECT_EQ(appState.focusId, 2);
    Tab(true);
    Tab(true);
    EXPECT_EQ(appState.focusId, 12);
}

TEST_F(TabTest, TabContinuesAfterTheFirstOfTwoAreasSharingTheFocusedId) {
    appState.gaming.deadlineTick = 1000;
    PaintFrame(); // the session button (4) comes first, the Gaming Mode tab (4) later
    ASSERT_EQ(appState.frame.hitAreas[0].id, 4);
    appState.focusId = 4;
    Tab();
    EXPECT_EQ(appState.focusId, 10);
}

TEST_F(TabTest, TabWithNoAreasDoesNothing) {
    appState.frame.hitAreaCount = 0;
    appState.focusId = 3;
    Tab();
    EXPECT_EQ(appState.focusId, 3);
    EXPECT_EQ(RepaintRequests(), 0);
}

TEST_F(InputTest, HeldEnterCarriesTheFocusedCommandOutOnce) {
    appState.focusId = PageGamingSetup;
    HandleKeyDown(os::kKeyEnter, 0x001C0001);
    EXPECT_EQ(appState.pageId, PageGamingSetup);
    // The auto-repeats, with bit 30 set, are ignored.
    PaintFrame();
    appState.focusId = PageRemoveApps;
    HandleKeyDown(os::kKeyEnter, 0x401C0001);
    HandleKeyDown(os::kKeyEnter, 0x401C0001);
    EXPECT_EQ(appState.pageId, PageGamingSetup);
    EXPECT_EQ(machine().window.updates, 1);
}

TEST_F(InputTest, SpaceCarriesTheFocusedCommandOut) {
    appState.focusId = PageRemoveApps;
    HandleKeyDown(os::kKeySpace, 0x00390001);
    EXPECT_EQ(appState.pageId, PageRemoveApps);
}

TEST_F(InputTest, EscapeLeavesTheReviewAndTheRecoveryReviewAndNothingElse) {
    appState.viewMode = Review;
    appState.pageIndex = 1;
    HandleKeyDown(os::kKeyEscape, 0);
    EXPECT_EQ(appState.viewMode, Pages);
    EXPECT_EQ(appState.pageIndex, 0);

    appState.viewMode = RecoveryReview;
    appState.pageIndex = 2;
    HandleKeyDown(os::kKeyEscape, 0);
    EXPECT_EQ(appState.viewMode, Pages);
    EXPECT_EQ(appState.pageIndex, 0);

    for (ViewMode view : {Pages, ChangeReport, RecoveryReport}) {
        appState.viewMode = view;
        appState.pageIndex = 1;
        const int updates = machine().window.updates;
        HandleKeyDown(os::kKeyEscape, 0);
        EXPECT_EQ(appState.viewMode, view);
        EXPECT_EQ(appState.pageIndex, 1);
        EXPECT_EQ(machine().window.updates, updates);
    }
}

TEST_F(InputTest, OtherKeysDoNothing) {
    appState.focusId = PageGamingSetup;
    HandleKeyDown(0x41, 0); // A
    EXPECT_EQ(appState.pageId, PageSystemOverview);
    EXPECT_EQ(RepaintRequests(), 0);
}

// The window procedure's route: start-up on a PC whose scan finds nothing shows
// the locked screen, and a click on "Try again" starts the scan again.
using InputThroughTheWindow = SimTest;

TEST_F(InputThroughTheWindow, AClickOnTryAgainStartsTheScanAgain) {
    sim::machine().powerShell.installed = false; // the scan finds nothing
    ASSERT_EQ(RunQuillmarsh(), 0);
    sim::RunPendingThreads();
    sim::PumpPostedMessages();
    ASSERT_EQ(appState.busyPhase, Idle);
    sim::Deliver(os::WindowEventKind::Paint);
    ASSERT_EQ(appState.frame.hitAreaCount, 2);

    // The sim's client is 920 x 666: a canvas unit is a pixel.
    constexpr os::CanvasBox button = frame_layout::kTryAgainButton;
    const int64_t tryAgain = (button.CentreY() << 16) | button.CentreX();
    sim::Deliver(os::WindowEventKind::LeftButtonDown, 0, tryAgain);
    sim::Deliver(os::WindowEventKind::LeftButtonUp, 0, tryAgain);
    EXPECT_EQ(appState.busyPhase, Scanning);
    EXPECT_EQ(sim::machine().threads.threadsStarted, 2);
    sim::Deliver(os::WindowEventKind::Paint);
    EXPECT_EQ(appState.frame.hitAreaCount, 0); // the busy screen
    sim::DestroyMainWindow();
}

} // namespace
