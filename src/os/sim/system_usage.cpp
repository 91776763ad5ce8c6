#include "os/system_usage.h"

#include <cwchar>

#include "os/sim/machine.h"

namespace sim {

void RunProcessors(uint64_t busy, uint64_t idle) {
    Machine& m = machine();
    m.usage.idleTime += idle;
    m.usage.kernelTime += idle;
    m.usage.userTime += busy;
}

} // namespace sim

namespace os {

bool ReadSystemTimes(SystemTimes* times) {
    if (sim::EnterCall(sim::Call::GetSystemTimes) != 0) {
        return false;
    }
    const sim::Machine& m = sim::machine();
    *times = SystemTimes{m.usage.idleTime, m.usage.kernelTime, m.usage.userTime};
    return true;
}

bool ReadMemoryStatus(MemoryStatus* status) {
    if (sim::EnterCall(sim::Call::GlobalMemoryStatusEx) != 0) {
        return false;
    }
    const sim::Machine& m = sim::machine();
    *status = MemoryStatus{m.usage.totalPhysicalMemory, m.usage.availablePhysicalMemory};
    return true;
}

uint32_t ReadSystemDirectory(wchar_t* buffer, uint32_t capacity) {
    if (sim::EnterCall(sim::Call::GetSystemDirectoryW) != 0) {
        return 0;
    }
    const std::wstring& directory = sim::machine().powerShell.systemDirectory;
    const uint32_t length = static_cast<uint32_t>(directory.size());
    if (length >= capacity) {
        return length + 1; // the units needed, terminator included
    }
    std::wmemcpy(buffer, directory.c_str(), length + 1);
    return length;
}

} // namespace os
