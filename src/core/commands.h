// CommandId: the integer id of a clickable area or a key action. Every input
// ends in one Dispatch of one id. A negative id is drawn disabled and is not
// clickable.
#pragma once

using CommandId = int;

namespace cmd {

constexpr CommandId None = -1;

// 0 to 5: the six tabs, each the PageId it opens; 4 is also the header's
// "Gaming session active" button.
constexpr CommandId FirstPage = 0;
constexpr CommandId LastPage = 5;

constexpr CommandId Rescan = 10; // also "Try again" and "Done and rescan"
constexpr CommandId PreviousPage = 11;
constexpr CommandId NextPage = 12;
constexpr CommandId BackToPages = 13;
constexpr CommandId GamingChecks = 14;
constexpr CommandId AcknowledgeDataLoss = 15;
constexpr CommandId ConfirmChanges = 16;
constexpr CommandId ClearSelection = 17;
constexpr CommandId ReviewSelection = 18; // "Apply   →"

// 40 to 45: Windows Settings shortcuts; 46: the Store library.
constexpr CommandId FirstShortcut = 40;
constexpr CommandId StoreLibrary = 46;

// 50 to 70: Gaming Mode, the Benchmark page and the overview's Task Manager
// button, carried out by their pages (ui/page_commands).
constexpr CommandId FirstGamingBenchmarkCommand = 50;
constexpr CommandId LastGamingBenchmarkCommand = 70;
constexpr CommandId FirstBrowserRow = 50; // to 53
constexpr CommandId FirstDuration = 54;   // to 56
constexpr CommandId RefreshProcesses = 57;
constexpr CommandId StartSession = 60;
constexpr CommandId LinkWindow = 61;
constexpr CommandId EndSession = 62;
constexpr CommandId RecordBefore = 63;
constexpr CommandId RecordAfter = 64;
constexpr CommandId ImportBefore = 65;
constexpr CommandId ImportAfter = 66;
constexpr CommandId CancelSample = 67;
constexpr CommandId TaskManager = 70;

// 71: the overview's performance checks sub-page.
constexpr CommandId PerformanceChecks = 71;

// 80 to 82: Revert all and its recovery review.
constexpr CommandId RevertAll = 80;
constexpr CommandId CancelRecovery = 81;
constexpr CommandId ConfirmRevertAll = 82;
// The frame-time comparison's "Undo in Restore settings": Restore settings with
// the changes made since Before ticked, for review.
constexpr CommandId UndoChangesSinceBefore = 83;

// 100 to 109: the item rows of the list pages, item = id - 100.
constexpr CommandId FirstItemRow = 100;
constexpr CommandId LastItemRow = 109;

} // namespace cmd
