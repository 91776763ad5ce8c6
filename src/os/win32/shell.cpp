#include "os/shell.h"

#include <windows.h>

#include <shellapi.h>

#include "os/win32/handles.h"
#include "os/win32/system32.h"

namespace os {

intptr_t OpenWithShell(WindowHandle owner, const wchar_t* target) {
    // shell32 is bound here, on the first shortcut, so the modules it brings in
    // are not loaded before the window paints.
    using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    const auto shellExecute = win32::BindSystem32<ShellExecuteFunction>(L"shell32.dll", "ShellExecuteW");
    if (!shellExecute) {
        return SE_ERR_DLLNOTFOUND; // 32: a failure, as the shell itself would say it
    }
    HINSTANCE result = shellExecute(win32::Native(owner), L"open", target, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<intptr_t>(result);
}

} // namespace os
