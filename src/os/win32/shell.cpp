#include "os/shell.h"

#include <windows.h>

#include <shellapi.h>

#include "os/win32/handles.h"

namespace os {

intptr_t OpenWithShell(WindowHandle owner, const wchar_t* target) {
    HINSTANCE result = ShellExecuteW(win32::Native(owner), L"open", target, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<intptr_t>(result);
}

} // namespace os
