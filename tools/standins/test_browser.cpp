// A test browser for the Windows suite and the journeys under Wine, never
// shipped: copied as chrome.exe or msedge.exe, it is a process Gaming Mode may
// lower. It also reads and sets another process's priority class, so a test can
// look at a browser, or change it behind the program's back, from a process of
// its own.
//
//   test_browser.exe run [EVENT]          prints "pid=N" (its Windows process id),
//                                         sets the named event (if given), then
//                                         waits until it is ended
//   test_browser.exe priority PID         prints the class in hex: 0x20, 0x4000, ...
//   test_browser.exe set-priority PID HEX sets the class
//
// Exit codes: 0 done, 1 the process cannot be opened or the call failed, 2 usage.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

bool ParseNumber(const wchar_t* text, int base, DWORD* value) {
    wchar_t* end = nullptr;
    const unsigned long parsed = std::wcstoul(text, &end, base);
    if (end == text || *end != L'\0') {
        return false;
    }
    *value = static_cast<DWORD>(parsed);
    return true;
}

int Run(const wchar_t* eventName) {
    // Without a standard output (started detached) there is nobody to tell.
    if (std::printf("pid=%lu\n", static_cast<unsigned long>(GetCurrentProcessId())) > 0) {
        static_cast<void>(std::fflush(stdout));
    }
    if (eventName != nullptr) {
        HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName);
        if (ready == nullptr || !SetEvent(ready)) {
            return kFailed;
        }
        CloseHandle(ready);
    }
    for (;;) {
        Sleep(INFINITE); // until TerminateProcess or the end of the session
    }
}

int PrintPriority(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return kFailed;
    }
    const DWORD priorityClass = GetPriorityClass(process);
    CloseHandle(process);
    if (priorityClass == 0) {
        return kFailed;
    }
    return std::printf("0x%lx\n", static_cast<unsigned long>(priorityClass)) > 0 ? 0 : kFailed;
}

int SetPriority(DWORD processId, DWORD priorityClass) {
    HANDLE process = OpenProcess(PROCESS_SET_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return kFailed;
    }
    const BOOL done = SetPriorityClass(process, priorityClass);
    CloseHandle(process);
    return done ? 0 : kFailed;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    DWORD processId = 0;
    DWORD priorityClass = 0;
    if (argc >= 2 && std::wcscmp(argv[1], L"run") == 0 && argc <= 3) {
        return Run(argc == 3 ? argv[2] : nullptr);
    }
    if (argc == 3 && std::wcscmp(argv[1], L"priority") == 0 && ParseNumber(argv[2], 10, &processId)) {
        return PrintPriority(processId);
    }
    if (argc == 4 && std::wcscmp(argv[1], L"set-priority") == 0 && ParseNumber(argv[2], 10, &processId) &&
        ParseNumber(argv[3], 16, &priorityClass)) {
        return SetPriority(processId, priorityClass);
    }
    static_cast<void>(
        std::fputs("usage: test_browser run [EVENT] | priority PID | set-priority PID HEX\n", stderr));
    return kUsage;
}
