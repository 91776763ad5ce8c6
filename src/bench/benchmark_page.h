// The Before and after page: usage captures and frame-time comparisons.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/frame_bootstrap.h"

#include "core/commands.h"

// Paints the body of the current sub-page (usage, frame times, the chart) and sets pageCount to 3.
void PaintBenchmarkPage();

// One Before / After / Difference row at the height y. A negative value means no
// data and shows a dash; a difference of two "%" values is in percentage points.
void PaintComparisonRow(int y, const wchar_t* label, double before, double after, const wchar_t* suffix);

// The texts of a comparison row's three cells: each value with "%.2f" and the
// suffix, the difference always signed, a dash for no data.
constexpr size_t kComparisonCellUnits = 100;
struct ComparisonCells {
    wchar_t before[kComparisonCellUnits];
    wchar_t after[kComparisonCellUnits];
    wchar_t difference[kComparisonCellUnits];
};
ComparisonCells FormatComparisonCells(double before, double after, const wchar_t* suffix);

// The Difference cell of a frame-time row with its verdict: the change, signed,
// with its word ("better", "worse", "within noise" or "no verdict"), and its
// 95% interval, as framestats compare gives them.
struct JudgedCell {
    wchar_t change[kComparisonCellUnits];
    wchar_t interval[kComparisonCellUnits];
};
JudgedCell FormatJudgedCell(const FigureComparison& figure, const wchar_t* suffix);
const wchar_t* VerdictWord(Verdict verdict);
// Never the only sign: the word says the same.
uint32_t VerdictColour(Verdict verdict);

// The line under the table for a frame-time slot that holds a capture: its
// intervals, duration and application name (at most 90 units, never half a surrogate pair).
void FormatCaptureLine(int slot, wchar_t* text, size_t units);

// Whether any figure of the frame-time verdict is worse.
bool FrameVerdictWorse();

// Whether the page offers to open Restore settings with the changes since
// Before ticked: the verdict is worse and Restore settings can undo one of them.
struct ChangesSinceBefore;
bool OffersUndoOfChanges(const ChangesSinceBefore& changes);

// Carries out CommandIds 63 to 67 (record, import, cancel); returns whether it
// handled the id.
bool HandleBenchmarkCommand(CommandId id);
