// System DPI, the primary monitor's work area and the outer size of the main window.
#pragma once

#include "os/os_types.h"

namespace os {

// GetDpiForSystem.
int GetSystemDpi();

// SystemParametersInfoW(SPI_GETWORKAREA). False when the call fails.
bool GetWorkArea(Rect* workArea);

// AdjustWindowRect of a client rectangle for the main window's style
// (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, no menu).
Rect AdjustMainWindowRect(Rect client);

} // namespace os
