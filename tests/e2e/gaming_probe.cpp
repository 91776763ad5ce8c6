// The Gaming Mode journeys' own program, run in the same Wine session as
// Quillmarsh.exe. It measures what the journeys judge, independently of the
// program under test, and plays the parts around it:
//
//   gaming_probe point NAME            print the canvas centre "X Y" of a page control
//   gaming_probe linger                stay alive until killed (copied as chrome.exe: a test browser)
//   gaming_probe priorities NAME       print "PID CLASS" for every process whose image is NAME
//   gaming_probe wait-priorities NAME CLASS COUNT SECONDS
//                                      wait until exactly COUNT processes named NAME run, all in CLASS
//   gaming_probe session-bytes         print the size of the BrowserSession value, or "absent"
//   gaming_probe wait-session-bytes SIZE|absent SECONDS
//   gaming_probe game-window TITLE     show a window in front and run until it is closed
//   gaming_probe close-window TITLE    post WM_CLOSE to the window titled TITLE
//   gaming_probe close-and-wait-gone TITLE SECONDS
//                                      the same, then wait until it is gone; print the milliseconds
//   gaming_probe kill-app              end Quillmarsh.exe at once (TerminateProcess), no clean-up
//
// CLASS is one of idle, below-normal, normal, above-normal, high, realtime.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "gaming/gaming_layout.h"

namespace {

constexpr wchar_t kMainWindowClass[] = L"QuillmarshWindow";
constexpr wchar_t kRecoveryKey[] = L"Software\\Quillmarsh\\Recovery";
constexpr wchar_t kGameWindowClass[] = L"QuillmarshJourneyGame";

// --- page controls ----------------------------------------------------------------

struct NamedBox {
    const wchar_t* name;
    gaming_layout::Box box;
};

const NamedBox kControls[] = {
    {L"row-chrome", gaming_layout::BrowserRow(0)},
    {L"row-edge", gaming_layout::BrowserRow(1)},
    {L"row-firefox", gaming_layout::BrowserRow(2)},
    {L"row-brave", gaming_layout::BrowserRow(3)},
    {L"duration-30", gaming_layout::DurationButton(0)},
    {L"duration-60", gaming_layout::DurationButton(1)},
    {L"duration-120", gaming_layout::DurationButton(2)},
    {L"refresh", gaming_layout::kRefreshButton},
    {L"review-session", gaming_layout::kReviewSessionButton},
    {L"link", gaming_layout::kLinkButton},
    {L"main-button", gaming_layout::kMainButton},
};

int PrintPoint(const wchar_t* name) {
    for (const NamedBox& control : kControls) {
        if (std::wcscmp(control.name, name) == 0) {
            std::printf("%d %d\n", control.box.CentreX(), control.box.CentreY());
            return 0;
        }
    }
    std::fprintf(stderr, "no control named %ls\n", name);
    return 2;
}

// --- priority classes -------------------------------------------------------------

struct ClassName {
    DWORD priorityClass;
    const wchar_t* name;
};

const ClassName kClassNames[] = {
    {IDLE_PRIORITY_CLASS, L"idle"},     {BELOW_NORMAL_PRIORITY_CLASS, L"below-normal"},
    {NORMAL_PRIORITY_CLASS, L"normal"}, {ABOVE_NORMAL_PRIORITY_CLASS, L"above-normal"},
    {HIGH_PRIORITY_CLASS, L"high"},     {REALTIME_PRIORITY_CLASS, L"realtime"},
};

std::wstring NameOfClass(DWORD priorityClass) {
    for (const ClassName& entry : kClassNames) {
        if (entry.priorityClass == priorityClass) {
            return entry.name;
        }
    }
    return priorityClass == 0 ? L"unreadable" : L"other";
}

struct ProcessClass {
    DWORD processId;
    std::wstring className;
};

std::vector<ProcessClass> ClassesOf(const wchar_t* imageName) {
    std::vector<ProcessClass> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return found;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, imageName) != 0) {
            continue;
        }
        DWORD priorityClass = 0;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (process) {
            priorityClass = GetPriorityClass(process);
            CloseHandle(process);
        }
        found.push_back({entry.th32ProcessID, NameOfClass(priorityClass)});
    }
    CloseHandle(snapshot);
    return found;
}

void PrintClasses(const std::vector<ProcessClass>& classes) {
    for (const ProcessClass& process : classes) {
        std::printf("%lu %ls\n", process.processId, process.className.c_str());
    }
}

bool AllIn(const std::vector<ProcessClass>& classes, const wchar_t* className, size_t count) {
    if (classes.size() != count) {
        return false;
    }
    for (const ProcessClass& process : classes) {
        if (process.className != className) {
            return false;
        }
    }
    return true;
}

int WaitPriorities(const wchar_t* imageName, const wchar_t* className, int count, int seconds) {
    std::vector<ProcessClass> classes;
    for (int waited = 0; waited <= seconds * 10; ++waited) {
        classes = ClassesOf(imageName);
        if (AllIn(classes, className, static_cast<size_t>(count))) {
            PrintClasses(classes);
            return 0;
        }
        Sleep(100);
    }
    PrintClasses(classes);
    return 1;
}

// --- the BrowserSession value -------------------------------------------------------

// The value's size in bytes, or -1 when it does not exist.
long SessionBytes() {
    DWORD size = 0;
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, kRecoveryKey, L"BrowserSession", RRF_RT_ANY, nullptr, nullptr, &size);
    return status == ERROR_SUCCESS ? static_cast<long>(size) : -1;
}

void PrintSessionBytes(long bytes) {
    if (bytes < 0) {
        std::printf("absent\n");
    } else {
        std::printf("%ld\n", bytes);
    }
}

int WaitSessionBytes(const wchar_t* expected, int seconds) {
    const long want = std::wcscmp(expected, L"absent") == 0 ? -1 : _wtol(expected);
    long bytes = SessionBytes();
    for (int waited = 0; waited <= seconds * 10 && bytes != want; ++waited) {
        Sleep(100);
        bytes = SessionBytes();
    }
    PrintSessionBytes(bytes);
    return bytes == want ? 0 : 1;
}

// --- a game window ------------------------------------------------------------------

LRESULT CALLBACK GameWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int RunGameWindow(const wchar_t* title) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = GameWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kGameWindowClass;
    if (!RegisterClassExW(&windowClass)) {
        return 1;
    }
    // Away from the main window, so closing it uncovers nothing there to repaint.
    HWND window = CreateWindowExW(0, kGameWindowClass, title, WS_OVERLAPPEDWINDOW, 1450, 60, 400, 300,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) {
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

int CloseWindowTitled(const wchar_t* title) {
    HWND window = FindWindowW(kGameWindowClass, title);
    return window && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

// Waits until no window titled TITLE exists; prints how long that took, in ms.
int WaitWindowGone(const wchar_t* title, int seconds) {
    const ULONGLONG start = GetTickCount64();
    while (FindWindowW(kGameWindowClass, title)) {
        if (GetTickCount64() - start > static_cast<ULONGLONG>(seconds) * 1000) {
            return 1;
        }
        Sleep(10);
    }
    std::printf("%llu\n", GetTickCount64() - start);
    return 0;
}

// --- the program under test -----------------------------------------------------------

int KillApp() {
    HWND window = FindWindowW(kMainWindowClass, nullptr);
    DWORD processId = 0;
    if (!window || !GetWindowThreadProcessId(window, &processId) || processId == 0) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
    if (!process) {
        std::fprintf(stderr, "cannot open the program: %lu\n", GetLastError());
        return 1;
    }
    const bool ended = TerminateProcess(process, 9) && WaitForSingleObject(process, 20000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended ? 0 : 1;
}

bool Is(int argc, wchar_t** argv, const wchar_t* command, int arguments) {
    return argc == 2 + arguments && std::wcscmp(argv[1], command) == 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (Is(argc, argv, L"point", 1)) {
        return PrintPoint(argv[2]);
    }
    if (Is(argc, argv, L"linger", 0)) {
        for (;;) {
            Sleep(INFINITE);
        }
    }
    if (Is(argc, argv, L"priorities", 1)) {
        PrintClasses(ClassesOf(argv[2]));
        return 0;
    }
    if (Is(argc, argv, L"wait-priorities", 4)) {
        return WaitPriorities(argv[2], argv[3], _wtoi(argv[4]), _wtoi(argv[5]));
    }
    if (Is(argc, argv, L"session-bytes", 0)) {
        PrintSessionBytes(SessionBytes());
        return 0;
    }
    if (Is(argc, argv, L"wait-session-bytes", 2)) {
        return WaitSessionBytes(argv[2], _wtoi(argv[3]));
    }
    if (Is(argc, argv, L"game-window", 1)) {
        return RunGameWindow(argv[2]);
    }
    if (Is(argc, argv, L"close-window", 1)) {
        return CloseWindowTitled(argv[2]);
    }
    if (Is(argc, argv, L"close-and-wait-gone", 2)) {
        return CloseWindowTitled(argv[2]) == 0 ? WaitWindowGone(argv[2], _wtoi(argv[3])) : 1;
    }
    if (Is(argc, argv, L"kill-app", 0)) {
        return KillApp();
    }
    std::fprintf(stderr, "usage: gaming_probe point|linger|priorities|wait-priorities|session-bytes|"
                         "wait-session-bytes|game-window|close-window|kill-app ...\n");
    return 2;
}
