#include "changes/recovery_pages.h"

#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "catalogue/recovery_records.h"
#include "changes/recovery_layout.h"
#include "core/accessible.h"
#include "core/app_state.h"
#include "core/canvas.h"
#include "core/format.h"
#include "core/pager.h"
#include "core/palette.h"

using recovery_layout::Box;

namespace {

constexpr int kPlanTextUnits = 256;

bool InReport() {
    return appState.viewMode == RecoveryReport;
}

void PaintHeading() {
    const wchar_t* title = InReport() ? L"Recovery report" : L"Review all changes";
    const wchar_t* subtitle =
        InReport() ? L"Retry leaves the record for another attempt. Store means the app may need "
                     L"reinstalling manually."
                   : L"Only recorded changes are eligible. Other settings and manual changes in Windows "
                     L"are left alone.";
    DrawLabel(recovery_layout::kTitle, kFontTitle, palette::PrimaryText, title, kTextSingleLine);
    AddAccessibleText(recovery_layout::kTitle, title, 0, subtitle);
    DrawLabel(recovery_layout::kSubtitle, kFontBody, palette::SecondaryText, subtitle, kTextSingleLine);
    DrawReadLabel(recovery_layout::kNotice, kFontBody, palette::Warning,
                  L"App recovery starts with v0.4. Windows needs a local package. Unsynced data cannot be "
                  L"recovered.",
                  kTextSingleLine);
}

// The listed entries, in index order; returns how many.
int ListedEntries(int (&entries)[kRecoveryEntryCount]) {
    int count = 0;
    for (int entry = 0; entry < kRecoveryEntryCount; ++entry) {
        if (appState.recoveryEntries[entry].state != NoRecord) {
            entries[count++] = entry;
        }
    }
    return count;
}

const wchar_t* EntryTitle(int entry) {
    if (entry == kGamingEntry) {
        return L"Gaming Mode";
    }
    return entry < kSettingsItemCount ? restoreTitles[entry] : catalogue[entry].title;
}

// The text of a Restorable or Restored item: what will be or was put back.
const wchar_t* RestoreText(int item, wchar_t (&line)[kPlanTextUnits]) {
    if (item == kPlanItem) {
        FormatText(line, L"%ls %ls. This system-wide switch can change power use and sleep timings.",
                   InReport() ? L"Restored" : L"Switch from Balanced to",
                   SchemeDisplayName(appState.recoveryEntries[item].savedValue));
        return line;
    }
    if (item < kSettingsItemCount) {
        return InReport() ? L"On again. Checked after recovery." : restoreDescriptions[item];
    }
    return InReport() ? L"App registration verified for this Windows account."
                      : L"Ask Windows to register this app again for your account using a locally available "
                        L"package.";
}

const wchar_t* EntryText(int entry, wchar_t (&line)[kPlanTextUnits]) {
    if (entry == kGamingEntry) {
        return appState.gamingEntryText;
    }
    switch (appState.recoveryEntries[entry].state) {
    case AlreadyOriginal:
        return InReport()
                   ? L"Already restored. Cleared the old recovery record."
                   : L"Already at the original value. Only the obsolete recovery record will be cleared.";
    case Untouched:
        return L"Missing, changed or unreadable state. No changes made to this item.";
    case RetryLater:
        return L"Restore could not be verified. The saved value is available for another attempt.";
    case StoreReinstall:
        return L"Windows could not verify this app. Check Microsoft Store > Library to reinstall it.";
    case RecordNotCleared:
        return L"Original state verified. The saved record changed or could not be cleared.";
    case Restorable:
    case Restored:
        return RestoreText(entry, line);
    case NoRecord:
        break;
    }
    return L"";
}

bool StandsOut(RecoveryState state) {
    return state == Restorable || state == Restored;
}

// Restore, Already set and Verified in the accent; the states that need a look in amber.
uint32_t StateLabelColour(RecoveryState state) {
    return state == Untouched || state == RetryLater || state == StoreReinstall || state == RecordNotCleared
               ? palette::Warning
               : palette::Accent;
}

void PaintRow(int entry, int position) {
    const RecoveryState state = appState.recoveryEntries[entry].state;
    const Box panel = recovery_layout::RowPanel(position);
    FillRoundRect(panel, 16, StandsOut(state) ? palette::SelectedFill : palette::PanelFill);
    wchar_t line[kPlanTextUnits];
    const wchar_t* text = EntryText(entry, line); // the row's description is what it shows
    DrawLabel(recovery_layout::RowTitle(position), kFontButton, palette::PrimaryText, EntryTitle(entry),
              kTextSingleLine);
    DrawLabel(recovery_layout::RowText(position), kFontBody, palette::SecondaryText, text, kTextWrapped);
    DrawLabel(recovery_layout::RowStateLabel(position), kFontButton, StateLabelColour(state),
              RecoveryStateLabel(state), kTextCentred);
    AddAccessibleRow(panel, cmd::None, os::AccessibleRole::ListItem, 0, EntryTitle(entry),
                     RecoveryStateLabel(state), text);
}

void PaintFooter() {
    if (InReport()) {
        DrawButton(recovery_layout::kReportDoneButton, L"Done and rescan", cmd::Rescan, true);
        return;
    }
    DrawButton(recovery_layout::kCancelButton, L"Cancel", cmd::CancelRecovery, false);
    if (appState.actionableCount == 0) {
        return;
    }
    if (appState.pageIndex >= appState.pageCount - 1) {
        DrawButton(recovery_layout::kConfirmButton, L"Confirm revert all", cmd::ConfirmRevertAll, true);
    } else {
        DrawButton(recovery_layout::kConfirmButton, L"Review remaining pages", cmd::None, true);
    }
}

} // namespace

void PaintRecoveryPages() {
    // The page count follows entryCount, which RecoveryScan keeps equal to the listed entries.
    const int count = appState.entryCount;
    appState.pageCount = recovery_layout::PageCount(count);
    PaintHeading();
    int entries[kRecoveryEntryCount];
    const int listed = ListedEntries(entries);
    const int first = recovery_layout::kRowsPerPage * appState.pageIndex;
    for (int position = 0; position < recovery_layout::kRowsPerPage; ++position) {
        const int row = first + position;
        if (row >= 0 && row < listed) {
            PaintRow(entries[row], position);
        }
    }
    if (count == 0) {
        DrawLabel(recovery_layout::kEmptyList, kFontLarge, palette::PrimaryText,
                  L"No recorded changes to revert", kTextCentred);
        AddAccessibleText(recovery_layout::kEmptyList, L"No recorded changes to revert", 0);
    }
    DrawButton(recovery_layout::kStoreLibraryButton, L"Store library", cmd::StoreLibrary, false);
    DrawPager(recovery_layout::kPreviousButton, recovery_layout::kPageNumber, recovery_layout::kNextButton);
    FillRoundRect(recovery_layout::kDivider, 0, palette::Border);
    PaintFooter();
}
