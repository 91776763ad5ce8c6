#include "os/dialogs.h"

#include <windows.h>

namespace os {

int ShowMessageBox(WindowHandle owner, const wchar_t* text, const wchar_t* caption, uint32_t flags) {
    return MessageBoxW(static_cast<HWND>(owner), text, caption, flags);
}

} // namespace os
