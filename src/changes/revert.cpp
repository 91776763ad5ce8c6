#include "changes/revert.h"

#include <cwchar>

#include "catalogue/animations.h"
#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "catalogue/recovery_records.h"
#include "changes/app_scripts.h"
#include "core/app_state.h"
#include "core/change_history.h"
#include "core/format.h"
#include "core/text.h"
#include "gaming/gaming_session.h"
#include "os/power.h"

namespace {

RecoveryEntry& Entry(int item) {
    return appState.recoveryEntries[item];
}

CurrentState PlanState(const wchar_t* savedValue) {
    wchar_t active[kSchemeStringUnits];
    if (!GetActiveSchemeString(active)) {
        return NeitherState;
    }
    if (std::wcscmp(active, savedValue) == 0) {
        return OriginalState;
    }
    if (std::wcscmp(active, kBalancedScheme) != 0) {
        return NeitherState; // the user chose another plan since
    }
    return SchemeExists(RestoreSchemeGuid(savedValue)) ? StillChanged : NeitherState;
}

CurrentState AnimationState(int item) {
    switch (GetAnimationState(item)) {
    case AnimationOn:
        return OriginalState;
    case AnimationOff:
        return StillChanged;
    case AnimationUnreported:
        break;
    }
    return NeitherState;
}

CurrentState AppItemState(int item) {
    switch (CheckOrRegisterApp(item, false)) {
    case AppMissing:
        return StillChanged;
    case AppPresent:
        return OriginalState;
    default:
        return NeitherState;
    }
}

// What the recovery page shows for where the item stands now.
RecoveryState AsRecoveryState(CurrentState state) {
    switch (state) {
    case StillChanged:
        return Restorable;
    case OriginalState:
        return AlreadyOriginal;
    case NeitherState:
        break;
    }
    return Untouched;
}

// The item's state now, or Untouched when its record is no longer the one reviewed.
RecoveryState RecheckedState(int item) {
    if (!RecoveryValueMatchesEntry(item)) {
        return Untouched;
    }
    return AsRecoveryState(CurrentItemState(item, Entry(item).savedValue));
}

void ScanGamingEntry() {
    const GamingSession& session = appState.gaming;
    RecoveryEntry& entry = Entry(kGamingEntry);
    if (session.trackedCount > 0) {
        entry.state = Restorable;
        ++appState.entryCount;
        ++appState.actionableCount;
        FormatText(appState.gamingEntryText,
                   L"End Gaming Mode and restore matching browser priorities. %d %ls tracked.",
                   session.trackedCount, CountNoun(session.trackedCount, L"process", L"processes"));
    } else if (session.persistFailed || session.leftoverPending) {
        // The leftover session is reviewed on the Gaming session page, never here.
        entry.state = Untouched;
        ++appState.entryCount;
        CopyText(appState.gamingEntryText, kStatusTextUnits,
                 L"Open Gaming Mode to review the previous session or retry cleanup separately.");
    }
}

// Pass 1: only what the user reviewed may go on.
void RecheckReviewed(int item) {
    RecoveryEntry& entry = Entry(item);
    if (entry.state != Restorable && entry.state != AlreadyOriginal) {
        return;
    }
    const RecoveryState now = RecheckedState(item);
    entry.state = entry.state == AlreadyOriginal && now != AlreadyOriginal ? Untouched : now;
}

// Pass 2, on this worker thread: the interface leaves the session alone meanwhile.
void EndGamingEntry() {
    RecoveryEntry& entry = Entry(kGamingEntry);
    if (entry.state != Restorable) {
        return;
    }
    GamingSession& session = appState.gaming;
    if (session.trackedCount == 0) {
        entry.state = AlreadyOriginal;
        CopyText(appState.gamingEntryText, kStatusTextUnits, L"The session ended before confirmation.");
        return;
    }
    EndGamingSession();
    CopyText(appState.gamingEntryText, kStatusTextUnits, session.statusText);
    if (session.trackedCount > 0) {
        entry.state = RetryLater;
    } else {
        entry.state = session.persistFailed ? RecordNotCleared : Restored;
    }
}

// The restore call itself; whether it took effect is for the verify pass.
RecoveryState RestoreItem(int item) {
    if (item == kPlanItem) {
        return os::PowerSetActiveScheme(RestoreSchemeGuid(Entry(item).savedValue)) == 0 ? Restored
                                                                                        : RetryLater;
    }
    if (item < kFirstAppItem) {
        return SetAnimationState(item, true) ? Restored : RetryLater;
    }
    return CheckOrRegisterApp(item, true) == AppPresent ? Restored : StoreReinstall;
}

// Pass 3.
void PutBack(int item) {
    RecoveryEntry& entry = Entry(item);
    if (entry.state != Restorable) {
        return;
    }
    const RecoveryState now = RecheckedState(item);
    entry.state = now == Restorable ? RestoreItem(item) : now;
}

// Pass 4: the original state must be seen, and only the reviewed record is cleared.
void VerifyAndClear(int item) {
    RecoveryEntry& entry = Entry(item);
    const RecoveryState state = entry.state;
    if (state != AlreadyOriginal && state != Restored && state != RetryLater && state != StoreReinstall) {
        return;
    }
    if (CurrentItemState(item, entry.savedValue) == OriginalState) {
        if (state == RetryLater || state == StoreReinstall) {
            entry.state = Restored;
        }
        if (!DeleteRecoveryValueIfEquals(item, entry.savedValue)) {
            entry.state = RecordNotCleared;
        }
        return;
    }
    if (state == AlreadyOriginal) {
        entry.state = Untouched;
    } else {
        entry.state = IsAppItem(item) ? StoreReinstall : RetryLater;
    }
}

// The items seen back in their original state, kept past the report for the
// Benchmark page: they are no longer changed since its Before capture.
void NoteOriginalStates() {
    BeginChangeReport();
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        const RecoveryState state = Entry(item).state;
        if (state == Restored || state == AlreadyOriginal || state == RecordNotCleared) {
            NoteVerifiedOutcome(item, false);
        }
    }
}

} // namespace

CurrentState CurrentItemState(int item, const wchar_t* savedValue) {
    if (item == kPlanItem) {
        return PlanState(savedValue);
    }
    if (item < kFirstAppItem) {
        return AnimationState(item);
    }
    return AppItemState(item);
}

void RunRecoveryScanTask() {
    for (RecoveryEntry& entry : appState.recoveryEntries) {
        entry.state = NoRecord;
        std::wmemset(entry.savedValue, L'\0', kRecoveryValueUnits);
    }
    appState.gamingEntryText[0] = L'\0';
    appState.entryCount = 0;
    appState.actionableCount = 0;
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        RecoveryEntry& entry = Entry(item);
        const RecordRead read = ReadRecoveryValue(item, entry.savedValue);
        if (read == RecordAbsent) {
            continue;
        }
        entry.state =
            read == RecordUnusable ? Untouched : AsRecoveryState(CurrentItemState(item, entry.savedValue));
        ++appState.entryCount;
        if (entry.state != Untouched) {
            ++appState.actionableCount;
        }
    }
    ScanGamingEntry();
}

void RunRevertAllTask() {
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        RecheckReviewed(item);
    }
    EndGamingEntry();
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        PutBack(item);
    }
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        VerifyAndClear(item);
    }
    NoteOriginalStates();
}
