// Dispatch: the one place every command is carried out.
#pragma once

#include "core/commands.h"

// Carries out one command and repaints at once; ignores negative ids, every
// command while a task runs and every command while another is carried out (a
// message that its question's modal loop delivers).
void Dispatch(CommandId id);

// A command is being carried out: Dispatch has not yet returned.
bool CommandUnderWay();
