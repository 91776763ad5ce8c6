#include "os/window.h"

#include "os/sim/machine.h"

namespace os {

bool RegisterMainWindowClass(const wchar_t* className, WindowEventHandler handler) {
    if (sim::EnterCall(sim::Call::RegisterClassExW) != 0) {
        return false;
    }
    sim::Machine& m = sim::machine();
    m.window.registeredClass = className;
    m.window.handler = handler;
    return true;
}

WindowHandle CreateMainWindow(const wchar_t* className, const wchar_t* title, int x, int y, int width,
                              int height) {
    if (sim::EnterCall(sim::Call::CreateWindowExW) != 0) {
        return nullptr;
    }
    sim::Machine& m = sim::machine();
    if (m.window.registeredClass != className) {
        return nullptr;
    }
    m.window.created = true;
    m.window.className = className;
    m.window.title = title;
    m.window.x = x;
    m.window.y = y;
    m.window.width = width;
    m.window.height = height;
    return sim::MainWindowHandle();
}

int32_t SetTitleBarAttribute(WindowHandle, uint32_t attribute, uint32_t value) {
    sim::Machine& m = sim::machine();
    sim::EnterCall(sim::Call::DwmSetWindowAttribute);
    m.window.titleBarAttributes.emplace_back(attribute, value);
    return m.window.titleBarResult;
}

void ShowMainWindow(WindowHandle) {
    sim::EnterCall(sim::Call::ShowWindow);
    ++sim::machine().window.showCalls;
}

bool StartWindowTimer(WindowHandle, uint32_t timerId, uint32_t periodMs) {
    if (sim::EnterCall(sim::Call::SetTimer) != 0) {
        return false;
    }
    sim::Machine& m = sim::machine();
    m.window.timerId = timerId;
    m.window.timerPeriodMs = periodMs;
    return true;
}

void StopWindowTimer(WindowHandle, uint32_t) {}

void RunMessageLoop() {
    sim::EnterCall(sim::Call::GetMessageW);
    sim::PumpPostedMessages();
}

void PostQuit(int exitCode) {
    sim::Machine& m = sim::machine();
    sim::EnterCall(sim::Call::PostQuitMessage);
    m.messages.quitPosted = true;
    m.messages.quitCode = exitCode;
}

bool PostTaskDone(WindowHandle) {
    sim::machine().messages.postedMessages.push_back(WindowEventKind::TaskDone);
    return true;
}

bool PostFramesRead(WindowHandle) {
    sim::machine().messages.postedMessages.push_back(WindowEventKind::FramesRead);
    return true;
}

void InvalidateWindow(WindowHandle) {
    sim::WindowRecord& window = sim::machine().window;
    ++window.invalidations;
    ++window.repaintRequests;
    window.wholeInvalid = true;
}

void InvalidateCanvasBoxes(WindowHandle, const CanvasBox* boxes, size_t count) {
    sim::WindowRecord& window = sim::machine().window;
    if (count > 0) {
        ++window.repaintRequests;
    }
    window.invalidBoxes.insert(window.invalidBoxes.end(), boxes, boxes + count);
}

void UpdateWindowNow(WindowHandle) {
    ++sim::machine().window.updates;
}

bool IsWindowMinimised(WindowHandle) {
    return sim::machine().window.minimised;
}

bool IsWindowEnabled(WindowHandle) {
    return sim::machine().window.enabled;
}

} // namespace os
