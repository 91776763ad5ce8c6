// The System overview page: live usage, hardware details, gaming checks and
// performance checks, one sub-page each.
#pragma once

#include <cstddef>
#include <iterator>

#include "os/canvas.h"
#include "scan/overview_layout.h"

// Paints the body of the current sub-page and sets pageCount to 4.
void PaintOverviewPage();

// Redraws the live usage cards of the frame the last whole paint drew, renaming
// their accessible elements in place.
void RepaintUsageCards();

// The Processor row of the live usage sub-page: the cores and the processor name,
// cut to the row's buffer.
constexpr size_t kDetailRowUnits = 400;
void FormatProcessorRow(wchar_t (&text)[kDetailRowUnits]);

// Whether the live figures now call for another suggested next step than the one
// last painted (each step is one constant text).
bool SuggestionChanged();

// A live tick's areas: the value and the bar of each card whose face differs from
// what the last live tick had repainted (all of them when that is not known), and
// the suggested step when it changes. Records the faces as shown; returns the count.
constexpr size_t kMaxLiveAreas = std::size(overview_layout::kLiveAreas);
size_t LiveAreasToRepaint(os::CanvasBox (&areas)[kMaxLiveAreas]);
// What the cards show is no longer known: the figures changed without a live
// tick's repaint, or the cards are off the screen.
void ForgetShownUsageCards();

// The TaskManager command: opens Taskmgr.exe from the system directory; nothing is reported.
void OpenTaskManager();
