#include "os/desktop.h"

#include "os/sim/machine.h"

namespace os {

WindowHandle ForegroundWindow() {
    if (sim::EnterCall(sim::Call::GetForegroundWindow) != 0) {
        return nullptr;
    }
    return sim::WindowFromToken(sim::machine().foregroundWindow);
}

WindowHandle ShellWindow() {
    if (sim::EnterCall(sim::Call::GetShellWindow) != 0) {
        return nullptr;
    }
    return sim::WindowFromToken(sim::machine().shellWindow);
}

WindowHandle DesktopWindow() {
    sim::EnterCall(sim::Call::GetDesktopWindow);
    return sim::WindowFromToken(sim::machine().desktopWindow);
}

uint32_t WindowOwner(WindowHandle window, uint32_t* processId) {
    *processId = 0;
    if (sim::EnterCall(sim::Call::GetWindowThreadProcessId) != 0) {
        return 0;
    }
    const sim::Machine& m = sim::machine();
    if (window == sim::MainWindowHandle()) {
        if (!m.window.created || m.window.destroyed) {
            return 0;
        }
        *processId = m.currentProcessId;
        return 1; // the interface thread
    }
    const auto found = m.otherWindows.find(sim::TokenOf(window));
    if (window == nullptr || found == m.otherWindows.end()) {
        return 0; // ERROR_INVALID_WINDOW_HANDLE
    }
    *processId = found->second.processId;
    return found->second.threadId;
}

uint64_t TickCount() {
    sim::EnterCall(sim::Call::GetTickCount64);
    return sim::machine().tickCount;
}

} // namespace os
