// How a simulated port is entered. Every port a test can make fail or watch
// calls EnterCall first: the call is logged by its name, the hooks a test set
// with BeforeCall run, and a failure set with Fail is answered. The handle
// tables are read through RecordOf, so a closed or foreign handle is refused
// the same way by every port.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// The calls of the simulated machine. A misspelt call does not compile.
enum class Call {
    // registry
    RegGetValueW,
    RegCreateKeyExW,
    RegSetValueExW,
    RegDeleteValueW,
    RegDeleteKeyW,
    RegOpenKeyExW_OpenLink,
    RegOpenKeyExW_Machine,
    RegCloseKey,
    // power schemes, animations, display modes, PowerShell
    PowerGetActiveScheme,
    PowerReadFriendlyName,
    PowerSetActiveScheme,
    PowerReadACValueIndex,
    SystemParametersInfoW_GetClientAreaAnimation,
    SystemParametersInfoW_SetClientAreaAnimation,
    SystemParametersInfoW_GetAnimation,
    SystemParametersInfoW_SetAnimation,
    EnumDisplaySettingsW_CurrentSettings,
    EnumDisplaySettingsW,
    CreateProcessW_PowerShell,
    // live usage
    GetSystemTimes,
    GlobalMemoryStatusEx,
    GetSystemDirectoryW,
    PdhOpenQueryW,
    PdhAddEnglishCounterW,
    PdhCollectQueryData,
    PdhGetFormattedCounterArrayW,
    PdhCloseQuery,
    // the open-file dialog and files
    GetOpenFileNameW,
    Wfopen,
    Fclose,
    // this process, its window, its worker threads and its paints
    SetProcessDPIAware,
    CreateMutexW,
    GetCurrentProcessId,
    GetDpiForSystem,
    SystemParametersInfoW_GetWorkArea,
    RegisterClassExW,
    CreateWindowExW,
    DwmSetWindowAttribute,
    ShowWindow,
    SetTimer,
    GetMessageW,
    PostQuitMessage,
    DestroyWindow,
    CreateThread,
    BeginPaint,
    CreateFontW,
    MessageBoxW,
    MessageBeep,
    ShellExecuteW,
    // other processes, their windows and the clock (Gaming Mode)
    ProcessIdToSessionId,
    CreateToolhelp32Snapshot,
    Process32FirstW,
    Process32NextW,
    CloseHandle_Snapshot,
    OpenProcess,
    CloseHandle_Process,
    QueryFullProcessImageNameW,
    OpenProcessToken,
    OpenProcessToken_Own,
    GetTokenInformation,
    EqualSid,
    ConvertSidToStringSidW,
    CloseHandle_Token,
    GetProcessTimes,
    GetPriorityClass,
    SetPriorityClass,
    K32GetProcessMemoryInfo,
    GetForegroundWindow,
    GetShellWindow,
    GetDesktopWindow,
    GetWindowThreadProcessId,
    GetTickCount64,
    Count, // not a call: how many there are
};

// One row of the call table: the call, its name in Machine::calls, and whether
// Windows can fail it. Telling a call that cannot fail (GetTickCount64,
// CloseHandle, a void call, or one answered by the machine's own fields such as
// shellResult and messageBoxAnswers) to fail is a mistake of the test, reported
// at its end.
struct CallRow {
    Call call;
    const char* name; // "RegGetValueW", "SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION)", "_wfopen", ...
    bool windowsCanFail;
};

constexpr bool kWindowsFails = true;
constexpr bool kNeverFails = false;

// In the order of the enum, one row per call.
inline constexpr CallRow kCallTable[] = {
    // registry
    {Call::RegGetValueW, "RegGetValueW", kWindowsFails},
    {Call::RegCreateKeyExW, "RegCreateKeyExW", kWindowsFails},
    {Call::RegSetValueExW, "RegSetValueExW", kWindowsFails},
    {Call::RegDeleteValueW, "RegDeleteValueW", kWindowsFails},
    {Call::RegDeleteKeyW, "RegDeleteKeyW", kWindowsFails},
    {Call::RegOpenKeyExW_OpenLink, "RegOpenKeyExW_OpenLink", kWindowsFails},
    {Call::RegOpenKeyExW_Machine, "RegOpenKeyExW(HKEY_LOCAL_MACHINE)", kWindowsFails},
    {Call::RegCloseKey, "RegCloseKey", kNeverFails},
    // power schemes, animations, display modes, PowerShell
    {Call::PowerGetActiveScheme, "PowerGetActiveScheme", kWindowsFails},
    {Call::PowerReadFriendlyName, "PowerReadFriendlyName", kWindowsFails},
    {Call::PowerSetActiveScheme, "PowerSetActiveScheme", kWindowsFails},
    {Call::PowerReadACValueIndex, "PowerReadACValueIndex", kWindowsFails},
    {Call::SystemParametersInfoW_GetClientAreaAnimation, "SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION)",
     kWindowsFails},
    {Call::SystemParametersInfoW_SetClientAreaAnimation, "SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION)",
     kWindowsFails},
    {Call::SystemParametersInfoW_GetAnimation, "SystemParametersInfoW(SPI_GETANIMATION)", kWindowsFails},
    {Call::SystemParametersInfoW_SetAnimation, "SystemParametersInfoW(SPI_SETANIMATION)", kWindowsFails},
    {Call::EnumDisplaySettingsW_CurrentSettings, "EnumDisplaySettingsW(ENUM_CURRENT_SETTINGS)",
     kWindowsFails},
    {Call::EnumDisplaySettingsW, "EnumDisplaySettingsW", kWindowsFails},
    {Call::CreateProcessW_PowerShell, "CreateProcessW(powershell.exe)", kWindowsFails},
    // live usage
    {Call::GetSystemTimes, "GetSystemTimes", kWindowsFails},
    {Call::GlobalMemoryStatusEx, "GlobalMemoryStatusEx", kWindowsFails},
    {Call::GetSystemDirectoryW, "GetSystemDirectoryW", kWindowsFails},
    {Call::PdhOpenQueryW, "PdhOpenQueryW", kWindowsFails},
    {Call::PdhAddEnglishCounterW, "PdhAddEnglishCounterW", kWindowsFails},
    {Call::PdhCollectQueryData, "PdhCollectQueryData", kWindowsFails},
    {Call::PdhGetFormattedCounterArrayW, "PdhGetFormattedCounterArrayW", kWindowsFails},
    {Call::PdhCloseQuery, "PdhCloseQuery", kWindowsFails},
    // the open-file dialog and files
    {Call::GetOpenFileNameW, "GetOpenFileNameW", kWindowsFails},
    {Call::Wfopen, "_wfopen", kWindowsFails},
    {Call::Fclose, "fclose", kNeverFails},
    // this process, its window, its worker threads and its paints
    {Call::SetProcessDPIAware, "SetProcessDPIAware", kNeverFails},
    {Call::CreateMutexW, "CreateMutexW", kWindowsFails},
    {Call::GetCurrentProcessId, "GetCurrentProcessId", kNeverFails},
    {Call::GetDpiForSystem, "GetDpiForSystem", kNeverFails},
    {Call::SystemParametersInfoW_GetWorkArea, "SystemParametersInfoW(SPI_GETWORKAREA)", kWindowsFails},
    {Call::RegisterClassExW, "RegisterClassExW", kWindowsFails},
    {Call::CreateWindowExW, "CreateWindowExW", kWindowsFails},
    {Call::DwmSetWindowAttribute, "DwmSetWindowAttribute", kNeverFails},
    {Call::ShowWindow, "ShowWindow(SW_SHOWNORMAL)", kNeverFails},
    {Call::SetTimer, "SetTimer", kWindowsFails},
    {Call::GetMessageW, "GetMessageW", kNeverFails},
    {Call::PostQuitMessage, "PostQuitMessage", kNeverFails},
    {Call::DestroyWindow, "DestroyWindow", kNeverFails},
    {Call::CreateThread, "CreateThread", kWindowsFails},
    {Call::BeginPaint, "BeginPaint", kWindowsFails},
    {Call::CreateFontW, "CreateFontW", kNeverFails},
    {Call::MessageBoxW, "MessageBoxW", kNeverFails},
    {Call::MessageBeep, "MessageBeep(MB_ICONWARNING)", kNeverFails},
    {Call::ShellExecuteW, "ShellExecuteW", kNeverFails},
    // other processes, their windows and the clock (Gaming Mode)
    {Call::ProcessIdToSessionId, "ProcessIdToSessionId", kWindowsFails},
    {Call::CreateToolhelp32Snapshot, "CreateToolhelp32Snapshot", kWindowsFails},
    {Call::Process32FirstW, "Process32FirstW", kWindowsFails},
    {Call::Process32NextW, "Process32NextW", kWindowsFails},
    {Call::CloseHandle_Snapshot, "CloseHandle(snapshot)", kNeverFails},
    {Call::OpenProcess, "OpenProcess", kWindowsFails},
    {Call::CloseHandle_Process, "CloseHandle(process)", kNeverFails},
    {Call::QueryFullProcessImageNameW, "QueryFullProcessImageNameW", kWindowsFails},
    {Call::OpenProcessToken, "OpenProcessToken", kWindowsFails},
    {Call::OpenProcessToken_Own, "OpenProcessToken(GetCurrentProcess())", kWindowsFails},
    {Call::GetTokenInformation, "GetTokenInformation", kWindowsFails},
    {Call::EqualSid, "EqualSid", kWindowsFails},
    {Call::ConvertSidToStringSidW, "ConvertSidToStringSidW", kWindowsFails},
    {Call::CloseHandle_Token, "CloseHandle(token)", kNeverFails},
    {Call::GetProcessTimes, "GetProcessTimes", kWindowsFails},
    {Call::GetPriorityClass, "GetPriorityClass", kWindowsFails},
    {Call::SetPriorityClass, "SetPriorityClass", kWindowsFails},
    {Call::K32GetProcessMemoryInfo, "K32GetProcessMemoryInfo", kWindowsFails},
    {Call::GetForegroundWindow, "GetForegroundWindow", kWindowsFails},
    {Call::GetShellWindow, "GetShellWindow", kWindowsFails},
    {Call::GetDesktopWindow, "GetDesktopWindow", kNeverFails},
    {Call::GetWindowThreadProcessId, "GetWindowThreadProcessId", kWindowsFails},
    {Call::GetTickCount64, "GetTickCount64", kNeverFails},
};

constexpr bool CallTableInStep() {
    constexpr int rows = static_cast<int>(sizeof kCallTable / sizeof kCallTable[0]);
    if (rows != static_cast<int>(Call::Count)) {
        return false;
    }
    for (int i = 0; i < rows; ++i) {
        if (static_cast<int>(kCallTable[i].call) != i) {
            return false;
        }
    }
    return true;
}
static_assert(CallTableInStep(), "kCallTable has one row per Call, in the enum's order");

constexpr const CallRow& RowOf(Call call) {
    return kCallTable[static_cast<int>(call)];
}
constexpr const char* CallName(Call call) {
    return RowOf(call).name;
}
constexpr bool CanFail(Call call) {
    return RowOf(call).windowsCanFail;
}

struct InjectedFailure {
    uint32_t code;
    bool active;  // false once the test let the call work again
    bool reached; // the call was made while the failure was active
};

// An action a test runs just before a call: callsLeft counts down to the call.
struct CallHook {
    Call call;
    int callsLeft;
    std::function<void()> action;
};

// The one entry of a simulated port: runs the hooks due before this call, logs
// it (with a detail such as a value name) and returns the code a test told the
// call to answer, 0 when it works.
uint32_t EnterCall(Call call, const std::wstring& detail = std::wstring());

// --- handle tables -------------------------------------------------------------
// A table keeps one record per handle handed out, each with an open flag; the
// token is the record's index + 1.

// The record behind an open handle of the table, or null for a null, closed or
// foreign handle.
template <typename Record> Record* RecordOf(std::vector<Record>& records, const void* handle) {
    const uintptr_t token = reinterpret_cast<uintptr_t>(handle);
    if (token == 0 || token > records.size() || !records[token - 1].open) {
        return nullptr;
    }
    return &records[token - 1];
}

// Keeps record in the table and hands out its handle.
template <typename Handle, typename Record> Handle Hand(std::vector<Record>& records, Record record) {
    records.push_back(std::move(record));
    return reinterpret_cast<Handle>(static_cast<uintptr_t>(records.size()));
}

} // namespace sim
