// The Before and after page: usage captures and frame-time comparisons.
#pragma once

// Paints the body of the current sub-page and sets pageCount to 2.
void PaintBenchmarkPage();

#include "core/commands.h"

// Carries out CommandIds 63 to 67 (record, import, cancel); returns whether it
// handled the id.
bool HandleBenchmarkCommand(CommandId id);
