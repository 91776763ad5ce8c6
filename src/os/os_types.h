// Plain types shared by every port of the seam. Handles are opaque: the
// Win32 adapter stores real handles in them, the simulated machine its own tokens.
// Each kind of handle points to its own incomplete type, so one kind cannot be
// passed where another is expected.
#pragma once

#include <cstdint>

#include "os/errors.h"

namespace os {

struct WindowTag;
struct FontTag;
struct DeviceContextTag;
using WindowHandle = WindowTag*;
using FontHandle = FontTag*;
using DeviceContext = DeviceContextTag*;

struct Rect {
    int left;
    int top;
    int right;
    int bottom;
};

} // namespace os
