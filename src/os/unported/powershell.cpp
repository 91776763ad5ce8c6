#include "os/powershell.h"

namespace os {

bool RunPowerShellCommand(const wchar_t*, char*, size_t) {
    return false; // nothing started, so the output buffer is left as it was
}

} // namespace os
