#include "os/process.h"

#include <windows.h>

#include <psapi.h>
#include <sddl.h>
#include <tlhelp32.h>

#include <cwchar>

#include "os/win32/handles.h"

namespace os {

static_assert(sizeof(PROCESS_MEMORY_COUNTERS) == 72, "the memory counters are read as a 72-byte record");
static_assert(kExecutableNameUnits == MAX_PATH, "the snapshot's executable name is MAX_PATH units");

// The seam's numbers are Windows' own.
static_assert(kProcessQueryLimitedInformation == PROCESS_QUERY_LIMITED_INFORMATION, "process access right");
static_assert(kProcessSetInformation == PROCESS_SET_INFORMATION, "process access right");
static_assert(kNormalPriorityClass == NORMAL_PRIORITY_CLASS &&
                  kBelowNormalPriorityClass == BELOW_NORMAL_PRIORITY_CLASS &&
                  kHighPriorityClass == HIGH_PRIORITY_CLASS && kIdlePriorityClass == IDLE_PRIORITY_CLASS,
              "priority classes");

// The right each port needs, as the call's documentation states it.
static_assert(kQueryFullImagePathAccess == PROCESS_QUERY_LIMITED_INFORMATION, "QueryFullProcessImageNameW");
static_assert(kOpenProcessTokenForQueryAccess == PROCESS_QUERY_LIMITED_INFORMATION, "OpenProcessToken");
static_assert(kReadProcessCreationTimeAccess == PROCESS_QUERY_LIMITED_INFORMATION, "GetProcessTimes");
static_assert(kReadPriorityClassAccess == PROCESS_QUERY_LIMITED_INFORMATION, "GetPriorityClass");
static_assert(kChangePriorityClassAccess == PROCESS_SET_INFORMATION, "SetPriorityClass");
static_assert(kReadWorkingSetSizeAccess == PROCESS_QUERY_LIMITED_INFORMATION, "K32GetProcessMemoryInfo");

namespace {

// The snapshot's record as the seam's entry; the name is always terminated.
void CopyEntry(const PROCESSENTRY32W& native, ProcessEntry* entry) {
    entry->processId = native.th32ProcessID;
    std::wcsncpy(entry->executableName, native.szExeFile, kExecutableNameUnits - 1);
    entry->executableName[kExecutableNameUnits - 1] = L'\0';
}

PROCESSENTRY32W SizedEntry() {
    PROCESSENTRY32W native{};
    native.dwSize = sizeof native;
    return native;
}

} // namespace

void DeclareSystemDpiAware() {
    SetProcessDPIAware();
}

bool CreateNamedMutex(const wchar_t* name, uint32_t* lastError) {
    // Kept open until the process ends: the handle is what marks this copy as running.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    *lastError = GetLastError();
    return mutex != nullptr;
}

uint32_t CurrentProcessId() {
    return GetCurrentProcessId();
}

bool ProcessSessionId(uint32_t processId, uint32_t* session) {
    DWORD id = 0;
    const BOOL done = ProcessIdToSessionId(processId, &id);
    *session = id;
    return done != FALSE;
}

ProcessSnapshot CreateProcessSnapshot() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    return snapshot == INVALID_HANDLE_VALUE ? nullptr : win32::Opaque<ProcessSnapshot>(snapshot);
}

bool FirstSnapshotProcess(ProcessSnapshot snapshot, ProcessEntry* entry) {
    PROCESSENTRY32W native = SizedEntry();
    if (!Process32FirstW(win32::Native(snapshot), &native)) {
        return false;
    }
    CopyEntry(native, entry);
    return true;
}

bool NextSnapshotProcess(ProcessSnapshot snapshot, ProcessEntry* entry) {
    PROCESSENTRY32W native = SizedEntry();
    if (!Process32NextW(win32::Native(snapshot), &native)) {
        return false;
    }
    CopyEntry(native, entry);
    return true;
}

void CloseProcessSnapshot(ProcessSnapshot snapshot) {
    if (snapshot) {
        CloseHandle(win32::Native(snapshot));
    }
}

ProcessHandle OpenProcessWithAccess(uint32_t processId, uint32_t access, uint32_t* lastError) {
    HANDLE process = OpenProcess(access, FALSE, processId);
    *lastError = process == nullptr ? GetLastError() : 0;
    return win32::Opaque<ProcessHandle>(process);
}

void CloseProcess(ProcessHandle process) {
    if (process) {
        CloseHandle(win32::Native(process));
    }
}

bool QueryFullImagePath(ProcessHandle process, wchar_t* buffer, uint32_t* units) {
    DWORD length = *units;
    const BOOL done = QueryFullProcessImageNameW(win32::Native(process), 0, buffer, &length);
    *units = length;
    return done != FALSE;
}

bool OpenProcessTokenForQuery(ProcessHandle process, AccessToken* token) {
    HANDLE opened = nullptr;
    const BOOL done = OpenProcessToken(win32::Native(process), TOKEN_QUERY, &opened);
    *token = done ? win32::Opaque<AccessToken>(opened) : nullptr;
    return done != FALSE;
}

bool OpenOwnProcessTokenForQuery(AccessToken* token) {
    HANDLE opened = nullptr;
    const BOOL done = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened);
    *token = done ? win32::Opaque<AccessToken>(opened) : nullptr;
    return done != FALSE;
}

bool ReadTokenUser(AccessToken token, void* buffer, uint32_t bytes) {
    DWORD returned = 0;
    return GetTokenInformation(win32::Native(token), TokenUser, buffer, bytes, &returned) != FALSE;
}

bool TokenUsersEqual(const void* tokenUser, const void* otherTokenUser) {
    return EqualSid(static_cast<const TOKEN_USER*>(tokenUser)->User.Sid,
                    static_cast<const TOKEN_USER*>(otherTokenUser)->User.Sid) != FALSE;
}

bool TokenUserSidText(const void* tokenUser, wchar_t* text, uint32_t units) {
    wchar_t* converted = nullptr;
    if (!ConvertSidToStringSidW(static_cast<const TOKEN_USER*>(tokenUser)->User.Sid, &converted)) {
        return false;
    }
    const size_t length = std::wcslen(converted);
    const bool fits = length < units;
    if (fits) {
        std::wmemcpy(text, converted, length + 1);
    }
    LocalFree(converted);
    return fits;
}

void CloseAccessToken(AccessToken token) {
    if (token) {
        CloseHandle(win32::Native(token));
    }
}

bool ReadProcessCreationTime(ProcessHandle process, uint64_t* creationTime) {
    FILETIME creation{};
    FILETIME exit{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(win32::Native(process), &creation, &exit, &kernel, &user)) {
        return false;
    }
    *creationTime = (static_cast<uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
    return true;
}

uint32_t ReadPriorityClass(ProcessHandle process) {
    return GetPriorityClass(win32::Native(process));
}

bool ChangePriorityClass(ProcessHandle process, uint32_t priorityClass) {
    return SetPriorityClass(win32::Native(process), priorityClass) != FALSE;
}

bool ReadWorkingSetSize(ProcessHandle process, uint64_t* bytes) {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!K32GetProcessMemoryInfo(win32::Native(process), &counters, sizeof counters)) {
        return false;
    }
    *bytes = counters.WorkingSetSize;
    return true;
}

} // namespace os
