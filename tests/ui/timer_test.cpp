#include "ui/input.h"
#include "ui/timer.h"

#include "ui/ui_fixture.h"

namespace {

enum class Repaint { Nothing, Areas, WholeWindow };

struct RepaintCase {
    const char* name;
    BusyPhase phase;
    ViewMode view;
    PageId page;
    int pageIndex;
    bool session;
    bool capture;
    bool minimised;
    Repaint repaint;
};

class TimerRepaintTest : public UiTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(TimerRepaintTest, RepaintsOnlyWhatChangesByItself) {
    const RepaintCase& c = GetParam();
    appState.busyPhase = c.phase;
    appState.viewMode = c.view;
    appState.pageId = c.page;
    appState.pageIndex = c.pageIndex;
    appState.gaming.deadlineTick = c.session ? machine().desktop.tickCount + 60000 : 0; // a minute left
    appState.usageCaptureTarget = c.capture ? 0 : -1;
    machine().window.minimised = c.minimised;
    HandleTimerTick();
    EXPECT_EQ(Invalidations(), c.repaint == Repaint::WholeWindow ? 1 : 0);
    EXPECT_EQ(machine().window.invalidBoxes.empty(), c.repaint != Repaint::Areas);
    EXPECT_EQ(machine().window.updates, 0); // invalidated, never painted synchronously
}

INSTANTIATE_TEST_SUITE_P(
    Rule, TimerRepaintTest,
    ::testing::Values(
        RepaintCase{"LiveOverview", Idle, Pages, PageSystemOverview, 0, false, false, false, Repaint::Areas},
        RepaintCase{"OtherOverviewSubPage", Idle, Pages, PageSystemOverview, 1, false, false, false,
                    Repaint::Nothing},
        RepaintCase{"QuietPage", Idle, Pages, PageGamingSetup, 0, false, false, false, Repaint::Nothing},
        RepaintCase{"SessionPageWhileASessionRuns", Idle, Pages, PageGamingSession, 0, true, false, false,
                    Repaint::Areas},
        RepaintCase{"SessionPageWithoutSession", Idle, Pages, PageGamingSession, 0, false, false, false,
                    Repaint::Nothing},
        RepaintCase{"SessionRunsOnAnotherPage", Idle, Pages, PageRemoveApps, 0, true, false, false,
                    Repaint::Nothing},
        RepaintCase{"BenchmarkWhileACaptureRuns", Idle, Pages, PageBeforeAfter, 0, false, true, false,
                    Repaint::Areas},
        RepaintCase{"FrameTimesWhileACaptureRuns", Idle, Pages, PageBeforeAfter, 1, false, true, false,
                    Repaint::Nothing},
        RepaintCase{"BenchmarkWithoutCapture", Idle, Pages, PageBeforeAfter, 0, false, false, false,
                    Repaint::Nothing},
        RepaintCase{"CaptureRunsOnAnotherPage", Idle, Pages, PageGamingSetup, 0, false, true, false,
                    Repaint::Nothing},
        RepaintCase{"Minimised", Idle, Pages, PageSystemOverview, 0, true, true, true, Repaint::Nothing},
        RepaintCase{"Review", Idle, Review, PageSystemOverview, 0, false, false, false, Repaint::Nothing},
        RepaintCase{"ChangeReport", Idle, ChangeReport, PageGamingSession, 0, true, false, false,
                    Repaint::Nothing},
        RepaintCase{"Scanning", Scanning, Pages, PageSystemOverview, 0, false, false, false,
                    Repaint::Nothing},
        RepaintCase{"ApplyingWithASession", Applying, Pages, PageGamingSession, 0, true, false, false,
                    Repaint::Nothing},
        RepaintCase{"CheckingRecords", CheckingRecords, Pages, PageSystemOverview, 0, true, true, false,
                    Repaint::Nothing},
        RepaintCase{"Restoring", Restoring, Pages, PageSystemOverview, 0, true, true, false,
                    Repaint::Nothing}),
    [](const ::testing::TestParamInfo<RepaintCase>& test) { return test.param.name; });

} // namespace
