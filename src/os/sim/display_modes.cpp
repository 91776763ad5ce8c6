#include "os/display_modes.h"

#include "os/sim/machine.h"

namespace os {

bool GetCurrentDisplayMode(DisplayMode* mode) {
    if (sim::EnterCall(sim::Call::EnumDisplaySettingsW_CurrentSettings) != 0) {
        return false;
    }
    *mode = sim::machine().display.currentDisplayMode;
    return true;
}

bool GetDisplayMode(uint32_t index, DisplayMode* mode) {
    const std::vector<DisplayMode>& modes = sim::machine().display.displayModes;
    if (sim::EnterCall(sim::Call::EnumDisplaySettingsW) != 0 || index >= modes.size()) {
        return false;
    }
    *mode = modes[index];
    return true;
}

} // namespace os
