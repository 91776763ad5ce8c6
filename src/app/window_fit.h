// Sizing the main window so that it fits the work area.
#pragma once

#include "os/os_types.h"

constexpr int kLowestDpi = 61;

struct WindowFit {
    int dpi;   // the DPI the window is sized for
    int width; // outer size
    int height;
    int clientWidth; // 920 x 666 canvas units at that DPI
    int clientHeight;
};

// Tries every DPI from startDpi down to 61 and keeps the first whose outer window
// fits the work area; when none fits, the 61-DPI size is kept. adjust turns a
// client rectangle into the outer rectangle of the window style.
WindowFit FitWindow(int startDpi, const os::Rect& workArea, os::Rect (*adjust)(os::Rect client));

// Centres an outer size in the work area (integer division towards zero).
int CentreOrigin(int workStart, int workEnd, int size);
