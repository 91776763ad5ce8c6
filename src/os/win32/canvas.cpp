#include "os/canvas.h"

#include <windows.h>

#include "os/win32/gdi_canvas.h"
#include "os/win32/handles.h"
#include "os/win32/scoped.h"

namespace os {

namespace win32 {

namespace {

// The canvas that began the latest frame; its DC's selection is known.
const OffscreenCanvas* currentCanvas = nullptr;

// A region's data as GetRegionData writes it, for up to count rectangles.
template <int count> struct RegionRects {
    RGNDATAHEADER header;
    RECT rects[count];
};

// A top-down 32-bit DIB section: its pixels are pages of their own, given back when
// it is deleted, where a compatible bitmap's stay in the heap it grew, so a paint
// of another size leaves nothing behind.
HBITMAP CreateAreaBitmap(HDC target, int width, int height, BITMAPINFOHEADER* header, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *header = info.bmiHeader;
    return CreateDIBSection(target, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

} // namespace

const OffscreenCanvas* CanvasOf(HDC hdc) {
    return currentCanvas && currentCanvas->Memory() == hdc ? currentCanvas : nullptr;
}

bool OffscreenCanvas::Make(HDC target, int width, int height, int areaWidth, int areaHeight) {
    const int dpi = GetDeviceCaps(target, LOGPIXELSY);
    if (ownsMemory_ && width_ == width && height_ == height && dpi_ == dpi) {
        // Another area of the same client: a bitmap of its size in the same DC.
        HBITMAP bitmap = CreateAreaBitmap(target, areaWidth, areaHeight, &header_, &bits_);
        if (!bitmap) {
            Release();
            return false;
        }
        SelectObject(memory_, bitmap);
        DeleteObject(bitmap_);
        bitmap_ = bitmap;
        areaWidth_ = areaWidth;
        areaHeight_ = areaHeight;
        return true;
    }
    Release();
    memory_ = CreateCompatibleDC(target);
    ownsMemory_ = memory_ != nullptr;
    bitmap_ = memory_ ? CreateAreaBitmap(target, areaWidth, areaHeight, &header_, &bits_) : nullptr;
    if (!bitmap_) {
        Release();
        return false;
    }
    previousBitmap_ = SelectObject(memory_, bitmap_);
    SetUpDrawing(width, height, dpi);
    areaWidth_ = areaWidth;
    areaHeight_ = areaHeight;
    return true;
}

bool OffscreenCanvas::DrawOn(HDC target, int width, int height) {
    Release();
    if (!target) {
        return false;
    }
    memory_ = target;
    SetUpDrawing(width, height, GetDeviceCaps(target, LOGPIXELSY));
    return true;
}

void OffscreenCanvas::SetUpDrawing(int width, int height, int dpi) {
    previousPen_ = SelectObject(memory_, GetStockObject(NULL_PEN));   // no shape is ever outlined
    previousBrush_ = SelectObject(memory_, GetStockObject(DC_BRUSH)); // every fill: one colour change at most
    SetBkMode(memory_, TRANSPARENT);
    // The 920 x 666 mapping onto the client stays from frame to frame: under Wine
    // every change of it selects the DC's font and pen again.
    SetMapMode(memory_, MM_ANISOTROPIC);
    SetWindowExtEx(memory_, kCanvasWidth, kCanvasHeight, nullptr);
    SetViewportExtEx(memory_, width, height, nullptr);
    width_ = width;
    height_ = height;
    dpi_ = dpi;
}

void OffscreenCanvas::Release() {
    if (currentCanvas == this) {
        currentCanvas = nullptr;
    }
    for (SegmentStrip& strip : strips_) {
        ReleaseStrip(strip);
    }
    nextStrip_ = 0;
    for (HGDIOBJ previous : {previousFont_, previousPen_, previousBrush_, previousBitmap_}) {
        if (memory_ && previous) {
            SelectObject(memory_, previous);
        }
    }
    if (bitmap_) {
        DeleteObject(bitmap_);
    }
    if (memory_ && ownsMemory_) {
        DeleteDC(memory_);
    }
    ownsMemory_ = false;
    memory_ = nullptr;
    bitmap_ = nullptr;
    bits_ = nullptr;
    previousBitmap_ = nullptr;
    previousFont_ = previousPen_ = previousBrush_ = nullptr;
    font_ = nullptr;
    textColour_ = brushColour_ = CLR_INVALID;
    clipCount_ = -1;
    width_ = height_ = dpi_ = areaWidth_ = areaHeight_ = 0;
    origin_ = POINT{0, 0};
}

bool OffscreenCanvas::Fits(int width, int height, int dpi, int areaWidth, int areaHeight) const {
    if (!bitmap_ || width_ != width || height_ != height || dpi_ != dpi || areaWidth_ < areaWidth ||
        areaHeight_ < areaHeight) {
        return false;
    }
    const bool sameSize = areaWidth_ == areaWidth && areaHeight_ == areaHeight;
    return sameSize || static_cast<long long>(areaWidth_) * areaHeight_ <= kKeptBitmapPixels;
}

void OffscreenCanvas::BeginFrame(HRGN clip, POINT origin) const {
    SelectClipRgn(memory_, clip);
    if (origin.x != origin_.x || origin.y != origin_.y) {
        SetViewportOrgEx(memory_, -origin.x, -origin.y, nullptr);
        origin_ = origin;
    }
    clipCount_ = -1;
    if (clip) {
        RegionRects<kClipRects> data{};
        if (GetRegionData(clip, sizeof data, reinterpret_cast<RGNDATA*>(&data)) != 0 &&
            data.header.nCount <= static_cast<DWORD>(kClipRects)) {
            clipCount_ = static_cast<int>(data.header.nCount);
            for (int i = 0; i < clipCount_; ++i) {
                clipRects_[i] = data.rects[i];
            }
        } else if (GetRgnBox(clip, &clipRects_[0]) != ERROR) {
            clipCount_ = 1;
        }
    }
    currentCanvas = this;
}

bool OffscreenCanvas::MeetsClip(const RECT& pixels) const {
    if (clipCount_ < 0) {
        return true;
    }
    // The clip's rectangles are the bitmap's pixels.
    const RECT shape{pixels.left - origin_.x, pixels.top - origin_.y, pixels.right - origin_.x,
                     pixels.bottom - origin_.y};
    for (int i = 0; i < clipCount_; ++i) {
        const RECT& clip = clipRects_[i];
        if (shape.left < clip.right && clip.left < shape.right && shape.top < clip.bottom &&
            clip.top < shape.bottom) {
            return true;
        }
    }
    return false;
}

bool OffscreenCanvas::ClipWithin(const RECT& pixels) const {
    if (clipCount_ <= 0) {
        return false; // nowhere clipped, or nothing to draw
    }
    for (int i = 0; i < clipCount_; ++i) {
        const RECT& clip = clipRects_[i];
        if (clip.left + origin_.x < pixels.left || clip.top + origin_.y < pixels.top ||
            clip.right + origin_.x > pixels.right || clip.bottom + origin_.y > pixels.bottom) {
            return false;
        }
    }
    return true;
}

void OffscreenCanvas::UseFont(HFONT font) const {
    if (font == font_) {
        return;
    }
    HGDIOBJ previous = SelectObject(memory_, font);
    if (!previousFont_) {
        previousFont_ = previous;
    }
    font_ = font;
}

void OffscreenCanvas::UseTextColour(COLORREF colour) const {
    if (colour != textColour_) {
        SetTextColor(memory_, colour);
        textColour_ = colour;
    }
}

void OffscreenCanvas::UseBrushColour(COLORREF colour) const {
    if (colour != brushColour_) {
        SetDCBrushColor(memory_, colour);
        brushColour_ = colour;
    }
}

namespace {

bool SameRow(const SegmentRow& left, const SegmentRow& right) {
    return left.x == right.x && left.y == right.y && left.width == right.width &&
           left.height == right.height && left.diameter == right.diameter && left.pitch == right.pitch &&
           left.count == right.count && left.background == right.background;
}

// The canvas units the row's segments cover, gaps included.
CanvasBox RowBox(const SegmentRow& row) {
    return CanvasBox{row.x, row.y, row.pitch * (row.count - 1) + row.width, row.height};
}

} // namespace

void OffscreenCanvas::ReleaseStrip(SegmentStrip& strip) {
    if (strip.memory && strip.previousBitmap) {
        SelectObject(strip.memory, strip.previousBitmap);
    }
    if (strip.bitmap) {
        DeleteObject(strip.bitmap);
    }
    if (strip.memory) {
        DeleteDC(strip.memory);
    }
    strip = SegmentStrip{};
}

HDC OffscreenCanvas::StripOf(const SegmentRow& row, COLORREF colour) const {
    for (SegmentStrip& strip : strips_) {
        if (strip.memory && strip.colour == colour && SameRow(strip.row, row)) {
            return strip.memory;
        }
    }
    SegmentStrip& strip = strips_[nextStrip_];
    nextStrip_ = (nextStrip_ + 1) % kStrips;
    ReleaseStrip(strip);
    if (!DrawStrip(strip, row, colour)) {
        ReleaseStrip(strip);
        return nullptr;
    }
    return strip.memory;
}

// The row's box at this canvas's scale, rounded outward, becomes the strip's
// bitmap: the background, then each segment by the RoundRect the frame would
// draw, at the same device pixels less the box's integer offset.
bool OffscreenCanvas::DrawStrip(SegmentStrip& strip, const SegmentRow& row, COLORREF colour) const {
    const Rect pixels = CanvasBoxToClient(RowBox(row), width_, height_);
    const int width = pixels.right - pixels.left;
    const int height = pixels.bottom - pixels.top;
    strip.memory = CreateCompatibleDC(memory_);
    strip.bitmap = strip.memory ? CreateCompatibleBitmap(memory_, width, height) : nullptr;
    if (!strip.bitmap) {
        return false;
    }
    strip.previousBitmap = SelectObject(strip.memory, strip.bitmap);
    SelectObject(strip.memory, GetStockObject(NULL_PEN));
    SelectObject(strip.memory, GetStockObject(DC_BRUSH));
    SetDCBrushColor(strip.memory, row.background);
    PatBlt(strip.memory, 0, 0, width, height, PATCOPY);
    SetMapMode(strip.memory, MM_ANISOTROPIC);
    SetWindowExtEx(strip.memory, kCanvasWidth, kCanvasHeight, nullptr);
    SetViewportExtEx(strip.memory, width_, height_, nullptr);
    SetViewportOrgEx(strip.memory, -pixels.left, -pixels.top, nullptr);
    SetDCBrushColor(strip.memory, colour);
    for (int i = 0; i < row.count; ++i) {
        const int left = row.x + row.pitch * i;
        RoundRect(strip.memory, left, row.y, left + row.width, row.y + row.height, row.diameter,
                  row.diameter);
    }
    strip.row = row;
    strip.colour = colour;
    return true;
}

// From the bitmap's pixels, so the memory DC's mapping stays as it is. A
// top-down DIB's source rows count from its last row up.
void OffscreenCanvas::CopyTo(HDC target, const RECT& area) const {
    if (!bitmap_) {
        return; // drawn on the target itself
    }
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int top = area.top - origin_.y; // in the bitmap
    BITMAPINFO info{};
    info.bmiHeader = header_;
    GdiFlush(); // the drawing is in the bits before they are read
    SetDIBitsToDevice(target, area.left, area.top, static_cast<DWORD>(width), static_cast<DWORD>(height),
                      area.left - origin_.x, areaHeight_ - top - height, 0, static_cast<UINT>(areaHeight_),
                      bits_, &info, DIB_RGB_COLORS);
}

} // namespace win32

namespace {

// One paint at a time, on the interface thread; the bitmap lives from paint to paint.
PAINTSTRUCT paintStruct;
win32::OffscreenCanvas windowCanvas;
// Until a paint has shown something there is nothing on the window to flicker:
// that paint draws straight on it, and a whole client's fresh bitmap (its pages
// first touched, then copied) is left to the paints that follow.
bool windowShowsAFrame = false;

// Whether a shape of canvas units can leave a pixel: false only when the frame's
// clip is known and the shape's pixels, rounded outward, lie wholly outside it.
bool Visible(const win32::OffscreenCanvas* canvas, int x, int y, int width, int height) {
    if (!canvas) {
        return true;
    }
    // GDI draws an inverted rectangle as its normal form.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    const Rect pixels = CanvasBoxToClient(CanvasBox{x, y, width, height}, canvas->Width(), canvas->Height());
    return canvas->MeetsClip(RECT{pixels.left, pixels.top, pixels.right, pixels.bottom});
}

// The DC brush of the colour, selected; only what differs is set on a known canvas.
void UseBrush(HDC hdc, const win32::OffscreenCanvas* canvas, uint32_t colour) {
    if (canvas) {
        canvas->UseBrushColour(colour);
        return;
    }
    SelectObject(hdc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(hdc, colour);
}

} // namespace

DeviceContext BeginCanvasPaint(WindowHandle window) {
    HWND hwnd = win32::Native(window);
    HDC target = BeginPaint(hwnd, &paintStruct);
    // The DC's system region is the update region as far as it is visible, in
    // screen coordinates; the DC already holds it, where the update region would
    // be one more round trip to the window manager.
    win32::ScopedGdiObject update(CreateRectRgn(0, 0, 0, 0));
    HRGN updateRegion = static_cast<HRGN>(update.Get());
    POINT clientOrigin{};
    const bool updateKnown = target && updateRegion && GetRandomRgn(target, updateRegion, SYSRGN) == 1 &&
                             GetDCOrgEx(target, &clientOrigin);
    RECT client{};
    GetClientRect(hwnd, &client);
    // The bitmap holds what this paint copies; the window DC shows only the update
    // region of it, so nothing outside the region needs drawing or keeping.
    RECT& area = paintStruct.rcPaint;
    if (area.right <= area.left || area.bottom <= area.top) {
        area = client;
    }
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    const bool drawOnWindow = !windowShowsAFrame;
    if (drawOnWindow) {
        area = client; // the DC's own pixels
        if (!windowCanvas.DrawOn(target, client.right, client.bottom)) {
            target = nullptr;
        }
    } else if (target && !windowCanvas.Fits(client.right, client.bottom, GetDeviceCaps(target, LOGPIXELSY),
                                            areaWidth, areaHeight)) {
        if (!windowCanvas.Make(target, client.right, client.bottom, areaWidth, areaHeight)) {
            target = nullptr;
        }
    }
    if (!target) {
        EndPaint(hwnd, &paintStruct);
        return nullptr;
    }
    if (updateKnown) {
        // From the screen's pixels to the bitmap's (the client's when drawn on the window).
        OffsetRgn(updateRegion, -clientOrigin.x - area.left, -clientOrigin.y - area.top);
    }
    windowCanvas.BeginFrame(updateKnown ? updateRegion : nullptr, POINT{area.left, area.top});
    return win32::Opaque<DeviceContext>(windowCanvas.Memory());
}

void EndCanvasPaint(WindowHandle window) {
    windowCanvas.CopyTo(paintStruct.hdc, paintStruct.rcPaint);
    if (windowCanvas.DrawsOnTarget()) {
        windowCanvas.Release(); // the window DC goes back with EndPaint
    }
    EndPaint(win32::Native(window), &paintStruct);
    windowShowsAFrame = true;
}

void ReleaseCanvas() {
    windowCanvas.Release();
    windowShowsAFrame = false;
}

bool CanvasPaintReaches(DeviceContext dc, const CanvasBox& box) {
    return Visible(win32::CanvasOf(win32::Native(dc)), box.x, box.y, box.width, box.height);
}

bool CanvasPaintWithin(DeviceContext dc, const CanvasBox& box) {
    const win32::OffscreenCanvas* canvas = win32::CanvasOf(win32::Native(dc));
    if (!canvas) {
        return false;
    }
    const Rect pixels = CanvasBoxToClient(box, canvas->Width(), canvas->Height());
    return canvas->ClipWithin(RECT{pixels.left, pixels.top, pixels.right, pixels.bottom});
}

FontHandle CreateUiFont(int height, int weight) {
    HFONT font =
        CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Segoe UI");
    return win32::Opaque<FontHandle>(font);
}

void FillRoundRect(DeviceContext dc, int x, int y, int width, int height, int diameter, uint32_t colour) {
    HDC hdc = win32::Native(dc);
    const win32::OffscreenCanvas* canvas = win32::CanvasOf(hdc);
    if (!Visible(canvas, x, y, width, height)) {
        return;
    }
    UseBrush(hdc, canvas, colour);
    RoundRect(hdc, x, y, x + width, y + height, diameter, diameter);
}

void FillRectangle(DeviceContext dc, int x, int y, int width, int height, uint32_t colour) {
    HDC hdc = win32::Native(dc);
    const win32::OffscreenCanvas* canvas = win32::CanvasOf(hdc);
    if (!Visible(canvas, x, y, width, height)) {
        return;
    }
    UseBrush(hdc, canvas, colour);
    // What FillRect does with the brush selected, without selecting it twice.
    PatBlt(hdc, x, y, width, height, PATCOPY);
}

namespace {

// The segments of the row whose left edges lie in [left, right), in colour:
// one copy from the colour's strip, or each segment when there is no strip.
void FillRowPart(HDC hdc, const win32::OffscreenCanvas* canvas, const SegmentRow& row, int first, int end,
                 uint32_t colour) {
    if (first >= end) {
        return;
    }
    const int left = row.x + row.pitch * first;
    const int right = row.x + row.pitch * (end - 1) + row.width;
    if (!Visible(canvas, left, row.y, right - left, row.height)) {
        return;
    }
    HDC strip = canvas ? canvas->StripOf(row, colour) : nullptr;
    if (strip) {
        BitBlt(hdc, left, row.y, right - left, row.height, strip, left, row.y, SRCCOPY);
        return;
    }
    for (int i = first; i < end; ++i) {
        FillRoundRect(win32::Opaque<DeviceContext>(hdc), row.x + row.pitch * i, row.y, row.width, row.height,
                      row.diameter, colour);
    }
}

} // namespace

void FillSegmentRow(DeviceContext dc, const SegmentRow& row, int lit, uint32_t litColour,
                    uint32_t unlitColour) {
    HDC hdc = win32::Native(dc);
    const win32::OffscreenCanvas* canvas = win32::CanvasOf(hdc);
    const int split = lit < 0 ? 0 : lit > row.count ? row.count : lit;
    FillRowPart(hdc, canvas, row, 0, split, litColour);
    FillRowPart(hdc, canvas, row, split, row.count, unlitColour);
}

void DrawTextInRect(DeviceContext dc, FontHandle font, uint32_t colour, int x, int y, int width, int height,
                    const wchar_t* text, uint32_t flags) {
    HDC hdc = win32::Native(dc);
    const win32::OffscreenCanvas* canvas = win32::CanvasOf(hdc);
    RECT rect{x, y, x + width, y + height};
    // Without DT_NOCLIP, DrawTextW draws nothing outside its rectangle.
    if ((flags & DT_NOCLIP) == 0 && !Visible(canvas, x, y, width, height)) {
        return;
    }
    if (canvas) {
        canvas->UseFont(win32::Native(font));
        canvas->UseTextColour(colour);
        DrawTextW(hdc, text, -1, &rect, flags);
        return;
    }
    win32::ScopedSelect selected(hdc, win32::Native(font));
    SetTextColor(hdc, colour);
    DrawTextW(hdc, text, -1, &rect, flags);
}

} // namespace os
