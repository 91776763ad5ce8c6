// The main window's messages, in portable form.
#pragma once

#include "os/window.h"

constexpr wchar_t kWindowClassName[] = L"QuillmarshWindow";
constexpr wchar_t kWindowTitle[] = L"Quillmarsh   /   Windows 11   /   0.5.1";

os::WindowEventResult HandleMainWindowEvent(os::WindowHandle window, const os::WindowEvent& event);
