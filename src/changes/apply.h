// The Apply task: plan again against the review, change each Ready item with its
// record written first, read Windows back, roll back what did not happen, then
// scan once more and judge every selected item again.
#pragma once

#include "changes/planning.h"

// One Ready item's step in the direction, after the common gate; its new status.
ItemStatus ApplyItem(int item, PlanDirection direction);

void RunApplyTask();
