// A small simulated Windows for the native tests. Every port of the seam has a
// simulated twin that reads and writes this record; tests set it up, make calls
// fail with chosen codes, and read back what the program did.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "os/os_types.h"
#include "os/thread.h"
#include "os/window.h"

namespace sim {

// One operation kept by the recording canvas.
struct CanvasOp {
    enum Kind { Fill, Text } kind;
    int x, y, width, height;
    int diameter;    // Fill
    uint32_t colour; // fill or text colour
    int font;        // Text: the index of the font in creation order
    uint32_t flags;  // Text: exactly as passed to DrawText
    std::wstring text;
};

struct FontRecord {
    int height;
    int weight;
};

struct WindowRecord {
    bool created = false;
    bool destroyed = false;
    std::wstring className;
    std::wstring title;
    int x = 0, y = 0, width = 0, height = 0;
    int showCalls = 0;
    bool minimised = false;
    std::vector<std::pair<uint32_t, uint32_t>> titleBarAttributes;
    int invalidations = 0;
    int updates = 0;
    uint32_t timerId = 0;
    uint32_t timerPeriodMs = 0;
};

struct PendingThread {
    os::WorkerBody body;
    int task;
};

struct Machine {
    // The Windows calls made, by name, in order.
    std::vector<std::string> calls;

    // process
    bool dpiAware = false;
    std::vector<std::wstring> mutexNames; // mutexes that exist in this logon session
    bool mutexCreationFails = false;

    // display
    int systemDpi = 96;
    os::Rect workArea{0, 0, 1920, 1040};
    bool workAreaFails = false;
    // What AdjustWindowRect adds around the client area for the main style.
    os::Rect frameInsets{8, 31, 8, 8};

    // window
    os::WindowEventHandler handler = nullptr;
    std::wstring registeredClass;
    bool windowCreationFails = false;
    WindowRecord window;
    int32_t titleBarResult = 0; // the HRESULT DwmSetWindowAttribute answers
    int beeps = 0;

    // worker threads and posted messages
    bool threadCreationFails = false;
    std::vector<PendingThread> pendingThreads;
    int threadsStarted = 0;
    std::deque<os::WindowEventKind> postedMessages;
    bool quitPosted = false;
    int quitCode = 0;

    // recording canvas
    bool paintFails = false;
    int paints = 0;
    std::vector<FontRecord> fonts;
    std::vector<CanvasOp> canvasOps;

    // --- message boxes, cursor, shell execution and the Shift key ------------
    struct MessageBoxRecord {
        os::WindowHandle owner;
        std::wstring text;
        std::wstring caption;
        uint32_t flags;
    };
    std::vector<MessageBoxRecord> messageBoxes;
    // Answers given in order; with none left a box answers with its default
    // button (OK, or No when No is the default). Queue 0 to make a box fail.
    std::deque<int> messageBoxAnswers;
    std::vector<std::string> cursors; // "IDC_HAND" or "IDC_ARROW", one per SetCursor
    std::vector<std::wstring> shellTargets;
    intptr_t shellResult = 42; // what ShellExecuteW returns; 32 or less is a failure
    bool shiftDown = false;
    // --- end of message boxes, cursor, shell execution and the Shift key -----
};

Machine& machine();

// A fresh machine: 96 DPI, a 1920 x 1040 work area, nothing created yet.
void Reset();

// The token the simulated CreateMainWindow hands out.
os::WindowHandle MainWindowHandle();

// Delivers a message as the window procedure would; an unhandled WM_CLOSE is
// treated as DefWindowProcW does, by destroying the window.
os::WindowEventResult Deliver(os::WindowEventKind kind, uint64_t wParam = 0, int64_t lParam = 0);

// Runs the worker threads started so far, each to its end, on the calling thread.
void RunPendingThreads();

// Delivers the posted messages in order until none is left or quit was posted.
void PumpPostedMessages();

} // namespace sim
