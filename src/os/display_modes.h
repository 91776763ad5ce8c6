// The primary display's current mode and its list of modes.
#pragma once

#include "os/os_types.h"

namespace os {

constexpr uint32_t kDisplayInterlaced = 0x00000002; // DM_INTERLACED

struct DisplayMode {
    uint32_t width;        // dmPelsWidth
    uint32_t height;       // dmPelsHeight
    uint32_t bitsPerPixel; // dmBitsPerPel
    uint32_t refreshRate;  // dmDisplayFrequency
    uint32_t displayFlags; // dmDisplayFlags
};

// EnumDisplaySettingsW(no device, ENUM_CURRENT_SETTINGS) into a zeroed record.
bool GetCurrentDisplayMode(DisplayMode* mode);
// EnumDisplaySettingsW(no device, index).
bool GetDisplayMode(uint32_t index, DisplayMode* mode);

} // namespace os
