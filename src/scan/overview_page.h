// The System overview page: live usage, hardware details, gaming checks and
// performance checks, one sub-page each.
#pragma once

#include <cstddef>

// Paints the body of the current sub-page and sets pageCount to 4.
void PaintOverviewPage();

// The Processor row of the live usage sub-page: the cores and the processor name,
// cut to the row's buffer.
constexpr size_t kDetailRowUnits = 400;
void FormatProcessorRow(wchar_t (&text)[kDetailRowUnits]);

// The TaskManager command: opens Taskmgr.exe from the system directory; nothing is reported.
void OpenTaskManager();
