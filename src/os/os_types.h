// Plain types shared by every port of the seam. Handles are opaque: the
// Win32 adapter stores real handles in them, the simulated machine its own tokens.
#pragma once

#include <cstdint>

namespace os {

using WindowHandle = void*;
using FontHandle = void*;
using DeviceContext = void*;

struct Rect {
    int left;
    int top;
    int right;
    int bottom;
};

// Win32 error codes the portable code tests for.
constexpr uint32_t kErrorAlreadyExists = 183;

} // namespace os
