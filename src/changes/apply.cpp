#include "changes/apply.h"

#include <cwchar>

#include "catalogue/animations.h"
#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "catalogue/recovery_records.h"
#include "changes/app_scripts.h"
#include "core/change_history.h"
#include "scan/scan.h"

namespace {

constexpr wchar_t kAnimationRecord[] = L"on";

bool Same(const wchar_t* left, const wchar_t* right) {
    return std::wcscmp(left, right) == 0;
}

// Writes the item's record before its change; a refusal for the key itself
// (volatile, or a link to another key) is kept for the report.
bool WriteRecordBeforeChange(int item, const wchar_t* text) {
    const RecordWrite written = WriteRecoveryRecord(item, text);
    const bool keyRefused = written == RecordKeyVolatile || written == RecordKeyLinked;
    appState.recordKeyRefused[item] = keyRefused ? written : 0;
    return written == RecordWritten;
}

// Setup: the setting's record goes in before its change, but never over a value
// of that name that cannot be read as a record (a newer version's, say): Revert
// all and that version must still find it. Ready when the record was written.
ItemStatus WriteSettingRecord(int item, const wchar_t* text) {
    wchar_t saved[kRecoveryValueUnits];
    if (ReadRecoveryValue(item, saved) == RecordUnusable) {
        return RecordUnverified; // the record is kept, the setting left alone
    }
    return WriteRecordBeforeChange(item, text) ? Ready : Skipped;
}

bool PassesGate(int item, PlanDirection direction) {
    const ScanResult& scan = appState.scan;
    if (!scan.eligible) {
        return false;
    }
    if (direction == SetupDirection) {
        return scan.changeOffered[item] != 0;
    }
    return !IsAppItem(item) && scan.restoreOffered[item] != 0;
}

// Setup: the switch did not happen when the plan still reads as the one left, so
// the record just written goes again; any other reading keeps it.
void RollBackPlanRecord() {
    wchar_t now[kSchemeStringUnits];
    if (GetActiveSchemeString(now) && Same(now, appState.scan.activeScheme)) {
        DeleteRecoveryValueIfEquals(kPlanItem, appState.scan.activeScheme);
    }
}

ItemStatus ApplyPlan(PlanDirection direction) {
    const ScanResult& scan = appState.scan;
    const bool setup = direction == SetupDirection;
    const os::Guid& activate = setup ? os::kBalancedSchemeGuid : RestoreSchemeGuid(scan.rememberedPlan);
    const wchar_t* expectedStart = setup ? scan.activeScheme : kBalancedScheme;
    const wchar_t* expectedEnd = setup ? kBalancedScheme : scan.rememberedPlan;

    wchar_t current[kSchemeStringUnits];
    if (!GetActiveSchemeString(current)) {
        return Skipped;
    }
    if (Same(current, appState.reviewSnapshot.targetScheme)) {
        return AlreadySet;
    }
    if (!Same(current, expectedStart) || !SchemeExists(activate)) {
        return Skipped;
    }
    if (setup) {
        const ItemStatus recorded = WriteSettingRecord(kPlanItem, scan.activeScheme);
        if (recorded != Ready) {
            return recorded; // nothing was changed
        }
    }
    wchar_t after[kSchemeStringUnits];
    if (os::PowerSetActiveScheme(activate) == 0 && GetActiveSchemeString(after) && Same(after, expectedEnd)) {
        return Confirmed;
    }
    if (setup) {
        RollBackPlanRecord();
    }
    return Unconfirmed;
}

ItemStatus ApplyAnimation(int item, PlanDirection direction) {
    const bool setup = direction == SetupDirection;
    const AnimationSetting wanted = setup ? AnimationOff : AnimationOn;
    const AnimationSetting changeable = setup ? AnimationOn : AnimationOff;
    const AnimationSetting state = GetAnimationState(item);
    if (state == wanted) {
        return AlreadySet;
    }
    if (state != changeable) {
        return Skipped; // not reported, or neither state
    }
    if (setup) {
        const ItemStatus recorded = WriteSettingRecord(item, kAnimationRecord);
        if (recorded != Ready) {
            return recorded; // nothing was changed
        }
    }
    if (SetAnimationState(item, wanted == AnimationOn) && GetAnimationState(item) == wanted) {
        return Confirmed;
    }
    // Still on: the setting was not changed, so the record just written goes again.
    if (setup && GetAnimationState(item) == AnimationOn) {
        DeleteRecoveryValueIfEquals(item, kAnimationRecord);
    }
    return Unconfirmed;
}

// The record naming fullName, verified before anything reaches Windows. Sets
// *written when this call wrote it.
bool VerifiedAppRecord(int item, const wchar_t* fullName, bool* written) {
    wchar_t saved[kRecoveryValueUnits];
    *written = false;
    const RecordRead read = ReadRecoveryValue(item, saved);
    if (read == RecordValid) {
        return Same(saved, fullName); // an earlier removal of the same package
    }
    if (read != RecordAbsent || !WriteRecordBeforeChange(item, fullName)) {
        return false; // unusable, or not written
    }
    *written = true;
    return ReadRecoveryValue(item, saved) == RecordValid && Same(saved, fullName);
}

ItemStatus ApplyApp(int item) {
    const wchar_t* fullName = catalogue[item].installedFullName;
    if (!IsValidPackageFullName(fullName, catalogue[item].packageName, catalogue[item].publisherId)) {
        return Skipped;
    }
    bool written = false;
    if (!VerifiedAppRecord(item, fullName, &written)) {
        return RecordUnverified;
    }
    switch (RemoveApp(item, fullName)) {
    case AppRemoved:
        return Confirmed;
    case AppAlreadyAbsent:
        if (!written) {
            return AlreadySet; // the older record stays
        }
        return DeleteRecoveryValueIfEquals(item, fullName) ? AlreadySet : Unconfirmed;
    default:
        return Unconfirmed; // the record is kept
    }
}

// After the final scan: what Windows shows now decides, and a verified restore
// clears the record it made obsolete.
void VerifyItem(int item, PlanDirection direction) {
    ItemStatus& status = appState.itemStatus[item];
    const ItemStatus availability = ItemAvailability(item, direction);
    if (status == Confirmed && availability != AlreadySet) {
        status = Unconfirmed;
    }
    if (direction == RestoreDirection && item < kFirstAppItem && status == Confirmed) {
        const wchar_t* expected = item == kPlanItem ? appState.reviewSnapshot.targetScheme : kAnimationRecord;
        if (!DeleteRecoveryValueIfEquals(item, expected)) {
            status = Unconfirmed;
        }
    }
    if (status == AlreadySet && availability != AlreadySet) {
        status = Skipped;
    }
}

// The report's Verified items, kept past it for the Benchmark page.
void NoteVerifiedItems(PlanDirection direction) {
    BeginChangeReport();
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        if (appState.itemSelected[item] && appState.itemStatus[item] == Confirmed) {
            NoteVerifiedOutcome(item, direction == SetupDirection);
        }
    }
}

} // namespace

ItemStatus ApplyItem(int item, PlanDirection direction) {
    if (!PassesGate(item, direction)) {
        return Skipped;
    }
    if (item == kPlanItem) {
        return ApplyPlan(direction);
    }
    if (item < kFirstAppItem) {
        return ApplyAnimation(item, direction);
    }
    return ApplyApp(item);
}

void RunApplyTask() {
    for (int32_t& refused : appState.recordKeyRefused) {
        refused = 0;
    }
    PlanAgainForApply();
    if (appState.readyCount == 0) {
        return; // the report shows the statuses of the new plan
    }
    const PlanDirection direction = CurrentPlanDirection();
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        if (appState.itemSelected[item] && appState.itemStatus[item] == Ready) {
            appState.itemStatus[item] = ApplyItem(item, direction);
        }
    }
    RunScan();
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        if (appState.itemSelected[item]) {
            VerifyItem(item, direction);
        }
    }
    NoteVerifiedItems(direction);
}
