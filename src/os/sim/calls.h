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

// The calls of the simulated machine, each logged in Machine::calls by its
// name (CallName). A misspelt call does not compile.
enum class Call {
    // registry
    RegGetValueW,
    RegCreateKeyExW,
    RegSetValueExW,
    RegDeleteValueW,
    RegDeleteKeyW,
    RegOpenKeyExW_OpenLink,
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
};

// "RegGetValueW", "SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION)", "_wfopen", ...
const char* CallName(Call call);

// False for the calls whose port has no way to fail (GetTickCount64, CloseHandle,
// ...): telling one of them to fail is a mistake of the test, reported at its end.
bool CanFail(Call call);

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
