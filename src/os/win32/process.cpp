#include "os/process.h"

#include <windows.h>

namespace os {

void DeclareSystemDpiAware() {
    SetProcessDPIAware();
}

bool CreateNamedMutex(const wchar_t* name, uint32_t* lastError) {
    // Kept open until the process ends: the handle is what marks this copy as running.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    *lastError = GetLastError();
    return mutex != nullptr;
}

} // namespace os
