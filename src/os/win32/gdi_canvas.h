// The GDI canvas behind os/canvas.h: an off-screen bitmap in a memory device
// context. Exposed so the Windows suite and the frame timing can render frames
// into bitmaps of any size, whole or clipped, and read them back.
//
// The bitmap holds a client of width x height pixels, or only an area of it: a
// paint draws the frame onto the area, clipped to its update region, and copies
// the area to a window DC that BeginPaint clipped to the same region, so a tick's
// paint needs a bitmap of the tick's areas only.
#pragma once

#include <windows.h>

#include "os/canvas.h"

namespace os::win32 {

// A memory DC with a bitmap of width x height selected, kept until Release (or
// the end of its owner), so a paint draws over what the last one left.
class OffscreenCanvas {
  public:
    OffscreenCanvas() = default;
    ~OffscreenCanvas() { Release(); }
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    // A memory DC compatible with target and a 32-bit DIB section, for a client of
    // width x height pixels, the bitmap areaWidth x areaHeight of them (the whole client unless told); false
    // when GDI refused (nothing is kept then). For the same client and DPI only the bitmap is made again: the
    // DC and the segment strips stay.
    bool Make(HDC target, int width, int height) { return Make(target, width, height, width, height); }
    bool Make(HDC target, int width, int height, int areaWidth, int areaHeight);
    // The canvas draws straight on target, a window's paint DC for a client of
    // width x height pixels, with no bitmap: for a paint that nothing on screen can
    // flicker under. Release before the DC goes (it puts back the DC's selection).
    bool DrawOn(HDC target, int width, int height);
    bool DrawsOnTarget() const { return memory_ && !ownsMemory_; }
    void Release();
    // Whether the kept bitmap serves a target of this size and DPI (and an area of
    // this size): it holds the area, and is of its size or small. A tick's areas
    // change from tick to tick and share one small bitmap; a larger one is made to
    // each paint's size, so a whole frame's pixels are not kept for the ticks.
    static constexpr long long kKeptBitmapPixels = 65536; // 256 KB
    bool Fits(int width, int height, int dpi) const { return Fits(width, height, dpi, width, height); }
    bool Fits(int width, int height, int dpi, int areaWidth, int areaHeight) const;

    // One frame's set-up: the client pixel at origin is the bitmap's first, and
    // drawing is clipped to clip (bitmap pixels; null: nowhere clipped). GDI copies
    // the region, and the canvas keeps its rectangles to skip shapes outside them.
    // The 920 x 666 mapping onto the client, the null pen, the DC brush and
    // transparent text stay set from Make on.
    void BeginFrame(HRGN clip, POINT origin = POINT{0, 0}) const;
    // One copy of area (client pixels, inside the bitmap's) to the same place in
    // target, straight from the bitmap's pixels.
    void CopyTo(HDC target, const RECT& area) const;

    HDC Memory() const { return memory_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Whether a rectangle of client pixels meets the frame's clip.
    bool MeetsClip(const RECT& pixels) const;
    // Whether the frame's clip is known and lies wholly inside a rectangle of client pixels.
    bool ClipWithin(const RECT& pixels) const;
    // What the memory DC has selected, so a primitive sets only what differs:
    // the font, the text colour and the DC brush's colour.
    void UseFont(HFONT font) const;
    void UseTextColour(COLORREF colour) const;
    void UseBrushColour(COLORREF colour) const;
    // A memory DC holding the row's segments in colour on its background, drawn
    // once at this canvas's size, with the frame's mapping moved so that BitBlt
    // from it and to Memory() take the same canvas units; null when GDI refused.
    HDC StripOf(const SegmentRow& row, COLORREF colour) const;

  private:
    struct SegmentStrip {
        SegmentRow row{};
        COLORREF colour = CLR_INVALID;
        HDC memory = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previousBitmap = nullptr;
    };
    static void ReleaseStrip(SegmentStrip& strip);
    bool DrawStrip(SegmentStrip& strip, const SegmentRow& row, COLORREF colour) const;

    void SetUpDrawing(int width, int height, int dpi);

    HDC memory_ = nullptr; // the memory DC, or the target drawn on
    bool ownsMemory_ = false;
    HBITMAP bitmap_ = nullptr;
    BITMAPINFOHEADER header_{}; // the bitmap's, and its pixels
    void* bits_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    int width_ = 0; // the client's
    int height_ = 0;
    int dpi_ = 0;
    int areaWidth_ = 0; // the bitmap's
    int areaHeight_ = 0;
    mutable POINT origin_{0, 0};             // the client pixel the frame draws at the bitmap's first
    mutable HGDIOBJ previousFont_ = nullptr; // the DC's own, put back by Release
    HGDIOBJ previousPen_ = nullptr;          // a target's own, put back by Release
    HGDIOBJ previousBrush_ = nullptr;
    // Per frame: the clip's rectangles (clipCount_ < 0: nowhere clipped; past
    // kClipRects the clip's bounding box stands for them).
    static constexpr int kClipRects = 32;
    mutable RECT clipRects_[kClipRects] = {};
    mutable int clipCount_ = -1;
    // The DC's selection, kept from paint to paint.
    mutable HFONT font_ = nullptr;
    mutable COLORREF textColour_ = CLR_INVALID;
    mutable COLORREF brushColour_ = CLR_INVALID;
    // The segment rows' strips, made by the first frame that draws them: three
    // cards of two colours each fit.
    static constexpr int kStrips = 8;
    mutable SegmentStrip strips_[kStrips];
    mutable int nextStrip_ = 0;
};

// The canvas whose memory DC is hdc when it began the latest frame, else null
// (the primitives then set everything they use).
const OffscreenCanvas* CanvasOf(HDC hdc);

} // namespace os::win32
