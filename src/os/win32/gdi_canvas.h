// The GDI canvas behind os/canvas.h. The off-screen half is exposed so the
// Windows suite can render a frame into a bitmap of any size.
#pragma once

#include <windows.h>

namespace os::win32 {

struct OffscreenCanvas {
    HDC target;
    HDC memory;
    HBITMAP bitmap;
    HGDIOBJ previousBitmap;
    int width;
    int height;
};

// Memory DC and bitmap compatible with target, the 920 x 666 mapping onto
// width x height pixels, null pen, transparent text. False when GDI refused.
bool BeginOffscreenCanvas(HDC target, int width, int height, OffscreenCanvas* canvas);

// Text mapping mode, one copy to the target at (0, 0), then releases everything.
void FinishOffscreenCanvas(OffscreenCanvas* canvas);

} // namespace os::win32
