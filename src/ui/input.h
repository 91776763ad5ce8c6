// Mouse and keyboard.
#pragma once

#include <cstdint>

#include "core/commands.h"

// The id of the area of the last painted frame under the client pixel packed in
// a mouse message's lParam (of overlapping areas the one painted last), or -1.
CommandId HitTest(int64_t position);

void HandleMouseMove(int64_t position);
void HandleLeftButtonDown(int64_t position);
void HandleLeftButtonUp(int64_t position);
void HandleKeyDown(uint64_t key, int64_t keyFlags);
