// Planning a selection against the reviewed scan.
#pragma once

void PlanChanges(bool applying);
