// Opening Settings pages and Store links with the shell.
#pragma once

#include <cstdint>

#include "os/os_types.h"

namespace os {

// ShellExecuteW(owner, "open", target, no parameters, no directory,
// SW_SHOWNORMAL). Returns what Windows returns, as an integer: a value of 32 or
// less means the target could not be opened.
intptr_t OpenWithShell(WindowHandle owner, const wchar_t* target);

} // namespace os
