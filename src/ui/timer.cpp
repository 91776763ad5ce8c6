// The one-second timer: the gaming session, the live sample, and a repaint only
// of what changes by itself.
#include "bench/live_usage.h"
#include "core/app_state.h"
#include "gaming/gaming_session.h"
#include "os/window.h"
#include "ui/input.h"

namespace {

bool OnLiveOverview() {
    return appState.viewMode == Pages && appState.pageId == PageSystemOverview && appState.pageIndex == 0;
}

} // namespace

void HandleTimerTick() {
    // The recovery tasks may end the session on the worker: leave it alone.
    if (appState.busyPhase == CheckingRecords || appState.busyPhase == Restoring) {
        return;
    }
    const bool sessionRan = SessionRuns();
    const int32_t captureTarget = appState.usageCaptureTarget;
    if (sessionRan) {
        GamingSessionTick();
    }
    // A running capture is sampled also while minimised or during a scan.
    if (CaptureRuns() ||
        (appState.busyPhase == Idle && OnLiveOverview() && !os::IsWindowMinimised(appState.mainWindow))) {
        SampleLiveUsage();
    }
    if (appState.busyPhase != Idle || appState.viewMode != Pages ||
        os::IsWindowMinimised(appState.mainWindow)) {
        return;
    }
    const bool repaint = (appState.pageId == PageGamingSession && SessionRuns()) ||
                         (appState.pageId == PageBeforeAfter && CaptureRuns()) || OnLiveOverview() ||
                         SessionRuns() != sessionRan || appState.usageCaptureTarget != captureTarget;
    if (repaint) {
        os::InvalidateWindow(appState.mainWindow);
    }
}
