#include "os/sound.h"

#include "os/sim/machine.h"

namespace os {

void BeepWarning() {
    sim::EnterCall(sim::Call::MessageBeep);
    ++sim::machine().dialogs.beeps;
}

} // namespace os
