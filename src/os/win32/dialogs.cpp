#include "os/dialogs.h"

#include <windows.h>

#include "os/win32/handles.h"

namespace os {

static_assert(kMessageBoxOk == MB_OK, "MB_OK");
static_assert(kMessageBoxYesNo == MB_YESNO, "MB_YESNO");
static_assert(kMessageBoxSecondDefault == MB_DEFBUTTON2, "MB_DEFBUTTON2");
static_assert(kMessageBoxYesNoCancel == MB_YESNOCANCEL, "MB_YESNOCANCEL");
static_assert(kMessageBoxThirdDefault == MB_DEFBUTTON3, "MB_DEFBUTTON3");
static_assert(kAnswerCancel == IDCANCEL, "IDCANCEL");
static_assert(kAnswerOk == IDOK, "IDOK");
static_assert(kAnswerYes == IDYES, "IDYES");
static_assert(kAnswerNo == IDNO, "IDNO");

int ShowMessageBox(WindowHandle owner, const wchar_t* text, const wchar_t* caption, uint32_t flags) {
    return MessageBoxW(win32::Native(owner), text, caption, flags);
}

} // namespace os
