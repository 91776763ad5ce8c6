// The Before and after page: usage captures and frame-time comparisons.
#pragma once

#include "core/commands.h"

// Paints the body of the current sub-page and sets pageCount to 2.
void PaintBenchmarkPage();

// One Before / After / Difference row at the height y. A negative value means no
// data and shows a dash; a difference of two "%" values is in percentage points.
void PaintComparisonRow(int y, const wchar_t* label, double before, double after, const wchar_t* suffix);

// Carries out CommandIds 63 to 67 (record, import, cancel); returns whether it
// handled the id.
bool HandleBenchmarkCommand(CommandId id);
