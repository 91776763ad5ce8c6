// Other programs' windows and the clock, as Gaming Mode's link and deadline read
// them.
#pragma once

#include "os/os_types.h"

namespace os {

// GetForegroundWindow; null when no window is in the foreground.
WindowHandle ForegroundWindow();
// GetShellWindow; null when no shell runs.
WindowHandle ShellWindow();
// GetDesktopWindow.
WindowHandle DesktopWindow();

// GetWindowThreadProcessId(window, processId): the id of the thread that created
// the window, 0 (and processId 0) when the window does not exist.
uint32_t WindowOwner(WindowHandle window, uint32_t* processId);

// GetTickCount64: milliseconds since the system started.
uint64_t TickCount();

} // namespace os
