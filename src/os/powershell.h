// Running one Windows PowerShell command text hidden, capturing its standard output.
#pragma once

#include <cstddef>

#include "os/os_types.h"

namespace os {

// Runs powershell.exe from the system directory with -NoProfile -NonInteractive
// -Command and the text, collects standard output into output (capacity bytes,
// always NUL-terminated once a process started) and returns true only when the
// child ended within 90 s with exit code 0 and its output fitted. *length gets
// the bytes stored before the terminator: a NUL the child wrote is one of them.
// When nothing was started, output and *length are left as they were.
bool RunPowerShellCommand(const wchar_t* commandText, char* output, size_t capacity,
                          size_t* length = nullptr);

} // namespace os
