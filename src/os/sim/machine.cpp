#include "os/sim/machine.h"

namespace sim {

namespace {

Machine theMachine;

// ASCII as it is, anything else as '?': enough to name a key or a file.
std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t unit : text) {
        narrow += unit > 0 && unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return narrow;
}

} // namespace

Machine& machine() {
    return theMachine;
}

void Reset() {
    theMachine = Machine{};
}

std::vector<std::string> OpenHandles() {
    const Machine& m = theMachine;
    std::vector<std::string> open;
    for (size_t i = 0; i < m.registry.registryHandles.size(); ++i) {
        if (m.registry.registryHandles[i].open) {
            open.push_back("registry key HKCU\\" + Narrow(m.registry.registryHandles[i].subKey) +
                           " (RegCreateKeyExW, token " + std::to_string(i + 1) +
                           ") was never closed with RegCloseKey");
        }
    }
    for (const auto& [token, file] : m.fileSystem.openedFiles) {
        open.push_back("file " + Narrow(file.path) + " (_wfopen, token " + std::to_string(token) +
                       ") was never closed with fclose");
    }
    for (int i = 0; i < m.usage.openPdhQueries; ++i) {
        open.push_back("a PDH query (PdhOpenQueryW) was never closed with PdhCloseQuery");
    }
    for (size_t i = 0; i < m.processTable.processHandles.size(); ++i) {
        if (m.processTable.processHandles[i].open) {
            open.push_back("a process handle (OpenProcess, token " + std::to_string(i + 1) +
                           ") was never closed with CloseHandle");
        }
    }
    for (size_t i = 0; i < m.processTable.snapshots.size(); ++i) {
        if (m.processTable.snapshots[i].open) {
            open.push_back("a process snapshot (CreateToolhelp32Snapshot, token " + std::to_string(i + 1) +
                           ") was never closed with CloseHandle");
        }
    }
    for (size_t i = 0; i < m.processTable.tokens.size(); ++i) {
        if (m.processTable.tokens[i].open) {
            open.push_back("an access token (OpenProcessToken, token " + std::to_string(i + 1) +
                           ") was never closed with CloseHandle");
        }
    }
    return open;
}

os::WindowHandle MainWindowHandle() {
    static int token;
    return reinterpret_cast<os::WindowHandle>(&token);
}

os::WindowEventResult Deliver(os::WindowEventKind kind, uint64_t wParam, int64_t lParam) {
    Machine& m = theMachine;
    if (!m.window.handler || !m.window.created || m.window.destroyed) {
        return os::WindowEventResult{false, 0};
    }
    const os::WindowEventResult result =
        m.window.handler(MainWindowHandle(), os::WindowEvent{kind, wParam, lParam});
    if (!result.handled && kind == os::WindowEventKind::Close) {
        DestroyMainWindow();
    }
    return result;
}

void DestroyMainWindow() {
    Machine& m = theMachine;
    if (!m.window.created || m.window.destroyed) {
        return;
    }
    EnterCall(Call::DestroyWindow);
    Deliver(os::WindowEventKind::Destroy);
    m.window.destroyed = true;
}

void RunPendingThreads() {
    while (!theMachine.threads.pendingThreads.empty()) {
        const PendingThread thread = theMachine.threads.pendingThreads.front();
        theMachine.threads.pendingThreads.erase(theMachine.threads.pendingThreads.begin());
        thread.body(thread.task);
    }
}

void RunWhileModalOpen(os::WindowHandle owner, std::function<void()>& whileOpen) {
    WindowRecord& window = theMachine.window;
    const bool disablesOwner = owner == MainWindowHandle() && window.enabled;
    if (disablesOwner) {
        window.enabled = false;
    }
    if (whileOpen) {
        const std::function<void()> action = std::move(whileOpen);
        whileOpen = nullptr;
        action();
    }
    if (disablesOwner) {
        window.enabled = true;
    }
}

void PumpPostedMessages() {
    while (!theMachine.messages.quitPosted && !theMachine.messages.postedMessages.empty()) {
        const os::WindowEventKind kind = theMachine.messages.postedMessages.front();
        theMachine.messages.postedMessages.pop_front();
        Deliver(kind);
    }
}

} // namespace sim
