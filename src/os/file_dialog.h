// The standard open-file dialog.
#pragma once

#include <cstdint>

#include "os/os_types.h"

namespace os {

// GetOpenFileNameW flags the program uses.
constexpr uint32_t kOpenNoChangeDir = 0x8;        // OFN_NOCHANGEDIR
constexpr uint32_t kOpenPathMustExist = 0x800;    // OFN_PATHMUSTEXIST
constexpr uint32_t kOpenFileMustExist = 0x1000;   // OFN_FILEMUSTEXIST
constexpr uint32_t kOpenAllowMultiSelect = 0x200; // OFN_ALLOWMULTISELECT
constexpr uint32_t kOpenExplorer = 0x80000;       // OFN_EXPLORER

// GetOpenFileNameW owned by owner, with no title, initial folder or default
// extension. filter is pairs of NUL-terminated description and pattern, ended
// by an empty text; path is the file-name buffer of pathUnits units, whose
// text is the initial name. True when the user chose a file, whose full path is
// then in path; false when the user cancelled or the dialog failed (also when
// the choice does not fit the buffer). With kOpenAllowMultiSelect and
// kOpenExplorer, path holds NUL-ended texts ended by an empty one: one full
// path, or the folder followed by each chosen file's name.
bool ShowOpenFileDialog(WindowHandle owner, const wchar_t* filter, wchar_t* path, uint32_t pathUnits,
                        uint32_t flags);

} // namespace os
