// Where the keyboard focus goes after a command: the rule the mouse, the keys
// and the screen reader all follow.
#pragma once

#include "core/commands.h"

// Whether the frame on screen has a clickable area of the command.
bool FrameHasArea(CommandId id);

// After a command or a finished task, in the first frame with areas: the focus
// stays on the control that had it when the frame still has it, else it goes to
// the page's first control (the first area the page registered, or the first
// area when the page has none).
void SettleFocus();
