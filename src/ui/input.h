// Mouse, keyboard and the one-second timer.
#pragma once

#include <cstdint>

void HandleMouseMove(int64_t position);
void HandleLeftButtonDown(int64_t position);
void HandleLeftButtonUp(int64_t position);
void HandleKeyDown(uint64_t key, int64_t keyFlags);
void HandleTimerTick();
