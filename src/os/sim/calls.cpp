// The one way into a simulated port: the log, the hooks a test set before a
// call and the failures it injected.
#include <algorithm>

#include "os/sim/machine.h"

namespace sim {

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
    case Call::RegOpenKeyExW_OpenLink:
        return "RegOpenKeyExW_OpenLink";
    case Call::RegCloseKey:
        return "RegCloseKey";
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
    case Call::Fclose:
        return "fclose";
    case Call::SetProcessDPIAware:
        return "SetProcessDPIAware";
    case Call::CreateMutexW:
        return "CreateMutexW";
    case Call::GetCurrentProcessId:
        return "GetCurrentProcessId";
    case Call::GetDpiForSystem:
        return "GetDpiForSystem";
    case Call::SystemParametersInfoW_GetWorkArea:
        return "SystemParametersInfoW(SPI_GETWORKAREA)";
    case Call::RegisterClassExW:
        return "RegisterClassExW";
    case Call::CreateWindowExW:
        return "CreateWindowExW";
    case Call::DwmSetWindowAttribute:
        return "DwmSetWindowAttribute";
    case Call::ShowWindow:
        return "ShowWindow(SW_SHOWNORMAL)";
    case Call::SetTimer:
        return "SetTimer";
    case Call::GetMessageW:
        return "GetMessageW";
    case Call::PostQuitMessage:
        return "PostQuitMessage";
    case Call::DestroyWindow:
        return "DestroyWindow";
    case Call::CreateThread:
        return "CreateThread";
    case Call::BeginPaint:
        return "BeginPaint";
    case Call::CreateFontW:
        return "CreateFontW";
    case Call::MessageBoxW:
        return "MessageBoxW";
    case Call::MessageBeep:
        return "MessageBeep(MB_ICONWARNING)";
    case Call::ShellExecuteW:
        return "ShellExecuteW";
    case Call::ProcessIdToSessionId:
        return "ProcessIdToSessionId";
    case Call::CreateToolhelp32Snapshot:
        return "CreateToolhelp32Snapshot";
    case Call::Process32FirstW:
        return "Process32FirstW";
    case Call::Process32NextW:
        return "Process32NextW";
    case Call::CloseHandle_Snapshot:
        return "CloseHandle(snapshot)";
    case Call::OpenProcess:
        return "OpenProcess";
    case Call::CloseHandle_Process:
        return "CloseHandle(process)";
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
    case Call::CloseHandle_Token:
        return "CloseHandle(token)";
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
    case Call::GetDesktopWindow:
        return "GetDesktopWindow";
    case Call::GetWindowThreadProcessId:
        return "GetWindowThreadProcessId";
    case Call::GetTickCount64:
        return "GetTickCount64";
    }
    return "?";
}

bool CanFail(Call call) {
    switch (call) {
    case Call::RegCloseKey:
    case Call::Fclose:
    case Call::SetProcessDPIAware:
    case Call::GetCurrentProcessId:
    case Call::GetDpiForSystem:
    case Call::DwmSetWindowAttribute:
    case Call::ShowWindow:
    case Call::GetMessageW:
    case Call::PostQuitMessage:
    case Call::DestroyWindow:
    case Call::CreateFontW:
    case Call::MessageBoxW:
    case Call::MessageBeep:
    case Call::ShellExecuteW:
    case Call::CloseHandle_Snapshot:
    case Call::CloseHandle_Process:
    case Call::CloseHandle_Token:
    case Call::GetDesktopWindow:
    case Call::GetTickCount64:
        return false; // void, or answered by the machine's own fields (shellResult, messageBoxAnswers, ...)
    default:
        return true;
    }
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

void Machine::BeforeCall(Call call, std::function<void()> action, int nth) {
    beforeCallHooks.push_back(CallHook{call, nth, std::move(action)});
}

namespace {

// The hooks due at this call, taken out of the machine in the order they were
// set. Hooks the actions set count from the next call on.
std::vector<std::function<void()>> TakeHooksDueAt(Call call) {
    std::vector<CallHook>& hooks = machine().beforeCallHooks;
    std::vector<std::function<void()>> due;
    for (CallHook& hook : hooks) {
        if (hook.call == call && --hook.callsLeft <= 0) {
            due.push_back(std::move(hook.action));
        }
    }
    hooks.erase(
        std::remove_if(hooks.begin(), hooks.end(), [](const CallHook& hook) { return hook.callsLeft <= 0; }),
        hooks.end());
    return due;
}

std::string LogEntry(Call call, const std::wstring& detail) {
    std::string entry = CallName(call);
    if (!detail.empty()) {
        entry += ' ';
        for (wchar_t unit : detail) {
            entry += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
    }
    return entry;
}

} // namespace

uint32_t EnterCall(Call call, const std::wstring& detail) {
    // The hooks run first: they may change the machine the call then sees.
    for (const std::function<void()>& action : TakeHooksDueAt(call)) {
        action();
    }
    Machine& m = machine();
    m.calls.push_back(LogEntry(call, detail));
    const auto failing = m.injectedFailures.find(call);
    if (failing == m.injectedFailures.end() || !failing->second.active) {
        return 0;
    }
    failing->second.reached = true;
    return failing->second.code;
}

std::vector<std::string> UnreachedFailures() {
    const Machine& m = machine();
    std::vector<std::string> unreached;
    for (const auto& [call, failure] : m.injectedFailures) {
        if (!CanFail(call)) {
            unreached.push_back(std::string(CallName(call)) + " was told to fail with " +
                                std::to_string(failure.code) + " but has no way to fail");
        } else if (!failure.reached) {
            unreached.push_back(std::string(CallName(call)) + " was told to fail with " +
                                std::to_string(failure.code) + " but was never called");
        }
    }
    for (const CallHook& hook : m.beforeCallHooks) {
        unreached.push_back(std::string("the hook before ") + CallName(hook.call) + " never ran");
    }
    return unreached;
}

} // namespace sim
