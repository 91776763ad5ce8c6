#include "os/desktop.h"

#include "os/sim/machine.h"

namespace os {

WindowHandle ForegroundWindow() {
    if (sim::EnterCall(sim::Call::GetForegroundWindow) != 0) {
        return nullptr;
    }
    return sim::WindowFromToken(sim::machine().desktop.foregroundWindow);
}

WindowHandle ShellWindow() {
    if (sim::EnterCall(sim::Call::GetShellWindow) != 0) {
        return nullptr;
    }
    return sim::WindowFromToken(sim::machine().desktop.shellWindow);
}

WindowHandle DesktopWindow() {
    sim::EnterCall(sim::Call::GetDesktopWindow);
    return sim::WindowFromToken(sim::machine().desktop.desktopWindow);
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
        *processId = m.processTable.currentProcessId;
        return 1; // the interface thread
    }
    const auto found = m.desktop.otherWindows.find(sim::TokenOf(window));
    if (window == nullptr || found == m.desktop.otherWindows.end()) {
        return 0; // ERROR_INVALID_WINDOW_HANDLE
    }
    *processId = found->second.processId;
    return found->second.threadId;
}

uint64_t TickCount() {
    sim::EnterCall(sim::Call::GetTickCount64);
    return sim::machine().desktop.tickCount;
}

} // namespace os
