#include "ui/input.h"

// Hit testing, focus, Dispatch and the timer's work land with the canvas interface.

void HandleMouseMove(int64_t /*position*/) {}

void HandleLeftButtonDown(int64_t /*position*/) {}

void HandleLeftButtonUp(int64_t /*position*/) {}

void HandleKeyDown(uint64_t /*key*/, int64_t /*keyFlags*/) {}

void HandleTimerTick() {}
