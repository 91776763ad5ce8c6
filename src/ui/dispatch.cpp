#include "ui/dispatch.h"

#include "bench/benchmark_page.h"
#include "bench/changes_since_before.h"
#include "core/app_state.h"
#include "core/start_task.h"
#include "gaming/browsers.h"
#include "os/dialogs.h"
#include "os/shell.h"
#include "os/window.h"
#include "ui/frame.h"
#include "ui/page_commands.h"

namespace {

constexpr wchar_t kCaption[] = L"Quillmarsh";

// The shortcut commands, FirstShortcut to StoreLibrary, opened with the shell's "open" verb.
const wchar_t* const kShortcutTargets[] = {
    L"ms-settings:gaming-gamemode",  L"ms-settings:gaming-gamedvr",           L"ms-settings:startupapps",
    L"ms-settings:display-advanced", L"ms-settings:display-advancedgraphics", L"ms-settings:storagesense",
    L"ms-windows-store://mylibrary",
};

// The commands a running usage capture would spoil: they start a task, a
// session change or an import.
bool RefusedDuringCapture(CommandId id) {
    switch (id) {
    case cmd::Rescan:
    case cmd::ReviewSelection:
    case cmd::StartSession:
    case cmd::EndSession:
    case cmd::ImportBefore:
    case cmd::ImportAfter:
    case cmd::RevertAll:
        return true;
    default:
        return false;
    }
}

int SelectedCount() {
    int count = 0;
    for (int selected : appState.itemSelected) {
        count += selected;
    }
    return count;
}

void ClearSelection() {
    for (int& selected : appState.itemSelected) {
        selected = 0;
    }
}

bool UserSaysYes(const wchar_t* question, const wchar_t* caption) {
    return os::ShowMessageBox(appState.mainWindow, question, caption,
                              os::kMessageBoxYesNo | os::kMessageBoxSecondDefault) == os::kAnswerYes;
}

bool IsLastPage() {
    return appState.pageIndex == appState.pageCount - 1;
}

// Ids 0 to 5 and 14. False when the user declined, which leaves everything as
// it was and skips the repaint.
bool SwitchPage(CommandId id) {
    const PageId newPage = id == cmd::GamingChecks ? PageSystemOverview : static_cast<PageId>(id);
    const bool crossesRestore = (appState.pageId == PageRestoreSettings) != (newPage == PageRestoreSettings);
    if (crossesRestore && SelectedCount() > 0) {
        if (!UserSaysYes(L"Switching between setup and restore clears your selection. Continue?", kCaption)) {
            return false;
        }
        ClearSelection();
    }
    appState.pageId = newPage;
    appState.pageIndex = id == cmd::GamingChecks ? 2 : 0;
    if (newPage == PageGamingSession && !SessionRuns()) {
        EnumerateBrowsers(); // the page opens with a fresh list
    }
    return true;
}

// The Rescan command. False when the user declined.
bool Rescan() {
    if (appState.viewMode == Pages && SelectedCount() > 0 &&
        !UserSaysYes(L"Rescanning clears your selection. Continue?", L"Rescan")) {
        return false;
    }
    StartTask(Scan);
    return true;
}

void BackToPages() {
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        if (appState.itemStatus[item] != Ready) {
            appState.itemSelected[item] = 0;
        }
    }
    appState.pageIndex = 0;
    appState.viewMode = Pages;
}

bool CanConfirmChanges() {
    return appState.viewMode == Review && appState.readyCount > 0 && SelectedCount() > 0 &&
           (appState.dataLossAcknowledged || !appState.appsSelected) && IsLastPage();
}

void OpenShortcut(CommandId id) {
    const intptr_t result = os::OpenWithShell(appState.mainWindow, kShortcutTargets[id - cmd::FirstShortcut]);
    if (result <= 32) {
        os::ShowMessageBox(appState.mainWindow, L"Windows could not open this shortcut.", kCaption,
                           os::kMessageBoxOk);
    }
}

// Rescan, the sub-page pager and the change lists' commands, 10 to 18 but the
// overview's checks; false when a confirmation was declined.
bool CarryOutListCommand(CommandId id) {
    switch (id) {
    case cmd::Rescan:
        return Rescan();
    case cmd::PreviousPage:
        if (appState.pageIndex > 0) {
            --appState.pageIndex;
        }
        break;
    case cmd::NextPage:
        if (appState.pageIndex + 1 < appState.pageCount) {
            ++appState.pageIndex;
        }
        break;
    case cmd::BackToPages:
        if (appState.viewMode == Review) {
            BackToPages();
        }
        break;
    case cmd::AcknowledgeDataLoss:
        appState.dataLossAcknowledged = !appState.dataLossAcknowledged;
        break;
    case cmd::ConfirmChanges:
        if (CanConfirmChanges()) {
            StartTask(Apply);
        }
        break;
    case cmd::ClearSelection:
        ClearSelection();
        break;
    case cmd::ReviewSelection:
        if (appState.viewMode == Pages && SelectedCount() > 0) {
            appState.pageIndex = 0;
            appState.dataLossAcknowledged = false;
            StartTask(PrepareReview);
        }
        break;
    default:
        break; // unused ids only repaint
    }
    return true;
}

// RevertAll to ConfirmRevertAll, each in the views that show it.
void CarryOutRecoveryCommand(CommandId id) {
    const bool recoveryReview = appState.viewMode == RecoveryReview;
    // The locked screen shows "Revert all" over a review whose scan found the PC
    // not eligible too; there it does what it does over the pages.
    const bool lockedReview = appState.viewMode == Review && !appState.scan.eligible;
    if (id == cmd::RevertAll && (appState.viewMode == Pages || lockedReview)) {
        appState.pageIndex = 0;
        StartTask(RecoveryScan);
    } else if (id == cmd::CancelRecovery && recoveryReview) {
        appState.viewMode = Pages;
        appState.pageIndex = 0;
    } else if (id == cmd::ConfirmRevertAll && recoveryReview && appState.actionableCount > 0 &&
               IsLastPage()) {
        StartTask(RevertAll);
    }
}

// "Undo in Restore settings" on the frame-time comparison: Restore settings
// with exactly the changes since Before ticked that it can undo. It only ticks;
// the review and its confirmation follow as always. False when declined.
bool OpenRestoreForChangesSinceBefore() {
    const ChangesSinceBefore changes = ReadChangesSinceBefore();
    if (appState.pageId != PageBeforeAfter || !OffersUndoOfChanges(changes)) {
        return true;
    }
    if (!SwitchPage(PageRestoreSettings)) {
        return false;
    }
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        appState.itemSelected[item] = changes.restorable[item] ? 1 : 0;
    }
    // The next step is the review, not the page's primary "Revert all".
    appState.focusId = cmd::ReviewSelection;
    return true;
}

// Routes a command by its id to the step that carries it out, the one table of
// ids; false when nothing is to be repainted.
bool CarryOut(CommandId id) {
    const bool pages = appState.viewMode == Pages;
    if ((id >= cmd::FirstPage && id <= cmd::LastPage) || id == cmd::GamingChecks) {
        return SwitchPage(id);
    }
    if (id >= cmd::FirstShortcut && id <= cmd::StoreLibrary) {
        OpenShortcut(id);
        return true;
    }
    if (id >= cmd::FirstGamingBenchmarkCommand && id <= cmd::LastGamingBenchmarkCommand) {
        if (pages) {
            HandleGamingBenchmarkCommand(id);
        }
        return true;
    }
    if (id == cmd::PerformanceChecks) {
        if (pages) {
            appState.pageId = PageSystemOverview;
            appState.pageIndex = 3;
        }
        return true;
    }
    if (id == cmd::UndoChangesSinceBefore) {
        return pages ? OpenRestoreForChangesSinceBefore() : true;
    }
    if (id >= cmd::RevertAll && id <= cmd::ConfirmRevertAll) {
        CarryOutRecoveryCommand(id);
        return true;
    }
    if (id >= cmd::FirstItemRow && id <= cmd::LastItemRow) {
        if (pages) {
            int& selected = appState.itemSelected[id - cmd::FirstItemRow];
            selected = selected ? 0 : 1;
        }
        return true;
    }
    return CarryOutListCommand(id);
}

// Set while a command is carried out: its question, its dialog or the shell may
// run a modal loop that delivers messages, and no command runs inside another.
bool commandUnderWay = false;

void CarryOutCommand(CommandId id) {
    if (CaptureRuns() && RefusedDuringCapture(id)) {
        // Hover and focus stay: nothing happened.
        os::ShowMessageBox(appState.mainWindow, L"Finish or cancel your benchmark sample first.",
                           L"Measurement in progress", os::kMessageBoxOk);
        return;
    }
    if (!CarryOut(id)) {
        return;
    }
    // The new frame, with fresh areas, is painted before the next input; the
    // focus stays where the player is (settled in that frame).
    appState.hoverId = -1;
    appState.focusAfterCommand = true;
    RepaintChanges();
    os::UpdateWindowNow(appState.mainWindow);
}

} // namespace

bool CommandUnderWay() {
    return commandUnderWay;
}

void Dispatch(CommandId id) {
    if (id < 0 || appState.busyPhase != Idle || commandUnderWay) {
        return;
    }
    commandUnderWay = true;
    CarryOutCommand(id);
    commandUnderWay = false;
}
