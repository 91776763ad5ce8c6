// A console program the end-to-end scripts run beside Quillmarsh.exe in the same
// Wine session: it finds the main window and reports or acts on it.
//
//   probe wait-window SECONDS   wait until the window is visible; print its facts
//   probe count-windows         print how many main windows exist
//   probe close                 post WM_CLOSE to the main window
//   probe wait-gone SECONDS     wait until no main window exists
//   probe wait-edit-focus TITLE SECONDS
//                               wait until a text box of the window TITLE (a
//                               dialog) has the keyboard focus
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr wchar_t kClassName[] = L"QuillmarshWindow";

int CountWindows() {
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM counter) -> BOOL {
            wchar_t name[64];
            if (GetClassNameW(window, name, 64) && std::wcscmp(name, kClassName) == 0) {
                ++*reinterpret_cast<int*>(counter);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

int WaitWindow(int seconds) {
    for (int waited = 0; waited <= seconds * 10; ++waited) {
        HWND window = FindWindowW(kClassName, nullptr);
        if (window && IsWindowVisible(window)) {
            RECT client{};
            GetClientRect(window, &client);
            POINT origin{0, 0};
            ClientToScreen(window, &origin);
            wchar_t title[256] = {};
            GetWindowTextW(window, title, 256);
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            std::printf("client %ld %ld\n", client.right, client.bottom);
            std::printf("origin %ld %ld\n", origin.x, origin.y);
            std::printf("title %ls\n", title);
            std::printf("iconic %d\n", IsIconic(window) ? 1 : 0);
            return 0;
        }
        Sleep(100);
    }
    std::printf("no window\n");
    return 1;
}

int WaitGone(int seconds) {
    for (int waited = 0; waited <= seconds * 10; ++waited) {
        if (!FindWindowW(kClassName, nullptr)) {
            return 0;
        }
        Sleep(100);
    }
    return 1;
}

bool TextBoxHasFocus(const wchar_t* title) {
    HWND window = FindWindowW(nullptr, title);
    if (!window || !IsWindowVisible(window)) {
        return false;
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus ||
        !IsChild(window, info.hwndFocus)) {
        return false;
    }
    wchar_t name[64];
    return GetClassNameW(info.hwndFocus, name, 64) && _wcsicmp(name, L"Edit") == 0;
}

int WaitEditFocus(const wchar_t* title, int seconds) {
    for (int waited = 0; waited <= seconds * 10; ++waited) {
        if (TextBoxHasFocus(title)) {
            return 0;
        }
        Sleep(100);
    }
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && std::wcscmp(argv[1], L"wait-window") == 0) {
        return WaitWindow(argc >= 3 ? _wtoi(argv[2]) : 20);
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"count-windows") == 0) {
        std::printf("%d\n", CountWindows());
        return 0;
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"close") == 0) {
        HWND window = FindWindowW(kClassName, nullptr);
        return window && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"wait-gone") == 0) {
        return WaitGone(argc >= 3 ? _wtoi(argv[2]) : 20);
    }
    if (argc >= 3 && std::wcscmp(argv[1], L"wait-edit-focus") == 0) {
        return WaitEditFocus(argv[2], argc >= 4 ? _wtoi(argv[3]) : 20);
    }
    std::fprintf(stderr, "usage: probe wait-window|count-windows|close|wait-gone|wait-edit-focus\n");
    return 2;
}
