// Process-level effects: DPI awareness, the single-instance mutex, and what
// Gaming Mode asks of other processes (the snapshot, sessions, identity by image
// path, token user and creation time, the priority class and the working set).
//
// Each port that takes a process handle names the access right it needs beside
// it (k...Access). A caller opens a process with the union of the rights of the
// calls it will make on that handle, nothing more, and closes it at once; both
// adapters answer a call whose handle lacks its right as a failure.
#pragma once

#include "os/os_types.h"
#include "os/scoped_handle.h"

namespace os {

// SetProcessDPIAware.
void DeclareSystemDpiAware();

// CreateMutexW(no security attributes, not owned, name). Returns true when a
// handle came back; lastError is GetLastError() right after the call. The handle
// is kept until the process ends.
bool CreateNamedMutex(const wchar_t* name, uint32_t* lastError);

// --- other processes ------------------------------------------------------------

struct ProcessTag;
struct ProcessSnapshotTag;
struct AccessTokenTag;
using ProcessHandle = ProcessTag*;
using ProcessSnapshot = ProcessSnapshotTag*;
using AccessToken = AccessTokenTag*;

constexpr uint32_t kProcessQueryLimitedInformation = 0x1000; // PROCESS_QUERY_LIMITED_INFORMATION
constexpr uint32_t kProcessSetInformation = 0x0200;          // PROCESS_SET_INFORMATION

constexpr uint32_t kNormalPriorityClass = 0x00000020;      // NORMAL_PRIORITY_CLASS
constexpr uint32_t kBelowNormalPriorityClass = 0x00004000; // BELOW_NORMAL_PRIORITY_CLASS
constexpr uint32_t kHighPriorityClass = 0x00000080;        // HIGH_PRIORITY_CLASS
constexpr uint32_t kIdlePriorityClass = 0x00000040;        // IDLE_PRIORITY_CLASS

constexpr int kExecutableNameUnits = 260; // PROCESSENTRY32W::szExeFile

// One entry of the process snapshot: the id and the executable name as the
// snapshot lists it (which says nothing about which program it really is).
struct ProcessEntry {
    uint32_t processId;
    wchar_t executableName[kExecutableNameUnits];
};

// GetCurrentProcessId.
uint32_t CurrentProcessId();

// ProcessIdToSessionId(processId, session).
bool ProcessSessionId(uint32_t processId, uint32_t* session);

// CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0); null on failure.
ProcessSnapshot CreateProcessSnapshot();
// Process32FirstW and Process32NextW, with the entry's size field set before the
// call. False at the end of the walk or on failure.
bool FirstSnapshotProcess(ProcessSnapshot snapshot, ProcessEntry* entry);
bool NextSnapshotProcess(ProcessSnapshot snapshot, ProcessEntry* entry);
// CloseHandle.
void CloseProcessSnapshot(ProcessSnapshot snapshot);

// OpenProcess(access, not inheritable, processId). Null on failure, with
// GetLastError() in lastError: kErrorInvalidParameter when no process has the
// id, ERROR_ACCESS_DENIED (5) when a right asked for is refused.
ProcessHandle OpenProcessWithAccess(uint32_t processId, uint32_t access, uint32_t* lastError);
// CloseHandle.
void CloseProcess(ProcessHandle process);

// QueryFullProcessImageNameW(process, 0: the Win32 path form, buffer, units).
// units is the buffer's capacity on entry and the path's length on return.
constexpr uint32_t kQueryFullImagePathAccess = kProcessQueryLimitedInformation;
bool QueryFullImagePath(ProcessHandle process, wchar_t* buffer, uint32_t* units);

// OpenProcessToken(process, TOKEN_QUERY).
constexpr uint32_t kOpenProcessTokenForQueryAccess = kProcessQueryLimitedInformation;
bool OpenProcessTokenForQuery(ProcessHandle process, AccessToken* token);
// OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY): this program's own token.
bool OpenOwnProcessTokenForQuery(AccessToken* token);
// GetTokenInformation(token, TokenUser, buffer, bytes): the token's user, a
// TOKEN_USER record with its SID behind it, for TokenUsersEqual only.
bool ReadTokenUser(AccessToken token, void* buffer, uint32_t bytes);
// EqualSid of the two TOKEN_USER records' SIDs.
bool TokenUsersEqual(const void* tokenUser, const void* otherTokenUser);
// ConvertSidToStringSidW of a TOKEN_USER record's SID into text ("S-1-5-21-..."):
// false when it fails or the text needs more than units.
bool TokenUserSidText(const void* tokenUser, wchar_t* text, uint32_t units);
// CloseHandle.
void CloseAccessToken(AccessToken token);

// GetProcessTimes: the creation time, the FILETIME read as one 64-bit number.
constexpr uint32_t kReadProcessCreationTimeAccess = kProcessQueryLimitedInformation;
bool ReadProcessCreationTime(ProcessHandle process, uint64_t* creationTime);

// GetPriorityClass; 0 on failure.
constexpr uint32_t kReadPriorityClassAccess = kProcessQueryLimitedInformation;
uint32_t ReadPriorityClass(ProcessHandle process);
// SetPriorityClass. The change alone: reading the class back needs
// kReadPriorityClassAccess as well.
constexpr uint32_t kChangePriorityClassAccess = kProcessSetInformation;
bool ChangePriorityClass(ProcessHandle process, uint32_t priorityClass);

// K32GetProcessMemoryInfo with a 72-byte PROCESS_MEMORY_COUNTERS: the working
// set in bytes. The limited query right alone: PROCESS_VM_READ as well was
// asked only by older Windows.
constexpr uint32_t kReadWorkingSetSizeAccess = kProcessQueryLimitedInformation;
bool ReadWorkingSetSize(ProcessHandle process, uint64_t* bytes);

// Guards that close each kind with its close call on every path out of scope.
using ScopedProcessSnapshot = ScopedHandle<ProcessSnapshot, CloseProcessSnapshot>;
using ScopedProcess = ScopedHandle<ProcessHandle, CloseProcess>;
using ScopedAccessToken = ScopedHandle<AccessToken, CloseAccessToken>;

} // namespace os
