// The system's millisecond tick count.
#pragma once

#include <cstdint>

namespace os {

// GetTickCount64: milliseconds since the system started.
uint64_t TickCount64();

} // namespace os
