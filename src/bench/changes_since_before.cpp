#include "bench/changes_since_before.h"

#include <cwchar>

#include "catalogue/catalogue.h"
#include "core/change_history.h"
#include "core/format.h"
#include "core/text.h"

namespace {

constexpr int kNamesShown = 2; // three with their notes would not fit the line

bool Holds(const FrameCapture& capture) {
    return capture.intervalCount > 0;
}

// Appends to text, cut at its capacity like every formatted text.
void Append(wchar_t* text, size_t units, const wchar_t* more) {
    const size_t length = std::wcslen(text);
    if (length + 1 < units) {
        CopyText(text + length, units - length, more);
    }
}

const wchar_t* WayBackNote(const ChangesSinceBefore& changes, int item) {
    if (changes.restorable[item]) {
        return L"";
    }
    return IsAppItem(item) ? L" (Revert all only)" : L" (nothing to restore)";
}

void AppendNames(const ChangesSinceBefore& changes, int limit, wchar_t* text, size_t units) {
    for (int at = 0; at < changes.count && at < limit; ++at) {
        const int item = changes.items[at];
        if (at > 0) {
            Append(text, units, L", ");
        }
        Append(text, units, catalogue[item].title);
        Append(text, units, WayBackNote(changes, item));
    }
}

// One or two names, else how many: the status line has room for no more.
void FormatShortNames(const ChangesSinceBefore& changes, wchar_t* text, size_t units) {
    if (changes.count == 1) {
        CopyText(text, units, catalogue[changes.items[0]].title);
    } else if (changes.count == 2) {
        FormatText(text, units, L"%ls and %ls", catalogue[changes.items[0]].title,
                   catalogue[changes.items[1]].title);
    } else {
        FormatText(text, units, L"%d changes since Before", changes.count);
    }
}

} // namespace

ChangesSinceBefore ReadChangesSinceBefore() {
    ChangesSinceBefore changes{};
    if (!Holds(appState.frameCaptures[0])) {
        return changes;
    }
    const bool afterHeld = Holds(appState.frameCaptures[1]);
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        if (!ChangedSinceBefore(item, afterHeld)) {
            continue;
        }
        changes.items[changes.count++] = item;
        changes.restorable[item] = item < kSettingsItemCount && appState.scan.restoreOffered[item] != 0;
        changes.restorableCount += changes.restorable[item] ? 1 : 0;
    }
    return changes;
}

void FormatChangesLine(const ChangesSinceBefore& changes, wchar_t* shown, size_t shownUnits, wchar_t* full,
                       size_t fullUnits) {
    CopyText(shown, shownUnits, L"Changed since Before: ");
    AppendNames(changes, kNamesShown, shown, shownUnits);
    if (changes.count > kNamesShown) {
        wchar_t more[32];
        FormatText(more, L", and %d more", changes.count - kNamesShown);
        Append(shown, shownUnits, more);
    }
    CopyText(full, fullUnits, L"Changed since Before: ");
    AppendNames(changes, kCatalogueItemCount, full, fullUnits);
}

void FormatWorseAdvice(const ChangesSinceBefore& changes, wchar_t* text, size_t units) {
    if (changes.count == 0) {
        CopyText(text, units,
                 L"Worse after the change. To undo it, open Restore settings, or use Revert all.");
        return;
    }
    wchar_t names[160];
    FormatShortNames(changes, names, 160);
    const bool one = changes.count == 1;
    if (changes.restorableCount == 0) {
        FormatText(text, units, L"Worse after %ls. Restore settings cannot undo %ls: use Revert all.", names,
                   one ? L"it" : L"them");
        return;
    }
    wchar_t ticked[32];
    if (changes.restorableCount == changes.count) {
        CopyText(ticked, 32, one ? L"it" : L"them");
    } else {
        FormatText(ticked, L"%d of them", changes.restorableCount);
    }
    FormatText(text, units,
               L"Worse after %ls. Undo in Restore settings ticks %ls for review, or use Revert all.", names,
               ticked);
}

void FormatUndoDescription(const ChangesSinceBefore& changes, wchar_t* text, size_t units) {
    wchar_t names[320] = L"";
    for (int at = 0; at < changes.count; ++at) {
        const int item = changes.items[at];
        if (!changes.restorable[item]) {
            continue;
        }
        if (names[0] != L'\0') {
            Append(names, 320, L", ");
        }
        Append(names, 320, catalogue[item].title);
    }
    FormatText(text, units,
               L"Opens Restore settings with %ls ticked. Nothing changes until you review and confirm.",
               names);
}
