#include "os/shell.h"

#include "os/sim/machine.h"

namespace os {

intptr_t OpenWithShell(WindowHandle, const wchar_t* target) {
    sim::Machine& m = sim::machine();
    sim::EnterCall(sim::Call::ShellExecuteW);
    m.shellTargets.push_back(target);
    return m.shellResult;
}

} // namespace os
