// Dispatch: the one place every command is carried out.
#pragma once

#include "core/commands.h"

// Carries out one command and repaints at once; ignores negative ids and every
// command while a task runs.
void Dispatch(CommandId id);
