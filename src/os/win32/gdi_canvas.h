// The GDI canvas behind os/canvas.h: a device context, an off-screen bitmap's or
// the window's own, that a list of drawing commands is replayed into. Exposed so the
// Windows suite and the frame timing can render frames into bitmaps of any size,
// whole or clipped, and read them back.
//
// The bitmap holds a client of width x height pixels, or only an area of it: a
// paint replays the commands that meet its update region onto the area, clipped
// to the region, and copies the area to a window DC that BeginPaint clipped to
// the same region.
#pragma once

#include <windows.h>

#include "os/canvas.h"

namespace os::win32 {

// A device context the commands are replayed into: a memory DC with a bitmap
// selected (Make), or a window's paint DC drawn on directly (DrawOn); kept until
// Release (or the end of its owner). The const members read it and change nothing. What it keeps between
// paints is the DC with its mapping (under Wine each change of a DC's mapping selects its font and pen again,
// and a font selection re-reads the X resources) and a bitmap no larger than a tick's areas need;
// benchmarks/README.md measures both.
class GdiCanvas {
  public:
    GdiCanvas() = default;
    ~GdiCanvas() { Release(); }
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    // A memory DC compatible with target and a 32-bit DIB section, for a client of
    // width x height pixels, the bitmap areaWidth x areaHeight of them (the whole client unless told); false
    // when GDI refused (nothing is kept then). For the same client and DPI only the bitmap is made again.
    bool Make(HDC target, int width, int height) { return Make(target, width, height, width, height); }
    bool Make(HDC target, int width, int height, int areaWidth, int areaHeight);
    // The canvas draws straight on target, a window's paint DC for a client of
    // width x height pixels, with no bitmap: for a paint that nothing on screen can
    // flicker under. Release before the DC goes (it puts back the DC's selection).
    bool DrawOn(HDC target, int width, int height);
    bool DrawsOnTarget() const { return dc_ && !ownsDc_; }
    void Release();
    // Whether the kept bitmap serves a target of this size and DPI (and an area of
    // this size): it holds the area, and is of its size or small. A tick's areas
    // change from tick to tick and share one small bitmap; a larger one is made to
    // each paint's size, so a whole frame's pixels are not kept for the ticks.
    static constexpr long long kKeptBitmapPixels = 65536; // 256 KB
    bool Fits(int width, int height, int dpi) const { return Fits(width, height, dpi, width, height); }
    bool Fits(int width, int height, int dpi, int areaWidth, int areaHeight) const;

    // Replays the commands of list that meet clip (bitmap pixels; null: nowhere
    // clipped), the client pixel at origin being the bitmap's first, with fonts
    // by index.
    void Replay(const DrawList& list, const HFONT* fonts, HRGN clip, POINT origin = POINT{0, 0});
    // One copy of area (client pixels, inside the bitmap's) to the same place in
    // target, straight from the bitmap's pixels.
    void CopyTo(HDC target, const RECT& area) const;

    HDC DeviceContext() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    void SetUpDrawing(int width, int height, int dpi);
    void SetOrigin(POINT origin);

    HDC dc_ = nullptr; // the memory DC, or the target drawn on
    bool ownsDc_ = false;
    HBITMAP bitmap_ = nullptr;
    BITMAPINFOHEADER header_{}; // the bitmap's, and its pixels
    void* bits_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    HGDIOBJ previousFont_ = nullptr; // the DC's own, put back by Release
    HGDIOBJ previousPen_ = nullptr;
    HGDIOBJ previousBrush_ = nullptr;
    int width_ = 0; // the client's
    int height_ = 0;
    int dpi_ = 0;
    int areaWidth_ = 0; // the bitmap's
    int areaHeight_ = 0;
    POINT origin_{0, 0}; // the client pixel drawn at the bitmap's first
};

// Whether the window's last paint drew on the window itself (its first paint).
bool LastPaintDrewOnWindow();

} // namespace os::win32
