// What the live usage sampler asks of the kernel: the system's processor times
// and its physical memory, and the system directory Task Manager is opened from.
#pragma once

#include "os/os_types.h"

namespace os {

// GetSystemTimes, each time in 100-nanosecond units since start-up; the kernel
// time includes the idle time.
struct SystemTimes {
    uint64_t idle;
    uint64_t kernel;
    uint64_t user;
};
bool ReadSystemTimes(SystemTimes* times);

// GlobalMemoryStatusEx with the record's length set, in bytes.
struct MemoryStatus {
    uint64_t totalPhysical;
    uint64_t availablePhysical;
};
bool ReadMemoryStatus(MemoryStatus* status);

// GetSystemDirectoryW(buffer, capacity): the length of the path without its
// terminator, 0 on failure, or the units needed when the buffer is too small
// (then the buffer holds nothing usable).
uint32_t ReadSystemDirectory(wchar_t* buffer, uint32_t capacity);

} // namespace os
