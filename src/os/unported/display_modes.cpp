#include "os/display_modes.h"

namespace os {

bool GetCurrentDisplayMode(DisplayMode*) {
    return false;
}
bool GetDisplayMode(uint32_t, DisplayMode*) {
    return false;
}

} // namespace os
