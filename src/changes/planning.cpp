#include "changes/planning.h"

void PlanChanges(bool /*applying*/) {
    // Planning lands with the review.
}
