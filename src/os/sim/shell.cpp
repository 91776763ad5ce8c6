#include "os/shell.h"

#include "os/sim/machine.h"

namespace os {

intptr_t OpenWithShell(WindowHandle, const wchar_t* target) {
    sim::Machine& m = sim::machine();
    sim::EnterCall(sim::Call::ShellExecuteW);
    m.shell.shellTargets.push_back(target);
    return m.shell.shellResult;
}

} // namespace os
