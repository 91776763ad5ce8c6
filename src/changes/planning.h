// Planning a selection against the scan the user reviewed. PrepareReview records
// the snapshot and plans; Apply plans again against the same snapshot before it
// changes anything, so nothing moves that changed since the review.
#pragma once

#include "core/app_state.h"

// Restore on the Restore settings page, setup everywhere else.
enum PlanDirection : int32_t {
    SetupDirection = 0,
    RestoreDirection = 1,
};

// The direction of a plan started now, from PageId.
PlanDirection CurrentPlanDirection();

// 1 Ready, 2 AlreadySet or 3 Skipped for one item in the direction, from the
// current ScanResult and the ReviewSnapshot; the first rule that matches wins.
ItemStatus ItemAvailability(int item, PlanDirection direction);

// Both set the statuses of the selected items, readyCount and appsSelected.
// The PrepareReview task: record the snapshot, scan, plan.
void PlanForReview();
// The first step of Apply: scan and plan again against the review's snapshot;
// an item that was not Ready at the review never becomes Ready.
void PlanAgainForApply();
