#include "app/startup.h"

#include "app/main_window.h"
#include "app/window_fit.h"
#include "app/worker.h"
#include "bench/live_usage.h"
#include "core/app_state.h"
#include "core/canvas.h"
#include "gaming/gaming_session.h"
#include "os/display.h"
#include "os/process.h"
#include "os/window.h"

namespace {

constexpr wchar_t kInstanceMutexName[] = L"Local\\Quillmarsh.Settings.1";
constexpr uint32_t kTimerId = 1;
constexpr uint32_t kTimerPeriodMs = 1000;
constexpr uint32_t kDwmUseImmersiveDarkMode = 20;
constexpr uint32_t kDwmCaptionColour = 35;
constexpr uint32_t kCaptionColour = 0x00160E0A; // HeaderBand

// Another copy in this logon session owns the mutex (or it cannot be made).
bool AnotherCopyRuns() {
    uint32_t lastError = 0;
    const bool created = os::CreateNamedMutex(kInstanceMutexName, &lastError);
    return !created || lastError == os::kErrorAlreadyExists;
}

} // namespace

int RunQuillmarsh() {
    ResetAppState();
    os::DeclareSystemDpiAware();
    if (AnotherCopyRuns()) {
        return 0;
    }
    os::RegisterMainWindowClass(kWindowClassName, HandleMainWindowEvent); // a failure shows at creation

    os::Rect workArea{};
    os::GetWorkArea(&workArea);
    const WindowFit fit = FitWindow(os::GetSystemDpi(), workArea, os::AdjustMainWindowRect);
    appState.systemDpi = fit.dpi;

    CreateFonts();

    const int x = CentreOrigin(workArea.left, workArea.right, fit.width);
    const int y = CentreOrigin(workArea.top, workArea.bottom, fit.height);
    appState.mainWindow = os::CreateMainWindow(kWindowClassName, kWindowTitle, x, y, fit.width, fit.height);
    if (!appState.mainWindow) {
        return 1;
    }
    // Results ignored: older builds keep the default title bar.
    os::SetTitleBarAttribute(appState.mainWindow, kDwmUseImmersiveDarkMode, 1);
    os::SetTitleBarAttribute(appState.mainWindow, kDwmCaptionColour, kCaptionColour);
    os::ShowMainWindow(appState.mainWindow);
    // The busy screen is painted now, so the steps below (a question about a
    // leftover session, the counter query, the scan's PowerShell) never hold back
    // the first frame.
    os::UpdateWindowNow(appState.mainWindow);

    ReviewLeftoverSession(); // may ask over the visible busy screen
    OpenGpuCounterQuery();
    SampleLiveUsage(); // also sets the CPU time baseline
    os::StartWindowTimer(appState.mainWindow, kTimerId, kTimerPeriodMs);
    StartTask(Scan);

    os::RunMessageLoop();
    return 0;
}
