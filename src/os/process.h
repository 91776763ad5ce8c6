// Process-level effects: DPI awareness and the single-instance mutex.
#pragma once

#include "os/os_types.h"

namespace os {

// SetProcessDPIAware.
void DeclareSystemDpiAware();

// CreateMutexW(no security attributes, not owned, name). Returns true when a
// handle came back; lastError is GetLastError() right after the call. The handle
// is kept until the process ends.
bool CreateNamedMutex(const wchar_t* name, uint32_t* lastError);

} // namespace os
