// The PowerShell runner with its time limit as a parameter. The program always
// runs with 90 s (os::RunPowerShellCommand); only the Windows suite passes a
// shorter limit, so the time-out path is tested in seconds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os::win32 {

constexpr uint64_t kPowerShellTimeLimitMs = 90000;

bool RunPowerShellCommandWithin(const wchar_t* commandText, char* output, size_t capacity,
                                uint64_t timeLimitMs, size_t* length = nullptr);

} // namespace os::win32
