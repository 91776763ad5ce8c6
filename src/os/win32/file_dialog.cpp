#include "os/file_dialog.h"

#include <windows.h>

#include <commdlg.h>

#include "os/win32/handles.h"

namespace os {

bool ShowOpenFileDialog(WindowHandle owner, const wchar_t* filter, wchar_t* path, uint32_t pathUnits,
                        uint32_t flags) {
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = win32::Native(owner);
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = pathUnits;
    dialog.Flags = flags;
    return GetOpenFileNameW(&dialog) != FALSE;
}

} // namespace os
