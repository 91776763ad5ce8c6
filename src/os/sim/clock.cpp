#include "os/clock.h"

#include "os/sim/machine.h"

namespace os {

uint64_t TickCount64() {
    return sim::machine().tickCount;
}

} // namespace os
