// The keys the main window handles and the state of the Shift key.
#pragma once

#include <cstdint>

namespace os {

// Virtual-key codes of WM_KEYDOWN.
constexpr uint64_t kKeyTab = 0x09;    // VK_TAB
constexpr uint64_t kKeyEnter = 0x0D;  // VK_RETURN
constexpr uint64_t kKeyEscape = 0x1B; // VK_ESCAPE
constexpr uint64_t kKeySpace = 0x20;  // VK_SPACE

// Bit 30 of WM_KEYDOWN's lParam: the key was already down (an auto-repeat).
constexpr int64_t kKeyWasDown = int64_t{1} << 30;

// GetKeyState(VK_SHIFT): negative (high bit set) while the key is down.
int16_t GetShiftKeyState();

} // namespace os
