// The one-second timer and its repaint rule.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os/canvas.h"

// WM_TIMER, every 1000 ms.
void HandleTimerTick();

// What a tick repaints: nothing, the whole window (the page changes its face),
// or only the areas that change by themselves, in canvas units.
struct TickRepaint {
    bool wholeWindow;
    const os::CanvasBox* areas;
    size_t areaCount;
};

// The rule, after the tick's session and capture steps, given whether a session
// ran and the capture target before them.
TickRepaint RepaintAfterTick(bool sessionRan, int32_t captureTargetBefore);
