#include "changes/revert.h"

void RunRecoveryScanTask() {
    // The recovery scan lands with Revert all.
}

void RunRevertAllTask() {
    // Revert all lands with the recovery scan.
}
