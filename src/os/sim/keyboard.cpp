#include "os/keyboard.h"

#include "os/sim/machine.h"

namespace os {

int16_t GetShiftKeyState() {
    // GetKeyState sets the high bit for a key that is down.
    return sim::machine().input.shiftDown ? static_cast<int16_t>(0xFF80) : 0;
}

} // namespace os
