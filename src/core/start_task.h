// Starting a background task. The worker that runs it lives with the window in
// app/; the commands that start tasks only need this declaration.
#pragma once

#include "core/app_state.h"

// Starts one task. Call only while busyPhase is Idle, or once at start-up.
void StartTask(WorkerTask task);
