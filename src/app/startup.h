// The program from start-up to exit.
#pragma once

// Returns the process exit code: 0, or 1 when the window could not be created.
int RunQuillmarsh();
