#include "changes/recovery_pages.h"

void PaintRecoveryPages() {
    // The recovery entries, their pager and the footer land with the recovery pages.
}
