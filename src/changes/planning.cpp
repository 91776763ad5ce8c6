#include "changes/planning.h"

#include <cwchar>

#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "changes/copy_after_removal.h"
#include "core/text.h"
#include "scan/inventory.h"
#include "scan/scan.h"

namespace {

bool Same(const wchar_t* left, const wchar_t* right) {
    return std::wcscmp(left, right) == 0;
}

void RecordSnapshot(PlanDirection direction) {
    const ScanResult& scan = appState.scan;
    ReviewSnapshot& snapshot = appState.reviewSnapshot;
    snapshot.reviewedCpuKind = scan.cpuKind;
    CopyText(snapshot.reviewedScheme, kSchemeStringUnits, scan.activeScheme);
    CopyText(snapshot.targetScheme, kSchemeStringUnits,
             direction == RestoreDirection ? scan.rememberedPlan : kBalancedScheme);
    for (int item = kFirstAppItem; item < kCatalogueItemCount; ++item) {
        CopyText(snapshot.reviewedFullNames[item], kPackageNameUnits, catalogue[item].installedFullName);
    }
}

ItemStatus PlanAvailability(PlanDirection direction) {
    const ScanResult& scan = appState.scan;
    const ReviewSnapshot& snapshot = appState.reviewSnapshot;
    if (scan.activeScheme[0] == L'\0') {
        return Skipped;
    }
    if (Same(scan.activeScheme, snapshot.targetScheme)) {
        return AlreadySet;
    }
    if (!Same(scan.activeScheme, snapshot.reviewedScheme)) {
        return Skipped;
    }
    if (direction == SetupDirection) {
        return scan.changeOffered[kPlanItem] ? Ready : Skipped;
    }
    if (!scan.restoreOffered[kPlanItem] || !Same(scan.rememberedPlan, snapshot.targetScheme)) {
        return Skipped;
    }
    return SchemeExists(RestoreSchemeGuid(scan.rememberedPlan)) ? Ready : Skipped;
}

ItemStatus AnimationAvailability(int item, PlanDirection direction) {
    const ScanResult& scan = appState.scan;
    const AnimationSetting wanted = direction == RestoreDirection ? AnimationOn : AnimationOff;
    const AnimationSetting state = scan.animationState[item];
    if (state == AnimationUnreported) {
        return Skipped; // Windows did not report it
    }
    if (state == wanted) {
        return AlreadySet;
    }
    const int32_t offered =
        direction == RestoreDirection ? scan.restoreOffered[item] : scan.changeOffered[item];
    return offered ? Ready : Skipped;
}

ItemStatus AppAvailability(int item, PlanDirection direction) {
    const ScanResult& scan = appState.scan;
    if (LookupInventoryNumber(L"apps") == 0) {
        return Skipped; // the package list was not read
    }
    if (direction == RestoreDirection) {
        return Skipped; // apps come back through Revert all only
    }
    if (scan.seenCount[item] == 0) {
        return AlreadySet; // not installed
    }
    if (!scan.changeOffered[item]) {
        return Skipped;
    }
    // An update since the review installed another package than the one reviewed.
    return Same(appState.reviewSnapshot.reviewedFullNames[item], catalogue[item].installedFullName) ? Ready
                                                                                                    : Skipped;
}

} // namespace

PlanDirection CurrentPlanDirection() {
    return appState.pageId == PageRestoreSettings ? RestoreDirection : SetupDirection;
}

ItemStatus ItemAvailability(int item, PlanDirection direction) {
    const ScanResult& scan = appState.scan;
    if (!scan.eligible || scan.cpuKind != appState.reviewSnapshot.reviewedCpuKind) {
        return Skipped;
    }
    if (item == kPlanItem) {
        return PlanAvailability(direction);
    }
    if (item < kFirstAppItem) {
        return AnimationAvailability(item, direction);
    }
    return AppAvailability(item, direction);
}

namespace {

// Which planning pass runs: the review's, or Apply's against the review's
// snapshot.
enum class PlanPass { Review, Apply };

void PlanSelectedItems(PlanPass pass) {
    const PlanDirection direction = CurrentPlanDirection();
    if (pass == PlanPass::Review) {
        RecordSnapshot(direction); // before the scan, from the scan the user saw
    }
    RunScan();
    appState.appsSelected = false;
    appState.readyCount = 0;
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        if (!appState.itemSelected[item]) {
            continue; // unselected items keep their status
        }
        const ItemStatus availability = ItemAvailability(item, direction);
        ItemStatus& status = appState.itemStatus[item];
        if (pass == PlanPass::Apply && status != Ready && availability == Ready) {
            status = Skipped; // not possible at the review: never changed at Apply
            continue;
        }
        status = availability;
        if (availability == Ready) {
            ++appState.readyCount;
            appState.appsSelected = appState.appsSelected || IsAppItem(item);
        }
        if (pass == PlanPass::Review) {
            appState.reviewSnapshot.copyAfterRemoval[item] =
                availability == Ready && IsAppItem(item) ? FindCopyAfterRemoval(item) : CopyUnknown;
        }
    }
}

} // namespace

void PlanForReview() {
    PlanSelectedItems(PlanPass::Review);
}

void PlanAgainForApply() {
    PlanSelectedItems(PlanPass::Apply);
}
