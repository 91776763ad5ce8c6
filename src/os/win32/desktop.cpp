#include "os/desktop.h"

#include <windows.h>

#include "os/win32/handles.h"

namespace os {

WindowHandle ForegroundWindow() {
    return win32::Opaque<WindowHandle>(GetForegroundWindow());
}

WindowHandle ShellWindow() {
    return win32::Opaque<WindowHandle>(GetShellWindow());
}

WindowHandle DesktopWindow() {
    return win32::Opaque<WindowHandle>(GetDesktopWindow());
}

uint32_t WindowOwner(WindowHandle window, uint32_t* processId) {
    DWORD owner = 0; // left as it is for a window that does not exist
    const DWORD thread = GetWindowThreadProcessId(win32::Native(window), &owner);
    *processId = owner;
    return thread;
}

uint64_t TickCount() {
    return GetTickCount64();
}

} // namespace os
