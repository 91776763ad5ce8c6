#include "app/main_window.h"

#include "app/worker.h"
#include "bench/imported_frames.h"
#include "bench/live_usage.h"
#include "core/app_state.h"
#include "gaming/gaming_session.h"
#include "os/canvas.h"
#include "os/sound.h"
#include "ui/accessibility.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/timer.h"

namespace {

constexpr os::WindowEventResult kHandled{true, 0};
constexpr os::WindowEventResult kDefault{false, 0};

// Closing is refused while a task that changes the system runs.
bool CloseIsRefused(BusyPhase phase) {
    return phase == Applying || phase == CheckingRecords || phase == Restoring;
}

os::WindowEventResult OnClose() {
    if (CloseIsRefused(appState.busyPhase)) {
        os::BeepWarning();
        return kHandled;
    }
    return kDefault; // DefWindowProcW destroys the window
}

os::WindowEventResult OnDestroy() {
    if (appState.gaming.trackedCount > 0) {
        EndGamingSession();
    }
    CloseGpuCounterQuery();
    os::ReleaseCanvas();
    os::PostQuit(0);
    return kHandled;
}

os::WindowEventResult OnEndSession(bool sessionEnds) {
    // While the recovery scan reads the gaming session and while Revert all ends
    // it itself, the worker has it: the interface thread leaves it alone.
    const bool workerHasSession = appState.busyPhase == CheckingRecords || appState.busyPhase == Restoring;
    if (sessionEnds && !workerHasSession && appState.gaming.trackedCount > 0) {
        EndGamingSession();
    }
    return kHandled;
}

} // namespace

os::WindowEventResult HandleMainWindowEvent(os::WindowHandle /*window*/, const os::WindowEvent& event) {
    switch (event.kind) {
    case os::WindowEventKind::Close:
        return OnClose();
    case os::WindowEventKind::Destroy:
        return OnDestroy();
    case os::WindowEventKind::EndSession:
        return OnEndSession(event.wParam != 0);
    case os::WindowEventKind::EraseBackground:
        // Every paint covers what it repaints from the off-screen bitmap.
        return os::WindowEventResult{true, 1};
    case os::WindowEventKind::Paint:
        PaintFrame();
        return kHandled;
    case os::WindowEventKind::KeyDown:
        HandleKeyDown(event.wParam, event.lParam);
        return kHandled;
    case os::WindowEventKind::Timer:
        if (event.wParam == kVerdictTimerId) {
            HandleVerdictTick();
        } else {
            HandleTimerTick();
        }
        return kHandled;
    case os::WindowEventKind::MouseMove:
        HandleMouseMove(event.lParam);
        return kHandled;
    case os::WindowEventKind::LeftButtonDown:
        HandleLeftButtonDown(event.lParam);
        return kHandled;
    case os::WindowEventKind::LeftButtonUp:
        HandleLeftButtonUp(event.lParam);
        return kHandled;
    case os::WindowEventKind::TaskDone:
        HandleTaskDone();
        return kHandled;
    case os::WindowEventKind::AccessibleAction:
        HandleAccessibleAction(static_cast<CommandId>(event.wParam));
        return kHandled;
    case os::WindowEventKind::FramesRead:
        HandleFramesReadMessage();
        return kHandled;
    }
    return kDefault;
}
