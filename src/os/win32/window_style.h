// The main window's style, shared by creating the window and by sizing it.
#pragma once

#include <windows.h>

namespace os {

constexpr DWORD kMainWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

} // namespace os
