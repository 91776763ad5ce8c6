// Functions of DLLs that Windows would also look for in the program's own folder
// (dwmapi, pdh, powrprof) are bound at run time from System32 only, so a DLL
// planted beside the program is never loaded. shell32 and comdlg32 are bound the
// same way for another reason: each pulls several more modules in, and they are
// needed only when the user opens a shortcut or a file, never before the first
// paint.
#pragma once

#include <windows.h>

namespace os::win32 {

// The function, or null when the DLL or the function is missing; a missing one
// counts as a failed call for every caller.
FARPROC FindSystem32Function(const wchar_t* dllName, const char* functionName);

template <typename Function> Function BindSystem32(const wchar_t* dllName, const char* functionName) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(FindSystem32Function(dllName, functionName)));
}

} // namespace os::win32
