#include "os/sim/machine.h"

namespace sim {

namespace {
Machine theMachine;
}

Machine& machine() {
    return theMachine;
}

void Reset() {
    theMachine = Machine{};
}

os::WindowHandle MainWindowHandle() {
    static int token;
    return &token;
}

os::WindowEventResult Deliver(os::WindowEventKind kind, uint64_t wParam, int64_t lParam) {
    Machine& m = theMachine;
    if (!m.handler || !m.window.created || m.window.destroyed) {
        return os::WindowEventResult{false, 0};
    }
    const os::WindowEventResult result = m.handler(MainWindowHandle(), os::WindowEvent{kind, wParam, lParam});
    if (!result.handled && kind == os::WindowEventKind::Close) {
        m.calls.push_back("DestroyWindow");
        Deliver(os::WindowEventKind::Destroy);
        m.window.destroyed = true;
    }
    return result;
}

void RunPendingThreads() {
    while (!theMachine.pendingThreads.empty()) {
        const PendingThread thread = theMachine.pendingThreads.front();
        theMachine.pendingThreads.erase(theMachine.pendingThreads.begin());
        thread.body(thread.task);
    }
}

void PumpPostedMessages() {
    while (!theMachine.quitPosted && !theMachine.postedMessages.empty()) {
        const os::WindowEventKind kind = theMachine.postedMessages.front();
        theMachine.postedMessages.pop_front();
        Deliver(kind);
    }
}

} // namespace sim
