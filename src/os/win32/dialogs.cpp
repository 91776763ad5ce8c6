#include "os/dialogs.h"

#include <windows.h>

#include "os/win32/handles.h"

namespace os {

int ShowMessageBox(WindowHandle owner, const wchar_t* text, const wchar_t* caption, uint32_t flags) {
    return MessageBoxW(win32::Native(owner), text, caption, flags);
}

} // namespace os
