#include "os/process.h"

#include <cwchar>
#include <utility>

#include "os/sim/machine.h"

namespace os {

namespace {

using sim::Hand;
using sim::RecordOf;

sim::Process* BySerial(uint64_t serial) {
    for (sim::Process& process : sim::machine().processTable.processes) {
        if (process.serial == serial) {
            return &process;
        }
    }
    return nullptr;
}

// The process behind an open handle that carries the access asked for.
sim::Process* ProcessWithAccess(ProcessHandle handle, uint32_t access) {
    const sim::ProcessHandleRecord* record = RecordOf(sim::machine().processTable.processHandles, handle);
    if (record == nullptr || (record->access & access) != access) {
        return nullptr;
    }
    return BySerial(record->serial);
}

void ToEntry(const sim::Process& process, ProcessEntry* entry) {
    entry->processId = process.id;
    std::wcsncpy(entry->executableName, process.snapshotName.c_str(), kExecutableNameUnits - 1);
    entry->executableName[kExecutableNameUnits - 1] = L'\0';
}

// A TOKEN_USER of this machine: the SID's text, terminated.
uint32_t TokenUserBytes(const std::wstring& user) {
    return static_cast<uint32_t>((user.size() + 1) * sizeof(wchar_t));
}

} // namespace

void DeclareSystemDpiAware() {
    sim::EnterCall(sim::Call::SetProcessDPIAware);
    sim::machine().thisProcess.dpiAware = true;
}

bool CreateNamedMutex(const wchar_t* name, uint32_t* lastError) {
    sim::Machine& m = sim::machine();
    if (const uint32_t failure = sim::EnterCall(sim::Call::CreateMutexW)) {
        *lastError = failure;
        return false;
    }
    for (const std::wstring& existing : m.thisProcess.mutexNames) {
        if (existing == name) {
            *lastError = kErrorAlreadyExists;
            return true;
        }
    }
    m.thisProcess.mutexNames.push_back(name);
    *lastError = 0;
    return true;
}

uint32_t CurrentProcessId() {
    sim::EnterCall(sim::Call::GetCurrentProcessId);
    return sim::machine().processTable.currentProcessId;
}

bool ProcessSessionId(uint32_t processId, uint32_t* session) {
    if (sim::EnterCall(sim::Call::ProcessIdToSessionId, std::to_wstring(processId)) != 0) {
        return false;
    }
    const sim::Machine& m = sim::machine();
    if (processId == m.processTable.currentProcessId) {
        *session = m.processTable.currentSession;
        return true;
    }
    const sim::Process* process = sim::FindProcess(processId);
    if (process == nullptr) {
        return false; // ERROR_INVALID_PARAMETER
    }
    *session = process->session;
    return true;
}

ProcessSnapshot CreateProcessSnapshot() {
    if (sim::EnterCall(sim::Call::CreateToolhelp32Snapshot) != 0) {
        return nullptr;
    }
    sim::Machine& m = sim::machine();
    sim::SnapshotRecord snapshot{{}, 0, true};
    for (const sim::Process& process : m.processTable.processes) {
        if (!process.exited) {
            ProcessEntry entry{};
            ToEntry(process, &entry);
            snapshot.entries.push_back(entry);
        }
    }
    return Hand<ProcessSnapshot>(m.processTable.snapshots, std::move(snapshot));
}

bool FirstSnapshotProcess(ProcessSnapshot snapshot, ProcessEntry* entry) {
    if (sim::EnterCall(sim::Call::Process32FirstW) != 0) {
        return false;
    }
    sim::SnapshotRecord* record = RecordOf(sim::machine().processTable.snapshots, snapshot);
    if (record == nullptr || record->entries.empty()) {
        return false;
    }
    record->next = 1;
    *entry = record->entries[0];
    return true;
}

bool NextSnapshotProcess(ProcessSnapshot snapshot, ProcessEntry* entry) {
    if (sim::EnterCall(sim::Call::Process32NextW) != 0) {
        return false;
    }
    sim::SnapshotRecord* record = RecordOf(sim::machine().processTable.snapshots, snapshot);
    if (record == nullptr || record->next == 0 || record->next >= record->entries.size()) {
        return false; // ERROR_NO_MORE_FILES
    }
    *entry = record->entries[record->next++];
    return true;
}

void CloseProcessSnapshot(ProcessSnapshot snapshot) {
    sim::EnterCall(sim::Call::CloseHandle_Snapshot);
    if (sim::SnapshotRecord* record = RecordOf(sim::machine().processTable.snapshots, snapshot)) {
        record->open = false;
    }
}

ProcessHandle OpenProcessWithAccess(uint32_t processId, uint32_t access, uint32_t* lastError) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::OpenProcess, std::to_wstring(processId))) {
        *lastError = failure;
        return nullptr;
    }
    sim::Process* process = sim::FindProcess(processId);
    if (process == nullptr) {
        *lastError = kErrorInvalidParameter;
        return nullptr;
    }
    if ((process->deniedAccess & access) != 0) {
        *lastError = kErrorAccessDenied;
        return nullptr;
    }
    *lastError = 0;
    return Hand<ProcessHandle>(sim::machine().processTable.processHandles,
                               sim::ProcessHandleRecord{process->serial, access, true});
}

void CloseProcess(ProcessHandle process) {
    sim::EnterCall(sim::Call::CloseHandle_Process);
    if (sim::ProcessHandleRecord* record = RecordOf(sim::machine().processTable.processHandles, process)) {
        record->open = false;
    }
}

bool QueryFullImagePath(ProcessHandle process, wchar_t* buffer, uint32_t* units) {
    if (sim::EnterCall(sim::Call::QueryFullProcessImageNameW) != 0) {
        return false;
    }
    const sim::Process* target = ProcessWithAccess(process, kQueryFullImagePathAccess);
    if (target == nullptr || target->imagePath.empty() || target->imagePath.size() + 1 > *units) {
        return false;
    }
    std::wmemcpy(buffer, target->imagePath.c_str(), target->imagePath.size() + 1);
    *units = static_cast<uint32_t>(target->imagePath.size());
    return true;
}

bool OpenProcessTokenForQuery(ProcessHandle process, AccessToken* token) {
    *token = nullptr;
    if (sim::EnterCall(sim::Call::OpenProcessToken) != 0) {
        return false;
    }
    const sim::Process* target = ProcessWithAccess(process, kOpenProcessTokenForQueryAccess);
    if (target == nullptr) {
        return false;
    }
    *token = Hand<AccessToken>(sim::machine().processTable.tokens, sim::TokenRecord{target->user, true});
    return true;
}

bool OpenOwnProcessTokenForQuery(AccessToken* token) {
    *token = nullptr;
    if (sim::EnterCall(sim::Call::OpenProcessToken_Own) != 0) {
        return false;
    }
    *token = Hand<AccessToken>(sim::machine().processTable.tokens,
                               sim::TokenRecord{sim::machine().processTable.currentUser, true});
    return true;
}

bool ReadTokenUser(AccessToken token, void* buffer, uint32_t bytes) {
    if (sim::EnterCall(sim::Call::GetTokenInformation) != 0) {
        return false;
    }
    const sim::TokenRecord* record = RecordOf(sim::machine().processTable.tokens, token);
    if (record == nullptr || TokenUserBytes(record->user) > bytes) {
        return false; // ERROR_INVALID_HANDLE or ERROR_INSUFFICIENT_BUFFER
    }
    std::wmemcpy(static_cast<wchar_t*>(buffer), record->user.c_str(), record->user.size() + 1);
    return true;
}

bool TokenUserSidText(const void* tokenUser, wchar_t* text, uint32_t units) {
    if (sim::EnterCall(sim::Call::ConvertSidToStringSidW) != 0) {
        return false;
    }
    const wchar_t* user = static_cast<const wchar_t*>(tokenUser);
    const size_t length = std::wcslen(user);
    if (length >= units) {
        return false;
    }
    std::wmemcpy(text, user, length + 1);
    return true;
}

bool TokenUsersEqual(const void* tokenUser, const void* otherTokenUser) {
    if (sim::EnterCall(sim::Call::EqualSid) != 0) {
        return false;
    }
    return std::wcscmp(static_cast<const wchar_t*>(tokenUser), static_cast<const wchar_t*>(otherTokenUser)) ==
           0;
}

void CloseAccessToken(AccessToken token) {
    sim::EnterCall(sim::Call::CloseHandle_Token);
    if (sim::TokenRecord* record = RecordOf(sim::machine().processTable.tokens, token)) {
        record->open = false;
    }
}

bool ReadProcessCreationTime(ProcessHandle process, uint64_t* creationTime) {
    if (sim::EnterCall(sim::Call::GetProcessTimes) != 0) {
        return false;
    }
    const sim::Process* target = ProcessWithAccess(process, kReadProcessCreationTimeAccess);
    if (target == nullptr) {
        return false;
    }
    *creationTime = target->creationTime;
    return true;
}

uint32_t ReadPriorityClass(ProcessHandle process) {
    if (sim::EnterCall(sim::Call::GetPriorityClass) != 0) {
        return 0;
    }
    const sim::Process* target = ProcessWithAccess(process, kReadPriorityClassAccess);
    return target == nullptr ? 0 : target->priorityClass;
}

bool ChangePriorityClass(ProcessHandle process, uint32_t priorityClass) {
    if (sim::EnterCall(sim::Call::SetPriorityClass, std::to_wstring(priorityClass)) != 0) {
        return false;
    }
    sim::Process* target = ProcessWithAccess(process, kChangePriorityClassAccess);
    if (target == nullptr || target->exited) {
        return false;
    }
    target->priorityClass = target->classAfterChange.value_or(priorityClass);
    return true;
}

bool ReadWorkingSetSize(ProcessHandle process, uint64_t* bytes) {
    if (sim::EnterCall(sim::Call::K32GetProcessMemoryInfo) != 0) {
        return false;
    }
    const sim::Process* target = ProcessWithAccess(process, kReadWorkingSetSizeAccess);
    if (target == nullptr) {
        return false;
    }
    *bytes = target->workingSetBytes;
    return true;
}

} // namespace os

namespace sim {

uint32_t AddProcess(Process process) {
    Machine& m = machine();
    process.serial = m.processTable.nextProcessSerial++;
    process.exited = false;
    m.processTable.processes.push_back(std::move(process));
    return m.processTable.processes.back().id;
}

Process BrowserProcess(uint32_t id, const std::wstring& executableName, uint64_t creationTime,
                       uint64_t workingSetBytes) {
    Process process;
    process.id = id;
    process.snapshotName = executableName;
    process.imagePath = L"C:\\Program Files\\Browsers\\" + executableName;
    process.creationTime = creationTime;
    process.workingSetBytes = workingSetBytes;
    return process;
}

Process* FindProcess(uint32_t id) {
    for (Process& process : machine().processTable.processes) {
        if (process.id == id && !process.exited) {
            return &process;
        }
    }
    return nullptr;
}

void EndProcess(uint32_t id) {
    if (Process* process = FindProcess(id)) {
        process->exited = true;
    }
}

void ReuseProcessId(uint32_t id, uint64_t newCreationTime) {
    Process* old = FindProcess(id);
    if (old == nullptr) {
        return;
    }
    Process newer = *old;
    old->exited = true;
    newer.creationTime = newCreationTime;
    newer.priorityClass = os::kNormalPriorityClass;
    newer.classAfterChange.reset();
    AddProcess(std::move(newer));
}

void ChangePriorityBehindTheProgramsBack(uint32_t id, uint32_t priorityClass) {
    if (Process* process = FindProcess(id)) {
        process->priorityClass = priorityClass;
    }
}

os::WindowHandle WindowFromToken(uintptr_t token) {
    return reinterpret_cast<os::WindowHandle>(token);
}

uintptr_t TokenOf(os::WindowHandle window) {
    return reinterpret_cast<uintptr_t>(window);
}

os::WindowHandle OpenOtherWindow(uint32_t processId, uint32_t threadId) {
    Machine& m = machine();
    const uintptr_t token = m.desktop.nextWindowToken;
    m.desktop.nextWindowToken += 0x10;
    m.desktop.otherWindows[token] = OtherWindow{threadId, processId};
    return WindowFromToken(token);
}

void CloseOtherWindow(os::WindowHandle window) {
    Machine& m = machine();
    m.desktop.otherWindows.erase(TokenOf(window));
    if (m.desktop.foregroundWindow == TokenOf(window)) {
        m.desktop.foregroundWindow = m.desktop.desktopWindow;
    }
}

} // namespace sim
