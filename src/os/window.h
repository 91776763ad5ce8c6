// The main window: class, creation, title-bar attributes, messages, timer, repaint.
//
// The adapter owns the real window procedure. It turns the messages the program
// handles into WindowEvents and hands them to the portable handler; a message the
// handler leaves unhandled goes to DefWindowProcW.
#pragma once

#include <cstddef>

#include "os/canvas.h"
#include "os/os_types.h"

namespace os {

// WM_APP + 1: the worker's completion message.
constexpr uint32_t kTaskDoneMessage = 0x8001;
// WM_APP + 3: the frame reading's completion message (WM_APP + 2 is the accessible action).
constexpr uint32_t kFramesReadMessage = 0x8003;

enum class WindowEventKind {
    Close,            // WM_CLOSE
    Destroy,          // WM_DESTROY
    EndSession,       // WM_ENDSESSION
    EraseBackground,  // WM_ERASEBKGND
    Paint,            // WM_PAINT
    KeyDown,          // WM_KEYDOWN
    Timer,            // WM_TIMER
    MouseMove,        // WM_MOUSEMOVE
    LeftButtonDown,   // WM_LBUTTONDOWN
    LeftButtonUp,     // WM_LBUTTONUP
    TaskDone,         // kTaskDoneMessage
    AccessibleAction, // os::kAccessibleActionMessage (os/accessibility.h), the command in wParam
    FramesRead,       // kFramesReadMessage
};

struct WindowEvent {
    WindowEventKind kind;
    uint64_t wParam;
    int64_t lParam;
};

struct WindowEventResult {
    bool handled; // false: DefWindowProcW handles the message
    int64_t value;
};

using WindowEventHandler = WindowEventResult (*)(WindowHandle window, const WindowEvent& event);

// RegisterClassExW: style 0, no background brush, arrow cursor, icon resource 1.
bool RegisterMainWindowClass(const wchar_t* className, WindowEventHandler handler);

// CreateWindowExW with extended style 0 and the main window style; no parent, no
// menu. Returns null on failure.
WindowHandle CreateMainWindow(const wchar_t* className, const wchar_t* title, int x, int y, int width,
                              int height);

// DwmSetWindowAttribute with a four-byte value, dwmapi bound from System32 at run
// time. Returns the HRESULT (negative on failure, also when dwmapi is missing).
int32_t SetTitleBarAttribute(WindowHandle window, uint32_t attribute, uint32_t value);

// ShowWindow(SW_SHOWNORMAL), whatever show state the launcher asked for.
void ShowMainWindow(WindowHandle window);

// SetTimer with no callback (WM_TIMER).
bool StartWindowTimer(WindowHandle window, uint32_t timerId, uint32_t periodMs);
// KillTimer.
void StopWindowTimer(WindowHandle window, uint32_t timerId);

// GetMessageW / TranslateMessage / DispatchMessageW while GetMessageW returns > 0.
void RunMessageLoop();

void PostQuit(int exitCode);
bool PostTaskDone(WindowHandle window);
bool PostFramesRead(WindowHandle window);

// InvalidateRect(whole client area, no erase).
void InvalidateWindow(WindowHandle window);
// InvalidateRgn of the client pixels of count canvas boxes, each rounded outward
// (os::CanvasBoxToClient), no erase: one region, the client area read once.
void InvalidateCanvasBoxes(WindowHandle window, const CanvasBox* boxes, size_t count);
// UpdateWindow: paint now if anything is invalid.
void UpdateWindowNow(WindowHandle window);
// IsIconic.
bool IsWindowMinimised(WindowHandle window);
// IsWindowEnabled: false while a message box or dialog the window owns is open,
// which disables its owner until it ends.
bool IsWindowEnabled(WindowHandle window);

} // namespace os
