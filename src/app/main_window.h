// The main window's messages, in portable form.
#pragma once

#include "core/version.h"
#include "os/window.h"

constexpr wchar_t kWindowClassName[] = L"QuillmarshWindow";
constexpr wchar_t kWindowTitle[] = L"Quillmarsh   /   Windows 11   /   " QUILLMARSH_VERSION;

os::WindowEventResult HandleMainWindowEvent(os::WindowHandle window, const os::WindowEvent& event);
