// The window, thread, mutex and display adapters against Wine's user32.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/window_fit.h"
#include "os/display.h"
#include "os/process.h"
#include "os/thread.h"
#include "os/win32/handles.h"
#include "os/window.h"

namespace {

int taskDoneCount = 0;
int framesReadCount = 0;

// Ends the loop once the two threads' messages have arrived.
os::WindowEventResult CountTaskDone(os::WindowHandle, const os::WindowEvent& event) {
    if (event.kind == os::WindowEventKind::TaskDone || event.kind == os::WindowEventKind::FramesRead) {
        ++(event.kind == os::WindowEventKind::TaskDone ? taskDoneCount : framesReadCount);
        if (taskDoneCount + framesReadCount == 2) {
            PostQuitMessage(0);
        }
        return os::WindowEventResult{true, 0};
    }
    if (event.kind == os::WindowEventKind::EraseBackground) {
        return os::WindowEventResult{true, 1};
    }
    return os::WindowEventResult{false, 0};
}

TEST(Win32Window, FitsAndCreatesAClientAreaOfTheCanvasSize) {
    const int dpi = os::GetSystemDpi();
    ASSERT_EQ(dpi, 96); // the test prefix runs at 96 DPI
    const WindowFit fit = FitWindow(dpi, os::Rect{0, 0, 4000, 3000}, os::AdjustMainWindowRect);
    EXPECT_EQ(fit.dpi, 96);

    ASSERT_TRUE(os::RegisterMainWindowClass(L"QuillmarshTestWindow", CountTaskDone));
    os::WindowHandle window =
        os::CreateMainWindow(L"QuillmarshTestWindow", kWindowTitle, 10, 10, fit.width, fit.height);
    ASSERT_NE(window, nullptr);
    HWND hwnd = os::win32::Native(window);

    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 920);
    EXPECT_EQ(client.bottom, 666);

    wchar_t title[128] = {};
    GetWindowTextW(hwnd, title, 128);
    EXPECT_STREQ(title, kWindowTitle);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    os::ShowMainWindow(window);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_FALSE(os::IsWindowMinimised(window));

    // A worker's TaskDone and the frame reading's FramesRead arrive through the
    // message loop; two threads started back to back each run their own body.
    static os::WindowHandle target;
    target = window;
    ASSERT_TRUE(os::StartWorkerThread([](int /*task*/) { os::PostTaskDone(target); }, 3));
    ASSERT_TRUE(os::StartWorkerThread([](int /*task*/) { os::PostFramesRead(target); }, 4));
    os::RunMessageLoop();
    EXPECT_EQ(taskDoneCount, 1);
    EXPECT_EQ(framesReadCount, 1);
    DestroyWindow(hwnd);
}

TEST(Win32Mutex, ASecondCreationReportsAlreadyExists) {
    uint32_t firstError = 0;
    uint32_t secondError = 0;
    ASSERT_TRUE(os::CreateNamedMutex(L"Local\\Quillmarsh.Test.Mutex", &firstError));
    EXPECT_EQ(firstError, 0u);
    ASSERT_TRUE(os::CreateNamedMutex(L"Local\\Quillmarsh.Test.Mutex", &secondError));
    EXPECT_EQ(secondError, os::kErrorAlreadyExists);
}

TEST(Win32Display, TheWorkAreaIsReadAndTheFrameSurroundsTheClient) {
    os::Rect work{};
    ASSERT_TRUE(os::GetWorkArea(&work));
    EXPECT_GT(work.right - work.left, 0);
    const os::Rect outer = os::AdjustMainWindowRect(os::Rect{0, 0, 920, 666});
    EXPECT_LT(outer.top, 0); // the caption
    EXPECT_GT(outer.right - outer.left, 920);
}

} // namespace
