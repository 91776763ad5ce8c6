#include "app/worker.h"

#include "changes/apply.h"
#include "changes/planning.h"
#include "changes/revert.h"
#include "os/thread.h"
#include "os/window.h"
#include "scan/scan.h"
#include "ui/frame.h"

void StartTask(WorkerTask task) {
    appState.busyPhase = static_cast<BusyPhase>(task + 1);
    appState.frame.hitAreaCount = 0; // nothing is clickable until the busy screen is painted
    appState.frame.accessibleCount = 0;
    if (task == Scan) {
        appState.pageIndex = 0;
        appState.viewMode = Pages;
        appState.pageId = PageSystemOverview;
        for (int& selected : appState.itemSelected) {
            selected = 0;
        }
    }
    if (task == Scan || task == PrepareReview) {
        // Apply keeps the statuses of the review the user confirmed.
        for (ItemStatus& status : appState.itemStatus) {
            status = Unplanned;
        }
    }
    if (!os::StartWorkerThread(RunWorkerTask, task)) {
        // No task runs: show the locked screen with "Try again".
        appState.busyPhase = Idle;
        appState.viewMode = Pages;
        appState.scan.eligible = 0;
    }
    RepaintChanges();
}

void RunWorkerTask(int task) {
    switch (task) {
    case Scan:
        RunScan();
        break;
    case PrepareReview:
        PlanForReview();
        break;
    case RecoveryScan:
        RunRecoveryScanTask();
        break;
    case RevertAll:
        RunRevertAllTask();
        break;
    default: // Apply, and any number no caller passes
        RunApplyTask();
        break;
    }
    os::PostTaskDone(appState.mainWindow);
}

void HandleTaskDone() {
    // The view that shows each task's result; after a scan the view stays.
    static const ViewMode kViewAfterTask[] = {ChangeReport, Review, RecoveryReview, RecoveryReport};
    if (appState.busyPhase >= Applying && appState.busyPhase <= Restoring) {
        appState.viewMode = kViewAfterTask[appState.busyPhase - Applying];
    }
    appState.pageIndex = 0;
    appState.busyPhase = Idle;
    appState.hoverId = -1;
    // The focus stays: the command that started the task settles it in the result's frame.
    RepaintChanges();
}
