#include "os/canvas.h"

#include <windows.h>

#include "os/win32/gdi_canvas.h"
#include "os/win32/handles.h"
#include "os/win32/scoped.h"

namespace os {

namespace win32 {

bool OffscreenCanvas::Make(HDC target, int width, int height) {
    Release();
    memory_ = CreateCompatibleDC(target);
    bitmap_ = memory_ ? CreateCompatibleBitmap(target, width, height) : nullptr;
    if (!bitmap_) {
        Release();
        return false;
    }
    previousBitmap_ = SelectObject(memory_, bitmap_);
    SelectObject(memory_, GetStockObject(NULL_PEN)); // no shape is ever outlined
    SetBkMode(memory_, TRANSPARENT);
    width_ = width;
    height_ = height;
    dpi_ = GetDeviceCaps(target, LOGPIXELSY);
    return true;
}

void OffscreenCanvas::Release() {
    if (memory_ && previousBitmap_) {
        SelectObject(memory_, previousBitmap_);
    }
    if (bitmap_) {
        DeleteObject(bitmap_);
    }
    if (memory_) {
        DeleteDC(memory_);
    }
    memory_ = nullptr;
    bitmap_ = nullptr;
    previousBitmap_ = nullptr;
    width_ = height_ = dpi_ = 0;
}

bool OffscreenCanvas::Fits(int width, int height, int dpi) const {
    return memory_ && width_ == width && height_ == height && dpi_ == dpi;
}

void OffscreenCanvas::BeginFrame(HRGN clip) const {
    SelectClipRgn(memory_, clip);
    SetMapMode(memory_, MM_ANISOTROPIC);
    SetWindowExtEx(memory_, kCanvasWidth, kCanvasHeight, nullptr);
    SetViewportExtEx(memory_, width_, height_, nullptr);
}

void OffscreenCanvas::CopyTo(HDC target, const RECT& area) const {
    SetMapMode(memory_, MM_TEXT);
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, memory_, area.left,
           area.top, SRCCOPY);
}

} // namespace win32

namespace {

// One paint at a time, on the interface thread; the bitmap lives from paint to paint.
PAINTSTRUCT paintStruct;
win32::OffscreenCanvas windowCanvas;

bool VisibleOnCanvas(HDC hdc, const RECT& rect) {
    return RectVisible(hdc, &rect) != FALSE;
}

} // namespace

DeviceContext BeginCanvasPaint(WindowHandle window) {
    HWND hwnd = win32::Native(window);
    // Read before BeginPaint validates it; client coordinates, the bitmap's pixels.
    win32::ScopedGdiObject update(CreateRectRgn(0, 0, 0, 0));
    HRGN updateRegion = static_cast<HRGN>(update.Get());
    const bool updateKnown = updateRegion && GetUpdateRgn(hwnd, updateRegion, FALSE) != ERROR;
    HDC target = BeginPaint(hwnd, &paintStruct);
    RECT client{};
    GetClientRect(hwnd, &client);
    bool fresh = false;
    if (target && !windowCanvas.Fits(client.right, client.bottom, GetDeviceCaps(target, LOGPIXELSY))) {
        fresh = windowCanvas.Make(target, client.right, client.bottom);
        if (!fresh) {
            target = nullptr;
        }
    }
    if (!target) {
        EndPaint(hwnd, &paintStruct);
        return nullptr;
    }
    // A new bitmap holds nothing yet, so it is drawn whole.
    windowCanvas.BeginFrame(fresh || !updateKnown ? nullptr : updateRegion);
    return win32::Opaque<DeviceContext>(windowCanvas.Memory());
}

void EndCanvasPaint(WindowHandle window) {
    windowCanvas.CopyTo(paintStruct.hdc, paintStruct.rcPaint);
    EndPaint(win32::Native(window), &paintStruct);
}

void ReleaseCanvas() {
    windowCanvas.Release();
}

FontHandle CreateUiFont(int height, int weight) {
    HFONT font =
        CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Segoe UI");
    return win32::Opaque<FontHandle>(font);
}

void FillRoundRect(DeviceContext dc, int x, int y, int width, int height, int diameter, uint32_t colour) {
    HDC hdc = win32::Native(dc);
    if (!VisibleOnCanvas(hdc, RECT{x, y, x + width, y + height})) {
        return;
    }
    win32::ScopedGdiObject brush(CreateSolidBrush(colour));
    win32::ScopedSelect selected(hdc, brush.Get());
    RoundRect(hdc, x, y, x + width, y + height, diameter, diameter);
}

void FillRectangle(DeviceContext dc, int x, int y, int width, int height, uint32_t colour) {
    HDC hdc = win32::Native(dc);
    const RECT rect{x, y, x + width, y + height};
    if (!VisibleOnCanvas(hdc, rect)) {
        return;
    }
    win32::ScopedGdiObject brush(CreateSolidBrush(colour));
    FillRect(hdc, &rect, static_cast<HBRUSH>(brush.Get()));
}

void DrawTextInRect(DeviceContext dc, FontHandle font, uint32_t colour, int x, int y, int width, int height,
                    const wchar_t* text, uint32_t flags) {
    HDC hdc = win32::Native(dc);
    RECT rect{x, y, x + width, y + height};
    // Without DT_NOCLIP, DrawTextW draws nothing outside its rectangle.
    if ((flags & DT_NOCLIP) == 0 && !VisibleOnCanvas(hdc, rect)) {
        return;
    }
    win32::ScopedSelect selected(hdc, win32::Native(font));
    SetTextColor(hdc, colour);
    DrawTextW(hdc, text, -1, &rect, flags);
}

} // namespace os
