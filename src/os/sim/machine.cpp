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

const char* CallName(Call call) {
    switch (call) {
    case Call::RegGetValueW:
        return "RegGetValueW";
    case Call::RegCreateKeyExW:
        return "RegCreateKeyExW";
    case Call::RegSetValueExW:
        return "RegSetValueExW";
    case Call::RegDeleteValueW:
        return "RegDeleteValueW";
    case Call::RegDeleteKeyW:
        return "RegDeleteKeyW";
    case Call::PowerGetActiveScheme:
        return "PowerGetActiveScheme";
    case Call::PowerReadFriendlyName:
        return "PowerReadFriendlyName";
    case Call::PowerSetActiveScheme:
        return "PowerSetActiveScheme";
    case Call::PowerReadACValueIndex:
        return "PowerReadACValueIndex";
    case Call::SystemParametersInfoW_GetClientAreaAnimation:
        return "SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION)";
    case Call::SystemParametersInfoW_SetClientAreaAnimation:
        return "SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION)";
    case Call::SystemParametersInfoW_GetAnimation:
        return "SystemParametersInfoW(SPI_GETANIMATION)";
    case Call::SystemParametersInfoW_SetAnimation:
        return "SystemParametersInfoW(SPI_SETANIMATION)";
    case Call::EnumDisplaySettingsW_CurrentSettings:
        return "EnumDisplaySettingsW(ENUM_CURRENT_SETTINGS)";
    case Call::EnumDisplaySettingsW:
        return "EnumDisplaySettingsW";
    case Call::CreateProcessW_PowerShell:
        return "CreateProcessW(powershell.exe)";
    case Call::GetSystemTimes:
        return "GetSystemTimes";
    case Call::GlobalMemoryStatusEx:
        return "GlobalMemoryStatusEx";
    case Call::GetSystemDirectoryW:
        return "GetSystemDirectoryW";
    case Call::PdhOpenQueryW:
        return "PdhOpenQueryW";
    case Call::PdhAddEnglishCounterW:
        return "PdhAddEnglishCounterW";
    case Call::PdhCollectQueryData:
        return "PdhCollectQueryData";
    case Call::PdhGetFormattedCounterArrayW:
        return "PdhGetFormattedCounterArrayW";
    case Call::PdhCloseQuery:
        return "PdhCloseQuery";
    case Call::GetOpenFileNameW:
        return "GetOpenFileNameW";
    case Call::Wfopen:
        return "_wfopen";
    case Call::ProcessIdToSessionId:
        return "ProcessIdToSessionId";
    case Call::CreateToolhelp32Snapshot:
        return "CreateToolhelp32Snapshot";
    case Call::Process32FirstW:
        return "Process32FirstW";
    case Call::Process32NextW:
        return "Process32NextW";
    case Call::OpenProcess:
        return "OpenProcess";
    case Call::QueryFullProcessImageNameW:
        return "QueryFullProcessImageNameW";
    case Call::OpenProcessToken:
        return "OpenProcessToken";
    case Call::OpenProcessToken_Own:
        return "OpenProcessToken(GetCurrentProcess())";
    case Call::GetTokenInformation:
        return "GetTokenInformation";
    case Call::EqualSid:
        return "EqualSid";
    case Call::GetProcessTimes:
        return "GetProcessTimes";
    case Call::GetPriorityClass:
        return "GetPriorityClass";
    case Call::SetPriorityClass:
        return "SetPriorityClass";
    case Call::K32GetProcessMemoryInfo:
        return "K32GetProcessMemoryInfo";
    case Call::GetForegroundWindow:
        return "GetForegroundWindow";
    case Call::GetShellWindow:
        return "GetShellWindow";
    case Call::GetWindowThreadProcessId:
        return "GetWindowThreadProcessId";
    }
    return "?";
}

void Machine::Fail(Call call, uint32_t code) {
    injectedFailures[call] = InjectedFailure{code, true, false};
}

void Machine::StopFailing(Call call) {
    const auto found = injectedFailures.find(call);
    if (found != injectedFailures.end()) {
        found->second.active = false;
    }
}

std::vector<std::string> UnreachedFailures() {
    std::vector<std::string> unreached;
    for (const auto& [call, failure] : theMachine.injectedFailures) {
        if (!failure.reached) {
            unreached.push_back(std::string(CallName(call)) + " was told to fail with " +
                                std::to_string(failure.code) + " but was never called");
        }
    }
    for (const auto& [call, hook] : theMachine.beforeCallHooks) {
        if (hook) {
            unreached.push_back(std::string("the hook before ") + CallName(call) + " never ran");
        }
    }
    return unreached;
}

std::vector<std::string> OpenHandles() {
    const Machine& m = theMachine;
    std::vector<std::string> open;
    for (size_t i = 0; i < m.registryHandles.size(); ++i) {
        if (m.registryHandles[i].open) {
            open.push_back("registry key HKCU\\" + Narrow(m.registryHandles[i].subKey) +
                           " (RegCreateKeyExW, token " + std::to_string(i + 1) +
                           ") was never closed with RegCloseKey");
        }
    }
    for (const auto& [token, file] : m.openedFiles) {
        open.push_back("file " + Narrow(file.path) + " (_wfopen, token " + std::to_string(token) +
                       ") was never closed with fclose");
    }
    for (int i = 0; i < m.openPdhQueries; ++i) {
        open.push_back("a PDH query (PdhOpenQueryW) was never closed with PdhCloseQuery");
    }
    for (size_t i = 0; i < m.processHandles.size(); ++i) {
        if (m.processHandles[i].open) {
            open.push_back("a process handle (OpenProcess, token " + std::to_string(i + 1) +
                           ") was never closed with CloseHandle");
        }
    }
    for (size_t i = 0; i < m.snapshots.size(); ++i) {
        if (m.snapshots[i].open) {
            open.push_back("a process snapshot (CreateToolhelp32Snapshot, token " + std::to_string(i + 1) +
                           ") was never closed with CloseHandle");
        }
    }
    for (size_t i = 0; i < m.tokens.size(); ++i) {
        if (m.tokens[i].open) {
            open.push_back("an access token (OpenProcessToken, token " + std::to_string(i + 1) +
                           ") was never closed with CloseHandle");
        }
    }
    if (m.paintOpen) {
        open.push_back("a paint (BeginCanvasPaint) was never ended with EndCanvasPaint");
    }
    return open;
}

os::WindowHandle MainWindowHandle() {
    static int token;
    return reinterpret_cast<os::WindowHandle>(&token);
}

os::WindowEventResult Deliver(os::WindowEventKind kind, uint64_t wParam, int64_t lParam) {
    Machine& m = theMachine;
    if (!m.handler || !m.window.created || m.window.destroyed) {
        return os::WindowEventResult{false, 0};
    }
    const os::WindowEventResult result = m.handler(MainWindowHandle(), os::WindowEvent{kind, wParam, lParam});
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
    m.calls.push_back("DestroyWindow");
    Deliver(os::WindowEventKind::Destroy);
    m.window.destroyed = true;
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
