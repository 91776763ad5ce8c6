#include "os/window.h"

#include <windows.h>

#include "os/accessibility.h"
#include "os/canvas.h"
#include "os/win32/accessible_object.h"
#include "os/win32/handles.h"
#include "os/win32/scoped.h"
#include "os/win32/system32.h"
#include "os/win32/window_style.h"

namespace os {

static_assert(kTaskDoneMessage == WM_APP + 1, "WM_APP + 1");
static_assert(kFramesReadMessage == WM_APP + 3, "WM_APP + 3");

namespace {

WindowEventHandler eventHandler = nullptr;

bool ToEventKind(UINT message, WindowEventKind* kind) {
    switch (message) {
    case WM_CLOSE:
        *kind = WindowEventKind::Close;
        return true;
    case WM_DESTROY:
        *kind = WindowEventKind::Destroy;
        return true;
    case WM_ENDSESSION:
        *kind = WindowEventKind::EndSession;
        return true;
    case WM_ERASEBKGND:
        *kind = WindowEventKind::EraseBackground;
        return true;
    case WM_PAINT:
        *kind = WindowEventKind::Paint;
        return true;
    case WM_KEYDOWN:
        *kind = WindowEventKind::KeyDown;
        return true;
    case WM_TIMER:
        *kind = WindowEventKind::Timer;
        return true;
    case WM_MOUSEMOVE:
        *kind = WindowEventKind::MouseMove;
        return true;
    case WM_LBUTTONDOWN:
        *kind = WindowEventKind::LeftButtonDown;
        return true;
    case WM_LBUTTONUP:
        *kind = WindowEventKind::LeftButtonUp;
        return true;
    case kTaskDoneMessage:
        *kind = WindowEventKind::TaskDone;
        return true;
    case kAccessibleActionMessage:
        *kind = WindowEventKind::AccessibleAction;
        return true;
    case kFramesReadMessage:
        *kind = WindowEventKind::FramesRead;
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT accessibleObject = 0;
    if (message == WM_GETOBJECT &&
        win32::AnswerAccessibleObjectRequest(window, wParam, lParam, &accessibleObject)) {
        return accessibleObject;
    }
    WindowEventKind kind;
    if (eventHandler && ToEventKind(message, &kind)) {
        const WindowEventResult result =
            eventHandler(win32::Opaque<WindowHandle>(window), WindowEvent{kind, wParam, lParam});
        if (result.handled) {
            return static_cast<LRESULT>(result.value);
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

bool RegisterMainWindowClass(const wchar_t* className, WindowEventHandler handler) {
    eventHandler = handler;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = 0; // no redraw-on-resize bits
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
    // The group's own small image, named here: left out, the class derives it
    // from the large icon, which costs a start a further millisecond under Wine.
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(1),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = className;
    return RegisterClassExW(&windowClass) != 0;
}

WindowHandle CreateMainWindow(const wchar_t* className, const wchar_t* title, int x, int y, int width,
                              int height) {
    return win32::Opaque<WindowHandle>(CreateWindowExW(0, className, title, kMainWindowStyle, x, y, width,
                                                       height, nullptr, nullptr, GetModuleHandleW(nullptr),
                                                       nullptr));
}

int32_t SetTitleBarAttribute(WindowHandle window, uint32_t attribute, uint32_t value) {
    using DwmSetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    static const auto setAttribute =
        win32::BindSystem32<DwmSetWindowAttributeFunction>(L"dwmapi.dll", "DwmSetWindowAttribute");
    if (!setAttribute) {
        return E_NOTIMPL;
    }
    const DWORD data = value;
    return setAttribute(win32::Native(window), attribute, &data, sizeof data);
}

void ShowMainWindow(WindowHandle window) {
    HWND hwnd = win32::Native(window);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // The first ShowWindow of a process takes the launcher's show state instead;
    // a second call makes the window open normally whatever was asked.
    if (IsIconic(hwnd) || IsZoomed(hwnd) || !IsWindowVisible(hwnd)) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
    }
}

bool StartWindowTimer(WindowHandle window, uint32_t timerId, uint32_t periodMs) {
    return SetTimer(win32::Native(window), timerId, periodMs, nullptr) != 0;
}

void StopWindowTimer(WindowHandle window, uint32_t timerId) {
    KillTimer(win32::Native(window), timerId);
}

void RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void PostQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

bool PostTaskDone(WindowHandle window) {
    return PostMessageW(win32::Native(window), kTaskDoneMessage, 0, 0) != 0;
}

bool PostFramesRead(WindowHandle window) {
    return PostMessageW(win32::Native(window), kFramesReadMessage, 0, 0) != 0;
}

void InvalidateWindow(WindowHandle window) {
    InvalidateRect(win32::Native(window), nullptr, FALSE);
}

// Every invalidation is a round trip to the window manager: the boxes go as one
// region, built in the process.
void InvalidateCanvasBoxes(WindowHandle window, const CanvasBox* boxes, size_t count) {
    if (count == 0) {
        return;
    }
    HWND hwnd = win32::Native(window);
    RECT client{};
    GetClientRect(hwnd, &client);
    const auto pixelsOf = [&client](const CanvasBox& box) {
        const Rect pixels = CanvasBoxToClient(box, client.right, client.bottom);
        return RECT{pixels.left, pixels.top, pixels.right, pixels.bottom};
    };
    const RECT first = pixelsOf(boxes[0]);
    win32::ScopedGdiObject region(count > 1 ? CreateRectRgnIndirect(&first) : nullptr);
    win32::ScopedGdiObject box(count > 1 ? CreateRectRgn(0, 0, 0, 0) : nullptr);
    if (!region.Get() || !box.Get()) {
        for (size_t i = 0; i < count; ++i) { // one box, or no region to be had
            const RECT rect = pixelsOf(boxes[i]);
            InvalidateRect(hwnd, &rect, FALSE);
        }
        return;
    }
    HRGN whole = static_cast<HRGN>(region.Get());
    HRGN next = static_cast<HRGN>(box.Get());
    for (size_t i = 1; i < count; ++i) {
        const RECT rect = pixelsOf(boxes[i]);
        SetRectRgn(next, rect.left, rect.top, rect.right, rect.bottom);
        CombineRgn(whole, whole, next, RGN_OR);
    }
    InvalidateRgn(hwnd, whole, FALSE);
}

void UpdateWindowNow(WindowHandle window) {
    UpdateWindow(win32::Native(window));
}

bool IsWindowMinimised(WindowHandle window) {
    return IsIconic(win32::Native(window)) != 0;
}

bool IsWindowEnabled(WindowHandle window) {
    return ::IsWindowEnabled(win32::Native(window)) != 0;
}

} // namespace os
