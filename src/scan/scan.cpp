#include "scan/scan.h"

#include <cwchar>

#include "catalogue/animations.h"
#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "catalogue/recovery_records.h"
#include "core/format.h"
#include "core/text.h"
#include "os/display_modes.h"
#include "os/power.h"
#include "scan/inventory.h"
#include "scan/powershell_runner.h"

namespace {

constexpr size_t kLockedReasonUnits = sizeof ScanResult::lockedReason / sizeof(wchar_t);
constexpr wchar_t kNoInventory[] =
    L"Windows PowerShell and CIM did not answer; Quillmarsh reads this PC through them.";
constexpr int32_t kFirstWindows11Build = 22000;
constexpr int32_t kFirstWindows10Build = 10240;

void ResetForScan(ScanResult& scan) {
    // Until the inventory is read to its end, that is what is missing.
    CopyText(scan.lockedReason, kLockedReasonUnits, kNoInventory);
    for (int& seen : scan.seenCount) {
        seen = 0;
    }
    scan.eligible = 0;
    appState.inventory.count = 0;
    for (int& offered : scan.changeOffered) {
        offered = 0;
    }
    for (int& offered : scan.restoreOffered) {
        offered = 0;
    }
    for (int item = kFirstAppItem; item < kCatalogueItemCount; ++item) {
        catalogue[item].installedFullName[0] = L'\0';
    }
}

// A "seen" line counts for every app it names, ignoring case; a "pkg" line offers
// every app whose full-name check it passes, the last passing line winning.
void TakePackageLine(PackageLine kind, const wchar_t* value) {
    ScanResult& scan = appState.scan;
    for (int item = kFirstAppItem; item < kCatalogueItemCount; ++item) {
        CatalogueItem& app = catalogue[item];
        if (kind == PackageLine::Seen) {
            if (EqualsAsciiNoCase(value, app.packageName)) {
                ++scan.seenCount[item];
            }
        } else if (IsValidPackageFullName(value, app.packageName, app.publisherId)) {
            CopyText(app.installedFullName, kPackageNameUnits, value);
            scan.changeOffered[item] = 1;
        }
    }
}

CpuKind ProcessorKind(const wchar_t* vendor, const wchar_t* cpu) {
    if (std::wcscmp(vendor, L"GenuineIntel") == 0) {
        return CpuKind::Intel;
    }
    if (std::wcscmp(vendor, L"AuthenticAMD") == 0) {
        const bool x3d = std::wcsstr(cpu, L"X3D") != nullptr || std::wcsstr(cpu, L"x3d") != nullptr;
        return x3d ? CpuKind::AmdX3d : CpuKind::Amd;
    }
    return CpuKind::Unknown; // another vendor, or several processor objects (no vendor line)
}

// An app is offered only when the package list was read to its end, its name
// occurs once, and one of its full names passed the check.
void CompleteAppInventory(ScanResult& scan) {
    const bool listComplete = LookupInventoryNumber(L"apps") != 0;
    for (int item = kFirstAppItem; item < kCatalogueItemCount; ++item) {
        if (!listComplete || scan.seenCount[item] != 1) {
            scan.changeOffered[item] = 0;
        }
    }
}

// Names the first unmet requirement in lockedReason; true when there is none.
bool PassesEligibilityGate(ScanResult& scan) {
    const int32_t build = LookupInventoryNumber(L"build");
    if (build < kFirstWindows11Build) {
        FormatText(scan.lockedReason, L"This PC runs %ls (build %ld); Quillmarsh needs Windows 11.",
                   build >= kFirstWindows10Build ? L"Windows 10" : L"an earlier Windows",
                   static_cast<long>(build));
        return false;
    }
    if (LookupInventoryNumber(L"type") != 1) {
        CopyText(
            scan.lockedReason, kLockedReasonUnits,
            L"This PC runs a server edition of Windows; Quillmarsh needs a Windows 11 workstation edition.");
        return false;
    }
    if (scan.cpuKind == CpuKind::Unknown) {
        const wchar_t* vendor = LookupInventory(L"vendor");
        if (vendor == kUnavailable) { // no vendor line: several processor objects
            CopyText(
                scan.lockedReason, kLockedReasonUnits,
                L"This PC reports more than one processor; Quillmarsh needs a single AMD or Intel processor.");
        } else {
            FormatText(scan.lockedReason,
                       L"This PC's processor is from %ls; Quillmarsh needs an AMD or Intel processor.",
                       vendor[0] != L'\0' ? vendor : L"an unnamed maker");
        }
        return false;
    }
    scan.lockedReason[0] = L'\0';
    return true;
}

int32_t ReadProcessorCap() {
    os::Guid active{};
    if (os::PowerGetActiveScheme(&active) != 0) {
        return -1;
    }
    uint32_t value = 0;
    const uint32_t read = os::PowerReadAcValueIndex(active, os::kProcessorSettingsSubgroup,
                                                    os::kProcessorThrottleMaximum, &value);
    if (read != 0 || value > 100) {
        return -1;
    }
    return static_cast<int32_t>(value);
}

// Desktops only: away from Power saver, or an X3D desktop away from High
// performance, and only when Balanced is installed.
bool OffersBalancedSwitch(const ScanResult& scan) {
    if (LookupInventoryNumber(L"desktop") != 1 || scan.cpuKind == CpuKind::Unknown ||
        !SchemeExists(os::kBalancedSchemeGuid)) {
        return false;
    }
    if (std::wcscmp(scan.activeScheme, kPowerSaverScheme) == 0) {
        return true;
    }
    return scan.cpuKind == CpuKind::AmdX3d && std::wcscmp(scan.activeScheme, kHighPerformanceScheme) == 0;
}

// The record functions' own reading, so a restore is offered only for a record
// that Apply and Revert all will accept and clear: a value of another type, too
// long, empty, with an embedded NUL or a text the item does not take is absent.
bool ReadSettingRecord(int item, wchar_t* text /* kRecoveryValueUnits */) {
    return ReadRecoveryValue(item, text) == RecordValid;
}

void EvaluateRecoveryValues(ScanResult& scan) {
    wchar_t plan[kRecoveryValueUnits];
    // A valid plan record is the High performance or the Power saver string.
    if (ReadSettingRecord(kPlanItem, plan) && std::wcscmp(scan.activeScheme, kBalancedScheme) == 0) {
        CopyText(scan.rememberedPlan, kSchemeStringUnits, plan);
        scan.restoreOffered[kPlanItem] = 1;
    }
    for (int item = kControlsAnimationItem; item <= kWindowAnimationItem; ++item) {
        wchar_t saved[kRecoveryValueUnits];
        const bool present = ReadSettingRecord(item, saved); // valid means exactly "on"
        const AnimationSetting state = GetAnimationState(item);
        scan.animationState[item] = state;
        if (state == AnimationOn) {
            scan.changeOffered[item] = 1;
        }
        if (present && state == AnimationOff) {
            scan.restoreOffered[item] = 1;
        }
    }
}

// Windows gives 0 or 1 for the hardware's default rate, which names no rate.
bool RateReported(const os::DisplayMode& mode) {
    return mode.refreshRate >= 2;
}

// Fills displaySummary; the current mode is zeroed when it cannot be read.
void SummariseDisplay(ScanResult& scan, os::DisplayMode* current) {
    *current = os::DisplayMode{};
    if (!os::GetCurrentDisplayMode(current)) {
        *current = os::DisplayMode{};
        CopyText(scan.displaySummary, sizeof scan.displaySummary / sizeof(wchar_t), kUnavailable);
        return;
    }
    if (!RateReported(*current)) {
        FormatText(scan.displaySummary, L"%lu x %lu    /    %ls", static_cast<unsigned long>(current->width),
                   static_cast<unsigned long>(current->height), kUnavailable);
        return;
    }
    FormatText(scan.displaySummary, L"%lu x %lu    /    %lu Hz", static_cast<unsigned long>(current->width),
               static_cast<unsigned long>(current->height), static_cast<unsigned long>(current->refreshRate));
}

// The highest progressive rate Windows lists at the current resolution and colour
// depth, never below the current rate.
uint32_t HighestListedRate(const os::DisplayMode& current) {
    uint32_t highest = current.refreshRate;
    os::DisplayMode mode{};
    for (uint32_t index = 0; os::GetDisplayMode(index, &mode); ++index) {
        if (mode.width == current.width && mode.height == current.height &&
            mode.bitsPerPixel == current.bitsPerPixel && (mode.displayFlags & os::kDisplayInterlaced) == 0 &&
            mode.refreshRate > highest) {
            highest = mode.refreshRate;
        }
    }
    return highest;
}

void AdviseOnRefreshRate(ScanResult& scan, const os::DisplayMode& current) {
    constexpr size_t kAdviceUnits = sizeof scan.refreshAdvice / sizeof(wchar_t);
    CopyText(scan.refreshAdvice, kAdviceUnits, L"Check the primary display rate in Windows.");
    if (!RateReported(current)) {
        return;
    }
    const uint32_t highest = HighestListedRate(current);
    if (highest > current.refreshRate + 1) {
        FormatText(
            scan.refreshAdvice,
            L"%lu Hz active. Windows lists up to %lu Hz at this resolution. Check your monitor and cable "
            L"before switching.",
            static_cast<unsigned long>(current.refreshRate), static_cast<unsigned long>(highest));
    } else {
        FormatText(scan.refreshAdvice, L"%ls. No higher rate detected at this resolution.",
                   scan.displaySummary);
    }
}

} // namespace

void RunScan() {
    ScanResult& scan = appState.scan;
    ResetForScan(scan);
    if (!RunPowerShell(InventoryScript)) {
        return; // the store stays empty; the rest keeps the previous scan's values
    }
    ParseInventoryOutput(TakePackageLine);
    scan.cpuKind = ProcessorKind(LookupInventory(L"vendor"), LookupInventory(L"cpu"));
    CompleteAppInventory(scan);
    if (LookupInventoryNumber(L"done") == 0) {
        return; // the script did not reach its end
    }
    if (!PassesEligibilityGate(scan)) {
        return;
    }
    scan.eligible = 1;
    GetActiveSchemeString(scan.activeScheme);
    scan.maxProcessorStateAc = ReadProcessorCap();
    scan.changeOffered[kPlanItem] = OffersBalancedSwitch(scan) ? 1 : 0;
    EvaluateRecoveryValues(scan);
    os::DisplayMode current{};
    SummariseDisplay(scan, &current);
    AdviseOnRefreshRate(scan, current);
}

const wchar_t* LockedReason() {
    const wchar_t* reason = appState.scan.lockedReason;
    return reason[0] != L'\0' ? reason : kNoInventory;
}

const wchar_t* CpuKindName(CpuKind kind) {
    static const wchar_t* const kNames[] = {L"Unknown", L"Intel", L"AMD", L"AMD X3D"};
    const int index = static_cast<int>(kind);
    return index >= 0 && index < 4 ? kNames[index] : kNames[0];
}
