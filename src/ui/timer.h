// The one-second timer and its repaint rule.
#pragma once

#include <cstdint>

// WM_TIMER, every 1000 ms.
void HandleTimerTick();

// WM_TIMER of the frame-time verdict's timer: the next part of the verdict,
// and when it is done, a repaint of what it changed.
void HandleVerdictTick();

// The frame reading's completion message: the captures read into their slot
// (or the refusal), then a repaint of what changed.
void HandleFramesReadMessage();

// Whether the tick may have changed what the window shows, after the tick's
// session and capture steps, given whether a session ran and the capture
// target before them: then the frame is built and compared with the one on
// screen.
bool TickMayChangeWindow(bool sessionRan, int32_t captureTargetBefore);
