#include "os/sound.h"

#include "os/sim/machine.h"

namespace os {

void BeepWarning() {
    sim::machine().calls.push_back("MessageBeep(MB_ICONWARNING)");
    ++sim::machine().beeps;
}

} // namespace os
