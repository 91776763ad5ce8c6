// The background worker: one long task at a time on a thread started for it.
#pragma once

#include "core/app_state.h"
#include "core/start_task.h"

// The worker thread's entry: runs the task's body, then posts TaskDone.
void RunWorkerTask(int task);

// The interface thread's handling of TaskDone.
void HandleTaskDone();
