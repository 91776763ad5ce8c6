// The GDI canvas behind os/canvas.h: an off-screen bitmap in a memory device
// context. Exposed so the Windows suite and the frame timing can render frames
// into bitmaps of any size, whole or clipped, and read them back.
#pragma once

#include <windows.h>

namespace os::win32 {

// A memory DC with a bitmap of width x height selected, kept until Release (or
// the end of its owner), so a paint draws over what the last one left.
class OffscreenCanvas {
  public:
    OffscreenCanvas() = default;
    ~OffscreenCanvas() { Release(); }
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    // Compatible with target; false when GDI refused (nothing is kept then).
    bool Make(HDC target, int width, int height);
    void Release();
    // Whether the kept bitmap serves a target of this size and DPI.
    bool Fits(int width, int height, int dpi) const;

    // One frame's set-up: the 920 x 666 mapping onto the bitmap, null pen,
    // transparent text, drawing clipped to clip (device pixels; null: nowhere
    // clipped). GDI copies the region.
    void BeginFrame(HRGN clip) const;
    // Text mapping mode, then one copy of area to the same place in target.
    void CopyTo(HDC target, const RECT& area) const;

    HDC Memory() const { return memory_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int dpi_ = 0;
};

} // namespace os::win32
