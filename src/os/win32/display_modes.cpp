#include "os/display_modes.h"

#include <windows.h>

namespace os {

static_assert(kDisplayInterlaced == DM_INTERLACED, "DM_INTERLACED");

namespace {

bool EnumPrimaryDisplayMode(DWORD modeIndex, DisplayMode* mode) {
    DEVMODEW settings{};
    settings.dmSize = sizeof settings;
    if (!EnumDisplaySettingsW(nullptr, modeIndex, &settings)) {
        return false;
    }
    *mode = DisplayMode{settings.dmPelsWidth, settings.dmPelsHeight, settings.dmBitsPerPel,
                        settings.dmDisplayFrequency, settings.dmDisplayFlags};
    return true;
}

} // namespace

bool GetCurrentDisplayMode(DisplayMode* mode) {
    return EnumPrimaryDisplayMode(ENUM_CURRENT_SETTINGS, mode);
}

bool GetDisplayMode(uint32_t index, DisplayMode* mode) {
    return EnumPrimaryDisplayMode(index, mode);
}

} // namespace os
