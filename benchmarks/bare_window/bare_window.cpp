// The yardstick for Quillmarsh at rest: a window of the same style and client
// size that paints its whole client area with one FillRect, again every second.
// Centred in the work area like Quillmarsh's, or at the screen point given as
// two arguments (so both can run side by side without covering each other).
#include <windows.h>

#include <cwchar>

#include "os/win32/window_style.h"

namespace {

constexpr int kClientWidth = 920;
constexpr int kClientHeight = 666;
constexpr COLORREF kBackground = RGB(0x0D, 0x11, 0x19); // Quillmarsh's window background
constexpr UINT_PTR kRepaintTimer = 1;

LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(kBackground);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        InvalidateRect(window, nullptr, FALSE); // the full repaint, once a second
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    SetProcessDPIAware();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = BareWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassExW(&windowClass);

    const UINT dpi = GetDpiForSystem();
    RECT outer{0, 0, MulDiv(kClientWidth, static_cast<int>(dpi), 96),
               MulDiv(kClientHeight, static_cast<int>(dpi), 96)};
    AdjustWindowRect(&outer, os::kMainWindowStyle, FALSE);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    int x = (work.left + work.right - width) / 2;
    int y = (work.top + work.bottom - height) / 2;
    if (swscanf(commandLine, L"%d %d", &x, &y) != 2) {
        x = (work.left + work.right - width) / 2;
        y = (work.top + work.bottom - height) / 2;
    }
    HWND window = CreateWindowExW(0, L"BareWindow", L"Bare window", os::kMainWindowStyle, x, y, width, height,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    SetTimer(window, kRepaintTimer, 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
