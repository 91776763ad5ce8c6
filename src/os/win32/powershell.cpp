#include "os/powershell.h"

#include <windows.h>

#include <cwchar>

#include "os/win32/powershell_runner.h"
#include "os/win32/scoped.h"

namespace os {

namespace win32 {

namespace {

constexpr int kSystemDirectoryUnits = 260;
constexpr int kExecutablePathUnits = 340;
constexpr int kCommandLineUnits = 16000;
constexpr DWORD kPollWaitMs = 30;

// The texts of the command being started, off the calling worker's small stack.
// One command runs at a time: its caller's output buffer is process-wide too.
struct PowerShellCommandTexts {
    wchar_t systemDirectory[kSystemDirectoryUnits];
    wchar_t executablePath[kExecutablePathUnits];
    wchar_t commandLine[kCommandLineUnits];
};
PowerShellCommandTexts commandTexts;

// Bytes waiting in the pipe, or 0 when the query fails.
DWORD BytesWaiting(HANDLE pipe) {
    DWORD waiting = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr)) {
        return 0;
    }
    return waiting;
}

// Reads until the child ends, the output would not fit, a read fails or the time
// limit passes; returns the exit code read (1 when it was never read).
DWORD CollectOutput(HANDLE pipe, HANDLE process, char* output, size_t capacity, size_t* stored,
                    uint64_t timeLimitMs) {
    DWORD exitCode = 1;
    const ULONGLONG deadline = GetTickCount64() + timeLimitMs;
    for (;;) {
        const DWORD waiting = BytesWaiting(pipe);
        if (waiting > 0) {
            if (waiting >= capacity - *stored) {
                break; // the output and its terminator would not fit
            }
            DWORD read = 0;
            if (!ReadFile(pipe, output + *stored, waiting, &read, nullptr)) {
                break;
            }
            *stored += read;
        } else if (WaitForSingleObject(process, kPollWaitMs) == WAIT_OBJECT_0) {
            if (BytesWaiting(pipe) > 0) {
                continue; // drain what the child wrote before it ended
            }
            if (!GetExitCodeProcess(process, &exitCode)) {
                exitCode = 1;
            }
            break;
        }
        if (GetTickCount64() > deadline) {
            break;
        }
    }
    return exitCode;
}

} // namespace

bool RunPowerShellCommandWithin(const wchar_t* commandText, char* output, size_t capacity,
                                uint64_t timeLimitMs, size_t* length) {
    if (capacity == 0) {
        return false; // not even the terminator fits
    }
    wchar_t* systemDirectory = commandTexts.systemDirectory;
    wchar_t* executablePath = commandTexts.executablePath;
    wchar_t* commandLine = commandTexts.commandLine;
    const UINT directoryLength = GetSystemDirectoryW(systemDirectory, kSystemDirectoryUnits);
    if (directoryLength == 0 || directoryLength >= kSystemDirectoryUnits) {
        return false;
    }
    // Below core/, so plain swprintf: a text that does not fit is -1 or its full
    // length depending on the C library, and both are refused, never run cut short.
    const int pathLength = swprintf(executablePath, kExecutablePathUnits,
                                    L"%ls\\WindowsPowerShell\\v1.0\\powershell.exe", systemDirectory);
    if (pathLength < 0 || pathLength >= kExecutablePathUnits) {
        return false;
    }
    const int lineLength =
        swprintf(commandLine, kCommandLineUnits, L"\"%ls\" -NoProfile -NonInteractive -Command \"%ls\"",
                 executablePath, commandText);
    if (lineLength < 0 || lineLength >= kCommandLineUnits) {
        return false;
    }

    SECURITY_ATTRIBUTES inheritable{};
    inheritable.nLength = sizeof inheritable;
    inheritable.lpSecurityDescriptor = nullptr;
    inheritable.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        return false;
    }
    ScopedKernelHandle pipeRead(readEnd);
    ScopedKernelHandle pipeWrite(writeEnd);
    // Only the write end passes to the child.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // Standard input and error go to NUL; a failure to open it is ignored.
    ScopedKernelHandle nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0,
                                       nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul.Get();
    startup.hStdOutput = writeEnd;
    startup.hStdError = nul.Get();
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(executablePath, commandLine, nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, systemDirectory, &startup, &child);
    nul.Reset();
    pipeWrite.Reset();
    if (!started) {
        return false;
    }
    ScopedKernelHandle process(child.hProcess);
    ScopedKernelHandle thread(child.hThread);

    size_t stored = 0;
    const DWORD exitCode = CollectOutput(readEnd, child.hProcess, output, capacity, &stored, timeLimitMs);
    output[stored] = '\0';
    if (length != nullptr) {
        *length = stored;
    }
    // The child is never terminated: after a time-out or an overflow its handles
    // are closed and it ends on its own.
    return exitCode == 0;
}

} // namespace win32

bool RunPowerShellCommand(const wchar_t* commandText, char* output, size_t capacity, size_t* length) {
    return win32::RunPowerShellCommandWithin(commandText, output, capacity, win32::kPowerShellTimeLimitMs,
                                             length);
}

} // namespace os
