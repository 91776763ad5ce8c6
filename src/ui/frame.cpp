#include "ui/frame.h"

#include "core/app_state.h"
#include "core/canvas.h"
#include "core/palette.h"
#include "os/canvas.h"

namespace {

const wchar_t* BusyTitle(BusyPhase phase) {
    static const wchar_t* const kTitles[] = {
        L"",
        L"Reading your rig...",
        L"Applying and verifying...",
        L"Checking selected settings...",
        L"Checking recovery records...",
        L"Restoring and verifying...",
    };
    return kTitles[phase];
}

} // namespace

void PaintFrame() {
    appState.memoryDc = os::BeginCanvasPaint(appState.mainWindow);
    if (!appState.memoryDc) {
        return;
    }
    appState.hitAreaCount = 0;
    appState.pageCount = 1;
    FillRoundRect(0, 0, kCanvasWidth + 1, kCanvasHeight + 1, 0, palette::WindowBackground);
    if (appState.busyPhase != Idle) {
        DrawLabel(40, 240, 840, 60, 4, palette::PrimaryText, BusyTitle(appState.busyPhase), kTextCentred);
    }
    os::EndCanvasPaint(appState.mainWindow);
    appState.memoryDc = nullptr;
}
