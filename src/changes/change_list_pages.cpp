#include "changes/change_list_pages.h"

#include <cwchar>

#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "catalogue/recovery_records.h"
#include "changes/change_list_layout.h"
#include "core/accessible.h"
#include "core/app_state.h"
#include "core/canvas.h"
#include "core/format.h"
#include "core/palette.h"
#include "scan/inventory.h"

using change_list::Box;

namespace {

constexpr int kRowTextUnits = 300;

bool InPageView() {
    return appState.viewMode == Pages;
}

bool OnRestorePage() {
    return appState.pageId == PageRestoreSettings;
}

bool IsAnimationItem(int item) {
    return item == kControlsAnimationItem || item == kWindowAnimationItem;
}

// The rows of the current view, in item order; returns how many.
int ListedItems(int (&items)[kCatalogueItemCount]) {
    int count = 0;
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        bool listed = false;
        if (!InPageView()) {
            listed = appState.itemSelected[item] != 0;
        } else if (appState.pageId == PageGamingSetup) {
            listed = item < kSettingsItemCount; // unchangeable rows are dimmed, not hidden
        } else if (appState.pageId == PageRemoveApps) {
            listed = IsAppItem(item) && appState.scan.changeOffered[item];
        } else if (OnRestorePage()) {
            listed = item < kSettingsItemCount && appState.scan.restoreOffered[item];
        }
        if (listed) {
            items[count++] = item;
        }
    }
    return count;
}

bool IsDimmed(int item) {
    return InPageView() && appState.pageId == PageGamingSetup && !appState.scan.changeOffered[item];
}

const wchar_t* RowTitle(int item) {
    return OnRestorePage() && item < kSettingsItemCount ? restoreTitles[item] : catalogue[item].title;
}

// The text before the plan line and the status: the plan's own advice on a setup
// page, else the item's description.
const wchar_t* BaseText(int item) {
    if (item == kPlanItem && !OnRestorePage()) {
        const wchar_t* scheme =
            InPageView() ? appState.scan.activeScheme : appState.reviewSnapshot.reviewedScheme;
        return std::wcscmp(scheme, kHighPerformanceScheme) == 0
                   ? L"Allow the CPU to scale down at idle. Applies system-wide and may change sleep timings."
                   : L"Lift power-saving limits for games. This may increase power use and change sleep "
                     L"timings for the whole PC.";
    }
    return OnRestorePage() && item < kSettingsItemCount ? restoreDescriptions[item]
                                                        : catalogue[item].description;
}

const wchar_t* DimmedText(int item) {
    if (IsAnimationItem(item)) {
        return appState.scan.animationState[item] == AnimationOff
                   ? L"This animation is already off."
                   : L"Windows could not report this setting. No change offered.";
    }
    if (item == kPlanItem) {
        if (LookupInventoryNumber(L"desktop") == 0) {
            return L"No power change offered on portable or unconfirmed systems.";
        }
        if (std::wcscmp(appState.scan.activeScheme, kBalancedScheme) == 0) {
            return L"Balanced is already active. No change needed.";
        }
        return L"No compatible switch recommended. Your current plan will stay active.";
    }
    return BaseText(item); // app rows are never dimmed
}

// "start  >  end     text": the switch the plan row stands for.
void FormatPlanLine(const wchar_t* text, wchar_t (&line)[kRowTextUnits]) {
    const wchar_t* from = appState.reviewSnapshot.reviewedScheme;
    const wchar_t* to = appState.reviewSnapshot.targetScheme;
    if (InPageView()) {
        from = OnRestorePage() ? kBalancedScheme : appState.scan.activeScheme;
        to = OnRestorePage() ? appState.scan.rememberedPlan : kBalancedScheme;
    }
    FormatText(line, L"%ls  >  %ls     %ls", SchemeDisplayName(from), SchemeDisplayName(to), text);
}

struct StatusLook {
    const wchar_t* label;
    uint32_t colour;
    const wchar_t* text; // null: the text built for the row stays
};

StatusLook ReadyLook(int item) {
    if (IsAppItem(item)) {
        return {L"Uninstall", palette::Warning, nullptr};
    }
    return {OnRestorePage() ? L"Restore" : L"Change", palette::Accent, nullptr};
}

StatusLook AlreadySetLook(int item) {
    const wchar_t* text = L"The requested power plan is already active. No switch needed.";
    if (IsAppItem(item)) {
        text = L"Already absent from this account. No uninstall needed.";
    } else if (IsAnimationItem(item)) {
        text = OnRestorePage() ? L"Already on. No restore needed." : L"Already off. No change needed.";
    }
    return {L"Already set", palette::Accent, text};
}

StatusLook ConfirmedLook(int item) {
    const wchar_t* text = SchemeDisplayName(appState.reviewSnapshot.targetScheme);
    if (IsAppItem(item)) {
        text = L"Removed from this account. Verified absent.";
    } else if (IsAnimationItem(item)) {
        text = OnRestorePage() ? L"On, verified after all changes." : L"Off, verified after all changes.";
    }
    return {L"Verified", palette::Accent, text};
}

// The review of an app that no other copy on the PC can bring back.
constexpr wchar_t kLastCopyText[] =
    L"No other copy stays on this PC: after removal, Revert all can only point to the Store.";

// The record could not be kept for the recovery key itself: the user is told why
// nothing changed.
constexpr wchar_t kVolatileKeyText[] =
    L"Not changed: the recovery key is volatile, so its record would be lost at restart.";
constexpr wchar_t kLinkedKeyText[] =
    L"Not changed: the recovery key is a link to another key, so its record would go there.";

// The label, its colour and the text that replaces the row's, by status.
StatusLook LookOfStatus(int item) {
    const ItemStatus status = appState.itemStatus[item];
    const int32_t keyRefused = appState.recordKeyRefused[item];
    if ((status == Skipped || status == RecordUnverified) && keyRefused != 0) {
        return {status == Skipped ? L"Skipped" : L"Check", palette::Warning,
                keyRefused == RecordKeyLinked ? kLinkedKeyText : kVolatileKeyText};
    }
    switch (status) {
    case Ready:
        return ReadyLook(item);
    case AlreadySet:
        return AlreadySetLook(item);
    case Skipped:
        return {L"Skipped", palette::Warning,
                L"State changed or could not be checked safely. Left untouched. Rescan to review."};
    case Confirmed:
        return ConfirmedLook(item);
    case Unconfirmed:
        return {L"Check", palette::Warning,
                L"Windows did not confirm the requested state. Allow time for completion, then rescan."};
    case RecordUnverified:
        return {L"Check", palette::Warning,
                IsAppItem(item)
                    ? L"App kept. Recovery history could not be verified. Check Recovery before retrying."
                    : L"Not changed: a recovery record already saved could not be read, so it was kept."};
    case Unplanned:
        break;
    }
    return {L"", palette::SecondaryText, nullptr}; // not planned: no label
}

// The row's text by the rules in order; line holds what is formatted.
const wchar_t* RowText(int item, wchar_t (&line)[kRowTextUnits]) {
    if (IsDimmed(item)) {
        return DimmedText(item);
    }
    const wchar_t* text = BaseText(item);
    if (item == kPlanItem) {
        FormatPlanLine(text, line);
        text = line;
    } else if (IsAppItem(item) && !InPageView()) {
        const bool lastCopy = appState.viewMode == Review && appState.itemStatus[item] == Ready &&
                              appState.reviewSnapshot.copyAfterRemoval[item] == NoCopyStays;
        FormatText(line, L"%ls   /   %ls", catalogue[item].packageName, lastCopy ? kLastCopyText : text);
        text = line;
    }
    if (!InPageView()) {
        const wchar_t* statusText = LookOfStatus(item).text;
        if (statusText) {
            text = statusText;
        }
    }
    return text;
}

uint32_t RowFill(int item, bool dimmed) {
    const ItemStatus status = appState.itemStatus[item];
    // In review and report only what is or was changed stands out.
    const bool highlighted = InPageView() || status == Ready || status == Confirmed;
    if (!dimmed && appState.itemSelected[item] && highlighted) {
        return palette::SelectedFill;
    }
    const bool hovered = InPageView() && !dimmed && appState.hoverId == cmd::FirstItemRow + item;
    return hovered ? palette::Border : palette::PanelFill;
}

const wchar_t* DimmedLabel(int item) {
    if (item == kPlanItem) {
        return L"Kept";
    }
    return IsAnimationItem(item) && appState.scan.animationState[item] == AnimationOff ? L"Already off"
                                                                                       : L"Unavailable";
}

void DrawCheckBox(int item, int position) {
    const bool selected = appState.itemSelected[item] != 0;
    FillRoundRect(change_list::RowCheckBox(position), 8, selected ? palette::Accent : palette::SecondaryText);
    if (selected) {
        for (int dot = 0; dot < change_list::kTickDots; ++dot) {
            FillRoundRect(change_list::RowTickDot(position, dot), 2, palette::PanelFill);
        }
    } else {
        FillRoundRect(change_list::RowCheckBoxHollow(position), 6, palette::PanelFill);
    }
}

change_list::RowLook LookOfRow(int item) {
    if (IsDimmed(item)) {
        return change_list::RowLook::Dimmed;
    }
    return InPageView() ? change_list::RowLook::CheckBox : change_list::RowLook::Status;
}

void PaintRow(int item, int position) {
    const change_list::RowLook look = LookOfRow(item);
    const bool dimmed = look == change_list::RowLook::Dimmed;
    const bool selectable = look == change_list::RowLook::CheckBox;
    const Box panel = change_list::RowPanel(position);
    FillRoundRect(change_list::RowShadow(position), 18, palette::Border);
    FillRoundRect(panel, 18, RowFill(item, dimmed));

    wchar_t line[kRowTextUnits];
    const wchar_t* text = RowText(item, line); // the row's description is what it shows
    DrawLabel(change_list::RowTitle(position, look), kFontButton,
              dimmed ? palette::SecondaryText : palette::PrimaryText, RowTitle(item), kTextSingleLine);
    DrawLabel(change_list::RowText(position, look), kFontBody, palette::SecondaryText, text, kTextWrapped);

    if (dimmed) {
        DrawLabel(change_list::RowDimmedLabel(position), kFontSmall, palette::SecondaryText,
                  DimmedLabel(item), kTextCentred);
        const os::AccessibleRole role =
            InPageView() ? os::AccessibleRole::CheckBox : os::AccessibleRole::ListItem;
        AddAccessibleRow(panel, cmd::None, role, os::kAccessibleUnavailable, RowTitle(item),
                         DimmedLabel(item), text);
    } else if (selectable) {
        DrawCheckBox(item, position);
        RegisterHitArea(panel, cmd::FirstItemRow + item);
        AddAccessibleRow(panel, cmd::FirstItemRow + item, os::AccessibleRole::CheckBox,
                         os::kAccessibleFocusable | (appState.itemSelected[item] ? os::kAccessibleTicked : 0),
                         RowTitle(item), L"", text);
    } else {
        const StatusLook status = LookOfStatus(item);
        DrawLabel(change_list::RowStatusLabel(position), kFontButton, status.colour, status.label,
                  kTextCentred);
        AddAccessibleRow(panel, cmd::None, os::AccessibleRole::ListItem, 0, RowTitle(item), status.label,
                         text);
    }
}

const wchar_t* EmptyListText() {
    if (OnRestorePage()) {
        return L"No individual settings available. Revert all checks other records.";
    }
    return LookupInventoryNumber(L"apps") != 0 ? L"No matching optional apps installed"
                                               : L"App inventory unavailable";
}

const wchar_t* ProcessorLine() {
    switch (appState.scan.cpuKind) {
    case CpuKind::AmdX3d:
        return L"AMD X3D   /   Balanced profile";
    case CpuKind::Intel:
        return L"Intel   /   Windows scheduling";
    default:
        return L"AMD   /   Ryzen and legacy processors";
    }
}

const wchar_t* PlanNote() {
    if (appState.scan.changeOffered[kPlanItem]) {
        return L"Review the plan above. Core parking, CPU affinity and processor boost remain under Windows "
               L"control.";
    }
    return LookupInventoryNumber(L"desktop") != 0
               ? L"No plan switch suggested. Custom plans and processor scheduling are preserved."
               : L"Portable or unconfirmed desktop. Your power settings are left alone.";
}

void PaintGamingSetupNotes() {
    DrawReadLabel(change_list::kProcessorLine, kFontButton, palette::Accent, ProcessorLine(),
                  kTextSingleLine);
    DrawReadLabel(change_list::kPlanNote, kFontBody, palette::SecondaryText, PlanNote(), kTextSingleLine);
    DrawButton(change_list::kPerformanceChecksButton, L"Performance checks", cmd::PerformanceChecks, false);
    DrawReadLabel(change_list::kRefreshAdvice, kFontBody, palette::SecondaryText, appState.scan.refreshAdvice,
                  kTextSingleLine);
}

void PaintRestoreButtons() {
    DrawButton(change_list::kStoreLibraryButton, L"Store library", cmd::StoreLibrary, false);
    DrawButton(change_list::kRevertAllButton, L"Revert all", cmd::RevertAll, true);
}

int SelectedCount() {
    int count = 0;
    for (int selected : appState.itemSelected) {
        count += selected != 0;
    }
    return count;
}

bool OnLastPage() {
    return appState.pageIndex >= appState.pageCount - 1;
}

void DrawConfirmButton() {
    const bool apps = appState.appsSelected;
    const wchar_t* text = L"Review all pages first";
    if (OnLastPage()) {
        text = apps ? L"Confirm and uninstall" : L"Confirm changes";
    }
    const bool enabled = OnLastPage() && (!apps || appState.dataLossAcknowledged);
    DrawButton(apps ? change_list::kConfirmWithAppsButton : change_list::kConfirmButton, text,
               enabled ? cmd::ConfirmChanges : cmd::None, true);
}

} // namespace

void PaintChangeListBody() {
    int items[kCatalogueItemCount];
    const int count = ListedItems(items);
    appState.pageCount = change_list::PageCount(count);
    const int first = change_list::kRowsPerPage * appState.pageIndex;
    for (int position = 0; position < change_list::kRowsPerPage; ++position) {
        const int row = first + position;
        if (row >= 0 && row < count) {
            PaintRow(items[row], position);
        }
    }
    if (count == 0) {
        DrawLabel(change_list::kEmptyList, kFontLarge, palette::SecondaryText, EmptyListText(), kTextCentred);
        AddAccessibleText(change_list::kEmptyList, EmptyListText(), 0);
    }
    if (InPageView() && appState.pageId == PageGamingSetup) {
        PaintGamingSetupNotes();
    } else if (InPageView() && OnRestorePage()) {
        PaintRestoreButtons();
    }
}

void PaintSelectionFooter() {
    const int selected = SelectedCount();
    wchar_t text[80];
    FormatText(text, L"%d selected    /    Review before applying", selected);
    DrawLabel(change_list::kSelectionCount, kFontButton, palette::SecondaryText, text, kTextSingleLine);
    AddAccessibleText(change_list::kSelectionCount, text, 0);
    DrawButton(change_list::kClearButton, L"Clear", selected ? cmd::ClearSelection : cmd::None, false);
    DrawButton(change_list::kApplyButton, L"Apply   \u2192", selected ? cmd::ReviewSelection : cmd::None,
               true);
}

void PaintReviewFooter() {
    DrawButton(change_list::kBackButton, L"Back", cmd::BackToPages, false);
    if (appState.readyCount == 0) {
        DrawButton(change_list::kReviewDoneButton, L"Done and rescan", cmd::Rescan, true);
    }
    if (appState.appsSelected) {
        const bool acknowledged = appState.dataLossAcknowledged;
        DrawToggleButton(change_list::kAcknowledgeButton,
                         acknowledged ? L"Confirmed   /   Local app data may be lost"
                                      : L"I understand local app data may be lost",
                         cmd::AcknowledgeDataLoss, acknowledged);
    }
    if (appState.readyCount != 0) {
        DrawConfirmButton();
    }
}

void PaintReportFooter() {
    int verified = 0, alreadySet = 0, skipped = 0, toCheck = 0;
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        if (!appState.itemSelected[item]) {
            continue;
        }
        const ItemStatus status = appState.itemStatus[item];
        verified += status == Confirmed;
        alreadySet += status == AlreadySet;
        skipped += status == Skipped;
        toCheck += status == Unconfirmed || status == RecordUnverified;
    }
    wchar_t text[120];
    FormatText(text, L"%d verified     %d already set     %d skipped     %d to check", verified, alreadySet,
               skipped, toCheck);
    DrawLabel(change_list::kReportCounts, kFontButton, palette::PrimaryText, text, kTextSingleLine);
    AddAccessibleText(change_list::kReportCounts, text, os::kAccessibleStatusLine); // the apply's report
    DrawButton(change_list::kReportDoneButton, L"Done and rescan", cmd::Rescan, true);
}
