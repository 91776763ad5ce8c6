// The background worker: one long task at a time on a thread started for it.
#pragma once

#include "core/app_state.h"

// Starts one task. Call only while busyPhase is Idle, or once at start-up.
void StartTask(WorkerTask task);

// The worker thread's entry: runs the task's body, then posts TaskDone.
void RunWorkerTask(int task);

// The interface thread's handling of TaskDone.
void HandleTaskDone();
