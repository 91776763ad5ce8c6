#include "os/keyboard.h"

#include <windows.h>

namespace os {

int16_t GetShiftKeyState() {
    return GetKeyState(VK_SHIFT);
}

} // namespace os
