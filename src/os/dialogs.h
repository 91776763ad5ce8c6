// Message boxes owned by the main window.
#pragma once

#include <cstdint>

#include "os/os_types.h"

namespace os {

// MessageBoxW flags and answers the program uses.
constexpr uint32_t kMessageBoxOk = 0x0;              // MB_OK
constexpr uint32_t kMessageBoxYesNo = 0x4;           // MB_YESNO
constexpr uint32_t kMessageBoxSecondDefault = 0x100; // MB_DEFBUTTON2
constexpr uint32_t kMessageBoxYesNoCancel = 0x3;     // MB_YESNOCANCEL
constexpr uint32_t kMessageBoxThirdDefault = 0x200;  // MB_DEFBUTTON3
constexpr int kAnswerCancel = 2;                     // IDCANCEL
constexpr int kAnswerOk = 1;                         // IDOK
constexpr int kAnswerYes = 6;                        // IDYES
constexpr int kAnswerNo = 7;                         // IDNO

// MessageBoxW(owner, text, caption, flags): the button the user chose, or 0
// when no box could be shown.
int ShowMessageBox(WindowHandle owner, const wchar_t* text, const wchar_t* caption, uint32_t flags);

} // namespace os
