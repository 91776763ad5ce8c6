// What the change reports of this run verified, kept past the report itself
// (a scan clears the statuses), so the Benchmark page can tell which changes
// came between the Before and the After frame capture.
#pragma once

#include <cstdint>

#include "core/app_state.h"

// Numbers the change reports (Apply and Revert all) finished in this run, from
// 1; 0 means none yet.
uint32_t BeginChangeReport();

// The item read verified in the report begun last: changed (true, the setup
// direction) or put back (false: a restore or Revert all).
void NoteVerifiedOutcome(int item, bool changed);

// The Before (slot 0) or After (slot 1) frame capture was just accepted; a new
// Before forgets After's point, as it empties After.
void NoteFrameCaptureImported(int slot);

// The item's last verified outcome is a change, made after the Before capture
// was imported and, when After holds a capture, before it was: a change since
// Before that After measured and that was not put back since.
bool ChangedSinceBefore(int item, bool afterHeld);
