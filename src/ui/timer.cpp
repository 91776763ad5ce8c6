// The one-second timer: the gaming session, the live sample, and a repaint only
// of what changes by itself.
#include "ui/timer.h"

#include "bench/benchmark_layout.h"
#include "bench/live_usage.h"
#include "core/app_state.h"
#include "gaming/gaming_layout.h"
#include "gaming/gaming_session.h"
#include "os/window.h"
#include "scan/overview_layout.h"
#include "scan/overview_page.h"

namespace {

bool OnLiveOverview() {
    return appState.viewMode == Pages && appState.pageId == PageSystemOverview && appState.pageIndex == 0;
}

constexpr TickRepaint kNothing{false, nullptr, 0};
constexpr TickRepaint kWholeWindow{true, nullptr, 0};

template <size_t count> constexpr TickRepaint Areas(const os::CanvasBox (&areas)[count]) {
    return TickRepaint{false, areas, count};
}

} // namespace

TickRepaint RepaintAfterTick(bool sessionRan, int32_t captureTargetBefore) {
    const bool shown = appState.busyPhase == Idle && appState.viewMode == Pages &&
                       !os::IsWindowMinimised(appState.mainWindow);
    // A session or capture that started or ended changes the header and the page's face.
    const bool faceChanges =
        SessionRuns() != sessionRan || appState.usageCaptureTarget != captureTargetBefore;
    if (shown && !faceChanges && OnLiveOverview()) {
        // Mostly the CPU figure alone changes, and the suggestion stays.
        static os::CanvasBox liveAreas[kMaxLiveAreas];
        return TickRepaint{false, liveAreas, LiveAreasToRepaint(liveAreas)};
    }
    // Off a live tick, the cards are not on the screen or are repainted whole.
    ForgetShownUsageCards();
    if (!shown) {
        return kNothing;
    }
    if (faceChanges) {
        return kWholeWindow;
    }
    if (appState.pageId == PageGamingSession && SessionRuns()) {
        return Areas(gaming_layout::kSessionTickAreas);
    }
    // The frame-time sub-page shows nothing of a running capture.
    if (appState.pageId == PageBeforeAfter && CaptureRuns() && appState.pageIndex == 0) {
        return Areas(benchmark_layout::kCaptureAreas);
    }
    return kNothing;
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
    const TickRepaint repaint = RepaintAfterTick(sessionRan, captureTarget);
    if (repaint.wholeWindow) {
        os::InvalidateWindow(appState.mainWindow);
    }
    os::InvalidateCanvasBoxes(appState.mainWindow, repaint.areas, repaint.areaCount);
}
