// The one-second timer: the gaming session, the live sample, and a repaint of
// what changed by itself.
#include "ui/timer.h"

#include "bench/frame_import.h"
#include "bench/imported_frames.h"
#include "bench/live_usage.h"
#include "core/app_state.h"
#include "gaming/gaming_session.h"
#include "os/window.h"
#include "ui/frame.h"

namespace {

bool OnLiveOverview() {
    return appState.viewMode == Pages && appState.pageId == PageSystemOverview && appState.pageIndex == 0;
}

} // namespace

bool TickMayChangeWindow(bool sessionRan, int32_t captureTargetBefore) {
    if (appState.busyPhase != Idle || appState.viewMode != Pages ||
        os::IsWindowMinimised(appState.mainWindow)) {
        return false;
    }
    // A session or capture that started or ended changes the header and the page.
    if (SessionRuns() != sessionRan || appState.usageCaptureTarget != captureTargetBefore) {
        return true;
    }
    if (OnLiveOverview()) {
        return true; // the usage cards and the suggested step
    }
    if (appState.pageId == PageGamingSession && SessionRuns()) {
        return true; // the remaining minutes and the link countdown
    }
    // The frame-time sub-page shows nothing of a running capture.
    return appState.pageId == PageBeforeAfter && CaptureRuns() && appState.pageIndex == 0;
}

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
    if (TickMayChangeWindow(sessionRan, captureTarget)) {
        RepaintChanges();
    }
}

void HandleVerdictTick() {
    if (ContinueImportedFramesVerdict()) {
        return;
    }
    if (appState.busyPhase == Idle && appState.viewMode == Pages && appState.pageId == PageBeforeAfter &&
        appState.pageIndex == 1 && !os::IsWindowMinimised(appState.mainWindow)) {
        RepaintChanges();
    }
}

void HandleFramesReadMessage() {
    FinishFrameImport();
    RepaintChanges();
}
