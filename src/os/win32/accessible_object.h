// The window procedure's half of the accessible object (os/win32/accessibility.cpp).
#pragma once

#include <windows.h>

namespace os::win32 {

// WM_GETOBJECT: for the client area, the object's reference as LresultFromObject
// makes it (oleacc bound from System32); false leaves the message to
// DefWindowProcW (the window's standard objects, or no elements published yet).
bool AnswerAccessibleObjectRequest(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* answer);

} // namespace os::win32
