#include "os/system_usage.h"

#include <windows.h>

namespace os {

namespace {

uint64_t Ticks(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

bool ReadSystemTimes(SystemTimes* times) {
    FILETIME idle{}, kernel{}, user{};
    if (!GetSystemTimes(&idle, &kernel, &user)) {
        return false;
    }
    *times = SystemTimes{Ticks(idle), Ticks(kernel), Ticks(user)};
    return true;
}

bool ReadMemoryStatus(MemoryStatus* status) {
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory)) {
        return false;
    }
    *status = MemoryStatus{memory.ullTotalPhys, memory.ullAvailPhys};
    return true;
}

uint32_t ReadSystemDirectory(wchar_t* buffer, uint32_t capacity) {
    return GetSystemDirectoryW(buffer, capacity);
}

} // namespace os
