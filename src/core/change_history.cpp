#include "core/change_history.h"

uint32_t BeginChangeReport() {
    return ++appState.changeHistory.reportCount;
}

void NoteVerifiedOutcome(int item, bool changed) {
    ChangeHistory& history = appState.changeHistory;
    history.lastVerified[item] = {history.reportCount, changed};
}

void NoteFrameCaptureImported(int slot) {
    ChangeHistory& history = appState.changeHistory;
    if (slot == 0) {
        history.beforeImportedAt = history.reportCount;
        history.afterImportedAt = 0;
    } else {
        history.afterImportedAt = history.reportCount;
    }
}

bool ChangedSinceBefore(int item, bool afterHeld) {
    const ChangeHistory& history = appState.changeHistory;
    const VerifiedOutcome& last = history.lastVerified[item];
    return last.changed && last.report > history.beforeImportedAt &&
           (!afterHeld || last.report <= history.afterImportedAt);
}
