// The changes verified since the Before frame capture was imported, in the
// player's words, and which of them Restore settings can tick.
#pragma once

#include <cstddef>

#include "core/app_state.h"

struct ChangesSinceBefore {
    int items[kCatalogueItemCount]; // in index order
    int count;
    // By item: its restore is on Restore settings now (a settings item whose
    // valid record the last scan found, the setting still changed).
    bool restorable[kCatalogueItemCount];
    int restorableCount;
};

// Empty while Before holds no capture.
ChangesSinceBefore ReadChangesSinceBefore();

// "Changed since Before: Windows Balanced, Microsoft News (Revert all only)":
// in shown at most two names, then how many more; in full every name.
void FormatChangesLine(const ChangesSinceBefore& changes, wchar_t* shown, size_t shownUnits, wchar_t* full,
                       size_t fullUnits);

// The status line when the verdict is worse, naming the changes and the way back.
void FormatWorseAdvice(const ChangesSinceBefore& changes, wchar_t* text, size_t units);

// What the undo button's screen reader description says: the settings it ticks.
void FormatUndoDescription(const ChangesSinceBefore& changes, wchar_t* text, size_t units);
