#include "core/app_state.h"

#include <cstring>
#include <cwchar>

AppState appState;

void ResetAppState() {
    // Every field is plain data, so zero is a valid start before the few
    // non-zero initial values.
    std::memset(static_cast<void*>(&appState), 0, sizeof appState);
    appState.busyPhase = Scanning;
    appState.viewMode = Pages;
    appState.pageId = PageGamingSetup;
    appState.pageCount = 1;
    appState.hoverId = -1;
    appState.focusId = -1;
    appState.announced.focusIndex = -1;
    appState.scan.cpuKind = CpuKind::Unknown;
    appState.gaming.durationMinutes = 60;
    std::wcscpy(appState.gaming.statusText, L"Only tick browsers you can leave in the background.");
    appState.liveUsage = {-1.0, -1.0, -1.0};
    appState.usageCaptureTarget = -1;
}

bool SessionRuns() {
    return appState.gaming.deadlineTick != 0;
}

bool CaptureRuns() {
    return appState.usageCaptureTarget >= 0;
}
