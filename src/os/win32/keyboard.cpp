#include "os/keyboard.h"

#include <windows.h>

namespace os {

static_assert(kKeyTab == VK_TAB, "VK_TAB");
static_assert(kKeyEnter == VK_RETURN, "VK_RETURN");
static_assert(kKeyEscape == VK_ESCAPE, "VK_ESCAPE");
static_assert(kKeySpace == VK_SPACE, "VK_SPACE");

int16_t GetShiftKeyState() {
    return GetKeyState(VK_SHIFT);
}

} // namespace os
