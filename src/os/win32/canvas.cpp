#include "os/canvas.h"

#include <windows.h>

#include "os/win32/gdi_canvas.h"
#include "os/win32/handles.h"
#include "os/win32/scoped.h"

namespace os {

static_assert(kTextSingleLine == (DT_SINGLELINE | DT_VCENTER), "DT_SINGLELINE | DT_VCENTER");
static_assert(kTextCentred == (DT_SINGLELINE | DT_VCENTER | DT_CENTER),
              "DT_SINGLELINE | DT_VCENTER | DT_CENTER");
static_assert(kTextWrapped == DT_WORDBREAK, "DT_WORDBREAK");
static_assert(kTextRightAligned == (DT_SINGLELINE | DT_VCENTER | DT_RIGHT),
              "DT_SINGLELINE | DT_VCENTER | DT_RIGHT");
static_assert(kTextEndEllipsisNoPrefix == (DT_END_ELLIPSIS | DT_NOPREFIX), "DT_END_ELLIPSIS | DT_NOPREFIX");

namespace win32 {

namespace {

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

bool GdiCanvas::Make(HDC target, int width, int height, int areaWidth, int areaHeight) {
    const int dpi = GetDeviceCaps(target, LOGPIXELSY);
    if (ownsDc_ && width_ == width && height_ == height && dpi_ == dpi) {
        // Another area of the same client: a bitmap of its size in the same DC.
        HBITMAP bitmap = CreateAreaBitmap(target, areaWidth, areaHeight, &header_, &bits_);
        if (!bitmap) {
            Release();
            return false;
        }
        SelectObject(dc_, bitmap);
        DeleteObject(bitmap_);
        bitmap_ = bitmap;
        areaWidth_ = areaWidth;
        areaHeight_ = areaHeight;
        return true;
    }
    Release();
    dc_ = CreateCompatibleDC(target);
    ownsDc_ = dc_ != nullptr;
    bitmap_ = dc_ ? CreateAreaBitmap(target, areaWidth, areaHeight, &header_, &bits_) : nullptr;
    if (!bitmap_) {
        Release();
        return false;
    }
    previousBitmap_ = SelectObject(dc_, bitmap_);
    SetUpDrawing(width, height, dpi);
    areaWidth_ = areaWidth;
    areaHeight_ = areaHeight;
    return true;
}

bool GdiCanvas::DrawOn(HDC target, int width, int height) {
    Release();
    if (!target) {
        return false;
    }
    dc_ = target;
    SetUpDrawing(width, height, GetDeviceCaps(target, LOGPIXELSY));
    return true;
}

void GdiCanvas::SetUpDrawing(int width, int height, int dpi) {
    previousPen_ = SelectObject(dc_, GetStockObject(NULL_PEN));   // no shape is ever outlined
    previousBrush_ = SelectObject(dc_, GetStockObject(DC_BRUSH)); // every fill: one colour change at most
    SetBkMode(dc_, TRANSPARENT);
    // The 920 x 666 mapping onto the client stays from frame to frame: under Wine
    // every change of it selects the DC's font and pen again.
    SetMapMode(dc_, MM_ANISOTROPIC);
    SetWindowExtEx(dc_, kCanvasWidth, kCanvasHeight, nullptr);
    SetViewportExtEx(dc_, width, height, nullptr);
    width_ = width;
    height_ = height;
    dpi_ = dpi;
}

void GdiCanvas::Release() {
    for (HGDIOBJ previous : {previousFont_, previousPen_, previousBrush_, previousBitmap_}) {
        if (dc_ && previous) {
            SelectObject(dc_, previous);
        }
    }
    if (bitmap_) {
        DeleteObject(bitmap_);
    }
    if (dc_ && ownsDc_) {
        DeleteDC(dc_);
    }
    ownsDc_ = false;
    dc_ = nullptr;
    bitmap_ = nullptr;
    bits_ = nullptr;
    previousBitmap_ = nullptr;
    previousFont_ = previousPen_ = previousBrush_ = nullptr;
    width_ = height_ = dpi_ = areaWidth_ = areaHeight_ = 0;
    origin_ = POINT{0, 0};
}

bool GdiCanvas::Fits(int width, int height, int dpi, int areaWidth, int areaHeight) const {
    if (!bitmap_ || width_ != width || height_ != height || dpi_ != dpi || areaWidth_ < areaWidth ||
        areaHeight_ < areaHeight) {
        return false;
    }
    const bool sameSize = areaWidth_ == areaWidth && areaHeight_ == areaHeight;
    return sameSize || static_cast<long long>(areaWidth_) * areaHeight_ <= kKeptBitmapPixels;
}

namespace {

// A region's data as GetRegionData writes it, for up to count rectangles.
template <int count> struct RegionRects {
    RGNDATAHEADER header;
    RECT rects[count];
};

// The clip's rectangles, so a command wholly outside them costs no GDI call;
// past kRects the clip's bounding box stands for them. Unknown: nowhere clipped.
struct ClipRects {
    static constexpr int kRects = 32;
    RECT rects[kRects] = {};
    int count = -1;

    explicit ClipRects(HRGN clip) {
        if (!clip) {
            return;
        }
        RegionRects<kRects> data{};
        if (GetRegionData(clip, sizeof data, reinterpret_cast<RGNDATA*>(&data)) != 0 &&
            data.header.nCount <= static_cast<DWORD>(kRects)) {
            count = static_cast<int>(data.header.nCount);
            for (int i = 0; i < count; ++i) {
                rects[i] = data.rects[i];
            }
        } else if (GetRgnBox(clip, &rects[0]) != ERROR) {
            count = 1;
        }
    }

    // Whether a rectangle of bitmap pixels meets the clip.
    bool Meets(const RECT& shape) const {
        if (count < 0) {
            return true;
        }
        for (int i = 0; i < count; ++i) {
            const RECT& clip = rects[i];
            if (shape.left < clip.right && clip.left < shape.right && shape.top < clip.bottom &&
                clip.top < shape.bottom) {
                return true;
            }
        }
        return false;
    }
};

// The DC's font, text colour and brush colour during one replay, set only when
// a command needs another.
struct Selection {
    HDC dc;
    HFONT font = nullptr;
    COLORREF text = CLR_INVALID;
    COLORREF brush = CLR_INVALID;

    void Brush(COLORREF colour) {
        if (colour != brush) {
            SetDCBrushColor(dc, colour);
            brush = colour;
        }
    }
    // Returns the font selected before, the first time.
    HGDIOBJ Font(HFONT wanted) {
        HGDIOBJ before = nullptr;
        if (wanted != font) {
            before = SelectObject(dc, wanted);
            font = wanted;
        }
        return before;
    }
    void TextColour(COLORREF colour) {
        if (colour != text) {
            SetTextColor(dc, colour);
            text = colour;
        }
    }
};

} // namespace

void GdiCanvas::SetOrigin(POINT origin) {
    if (origin.x != origin_.x || origin.y != origin_.y) {
        SetViewportOrgEx(dc_, -origin.x, -origin.y, nullptr);
        origin_ = origin;
    }
}

void GdiCanvas::Replay(const DrawList& list, const HFONT* fonts, HRGN clip, POINT origin) {
    SelectClipRgn(dc_, clip);
    SetOrigin(origin);
    const ClipRects clipRects(clip);
    const auto reaches = [&](const CanvasBox& box) {
        const Rect pixels = CanvasBoxToClient(box, width_, height_);
        return clipRects.Meets(RECT{pixels.left - origin_.x, pixels.top - origin_.y, pixels.right - origin_.x,
                                    pixels.bottom - origin_.y});
    };
    Selection selection{dc_};
    for (int i = 0; i < list.count; ++i) {
        const DrawCommand& command = list.commands[i];
        const CanvasBox& box = command.box;
        if (!reaches(box)) {
            continue;
        }
        switch (command.kind) {
        case DrawKind::Fill:
            selection.Brush(command.colour);
            if (command.diameter == 0) {
                // Exactly the box, where RoundRect with the null pen leaves the right
                // and bottom device pixel unfilled (what FillRect does).
                PatBlt(dc_, box.x, box.y, box.width, box.height, PATCOPY);
            } else {
                RoundRect(dc_, box.x, box.y, box.Right(), box.Bottom(), command.diameter, command.diameter);
            }
            break;
        case DrawKind::Segments:
            for (int segment = 0; segment < command.count; ++segment) {
                const CanvasBox one{box.x + command.pitch * segment, box.y, command.segmentWidth, box.height};
                if (reaches(one)) {
                    selection.Brush(segment < command.lit ? command.colour : command.unlitColour);
                    RoundRect(dc_, one.x, one.y, one.Right(), one.Bottom(), command.diameter,
                              command.diameter);
                }
            }
            break;
        case DrawKind::Columns: {
            selection.Brush(command.colour);
            const ColumnSpan* spans = list.columns + command.columnStart;
            for (int column = 0; column < command.count; ++column) {
                if (spans[column].top < spans[column].bottom) {
                    PatBlt(dc_, box.x + column, spans[column].top, 1,
                           spans[column].bottom - spans[column].top, PATCOPY);
                }
            }
            break;
        }
        case DrawKind::Text: {
            HGDIOBJ before = selection.Font(fonts[command.font]);
            if (!previousFont_) {
                previousFont_ = before;
            }
            selection.TextColour(command.colour);
            RECT rect{box.x, box.y, box.Right(), box.Bottom()};
            DrawTextW(dc_, list.text + command.textStart, command.textLength, &rect, command.flags);
            break;
        }
        }
    }
}

// From the bitmap's pixels, so the memory DC's mapping stays as it is. A
// top-down DIB's source rows count from its last row up.
void GdiCanvas::CopyTo(HDC target, const RECT& area) const {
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
win32::GdiCanvas windowCanvas;
// Until a paint has shown something there is nothing on the window to flicker:
// that paint draws straight on it, and a whole client's fresh bitmap (its pages
// first touched, then copied) is left to the paints that follow.
bool windowShowsAFrame = false;
bool lastPaintOnWindow = false;

} // namespace

bool win32::LastPaintDrewOnWindow() {
    return lastPaintOnWindow;
}

bool PaintDrawList(WindowHandle window, const DrawList& list, const FontHandle* fonts) {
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
    lastPaintOnWindow = drawOnWindow;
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
        return false;
    }
    if (updateKnown) {
        // From the screen's pixels to the bitmap's (the client's when drawn on the window).
        OffsetRgn(updateRegion, -clientOrigin.x - area.left, -clientOrigin.y - area.top);
    }
    HFONT nativeFonts[5];
    for (int i = 0; i < 5; ++i) {
        nativeFonts[i] = win32::Native(fonts[i]);
    }
    windowCanvas.Replay(list, nativeFonts, updateKnown ? updateRegion : nullptr, POINT{area.left, area.top});
    windowCanvas.CopyTo(paintStruct.hdc, paintStruct.rcPaint);
    if (windowCanvas.DrawsOnTarget()) {
        windowCanvas.Release(); // the window DC goes back with EndPaint
    }
    EndPaint(hwnd, &paintStruct);
    windowShowsAFrame = true;
    return true;
}

void ReleaseCanvas() {
    windowCanvas.Release();
    windowShowsAFrame = false;
}

FontHandle CreateUiFont(int height, int weight) {
    HFONT font =
        CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Segoe UI");
    return win32::Opaque<FontHandle>(font);
}

} // namespace os
