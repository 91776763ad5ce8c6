// The System overview page: live usage, hardware details, gaming checks and
// performance checks, one sub-page each.
#pragma once

// Paints the body of the current sub-page and sets pageCount to 4.
void PaintOverviewPage();

// CommandId 70: opens Taskmgr.exe from the system directory; nothing is reported.
void OpenTaskManager();
