// The standard open-file dialog.
#pragma once

#include <cstdint>

#include "os/os_types.h"

namespace os {

// GetOpenFileNameW flags the program uses.
constexpr uint32_t kOpenNoChangeDir = 0x8;      // OFN_NOCHANGEDIR
constexpr uint32_t kOpenPathMustExist = 0x800;  // OFN_PATHMUSTEXIST
constexpr uint32_t kOpenFileMustExist = 0x1000; // OFN_FILEMUSTEXIST

// GetOpenFileNameW owned by owner, with no title, initial folder or default
// extension. filter is pairs of NUL-terminated description and pattern, ended
// by an empty text; path is the file-name buffer of pathUnits units, whose
// text is the initial name. True when the user chose a file, whose full path is
// then in path; false when the user cancelled or the dialog failed.
bool ShowOpenFileDialog(WindowHandle owner, const wchar_t* filter, wchar_t* path, uint32_t pathUnits,
                        uint32_t flags);

} // namespace os
