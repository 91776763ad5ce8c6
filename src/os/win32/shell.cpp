#include "os/shell.h"

#include <windows.h>

#include <shellapi.h>

namespace os {

intptr_t OpenWithShell(WindowHandle owner, const wchar_t* target) {
    HINSTANCE result = ShellExecuteW(static_cast<HWND>(owner), L"open", target, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<intptr_t>(result);
}

} // namespace os
