// Where the keyboard focus goes after a command: the rule the mouse, the keys
// and the screen reader all follow.
#pragma once

#include "core/commands.h"

// Whether the frame on screen has a clickable area of the command.
bool FrameHasArea(CommandId id);

// After a command or a finished task, in the first frame with areas: the focus
// stays on the control that had it when the frame still has it, the pager keeps
// it when the page turned onto its first or last page, else it goes to the
// page's primary control, else to the page's first control that stays in the
// program, else to the screen's first.
void SettleFocus();
