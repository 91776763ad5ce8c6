#include "os/file_dialog.h"

#include <windows.h>

#include <commdlg.h>

#include "os/win32/handles.h"
#include "os/win32/system32.h"

namespace os {

static_assert(kOpenNoChangeDir == OFN_NOCHANGEDIR, "OFN_NOCHANGEDIR");
static_assert(kOpenPathMustExist == OFN_PATHMUSTEXIST, "OFN_PATHMUSTEXIST");
static_assert(kOpenFileMustExist == OFN_FILEMUSTEXIST, "OFN_FILEMUSTEXIST");
static_assert(kOpenAllowMultiSelect == OFN_ALLOWMULTISELECT, "OFN_ALLOWMULTISELECT");
static_assert(kOpenExplorer == OFN_EXPLORER, "OFN_EXPLORER");

bool ShowOpenFileDialog(WindowHandle owner, const wchar_t* filter, wchar_t* path, uint32_t pathUnits,
                        uint32_t flags) {
    // comdlg32 and the modules it brings in load on the first import, not
    // before the window paints.
    using GetOpenFileNameFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
    const auto getOpenFileName =
        win32::BindSystem32<GetOpenFileNameFunction>(L"comdlg32.dll", "GetOpenFileNameW");
    if (!getOpenFileName) {
        return false; // no dialog: read as a cancel
    }
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = win32::Native(owner);
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = pathUnits;
    dialog.Flags = flags;
    return getOpenFileName(&dialog) != FALSE;
}

} // namespace os
