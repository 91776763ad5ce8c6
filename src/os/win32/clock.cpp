#include "os/clock.h"

#include <windows.h>

namespace os {

uint64_t TickCount64() {
    return GetTickCount64();
}

} // namespace os
