#include "os/process.h"

#include "os/sim/machine.h"

namespace os {

void DeclareSystemDpiAware() {
    sim::machine().calls.push_back("SetProcessDPIAware");
    sim::machine().dpiAware = true;
}

bool CreateNamedMutex(const wchar_t* name, uint32_t* lastError) {
    sim::Machine& m = sim::machine();
    m.calls.push_back("CreateMutexW");
    if (m.mutexCreationFails) {
        *lastError = 5; // ERROR_ACCESS_DENIED
        return false;
    }
    for (const std::wstring& existing : m.mutexNames) {
        if (existing == name) {
            *lastError = kErrorAlreadyExists;
            return true;
        }
    }
    m.mutexNames.push_back(name);
    *lastError = 0;
    return true;
}

} // namespace os
