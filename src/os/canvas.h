// Drawing on the 920 x 666 canvas. A frame is a list of drawing commands in
// canvas units; the port replays a list into the window's update region.
// Colours are GDI colour values (0x00BBGGRR).
#pragma once

#include <cstdint>

#include "os/os_types.h"

namespace os {

// The canvas every frame is drawn on, in canvas units; at 96 DPI one unit is a pixel.
constexpr int kCanvasWidth = 920;
constexpr int kCanvasHeight = 666;

struct CanvasPoint {
    int x, y;
};

// A rectangle on the canvas, in canvas units: what painters, hit tests, the
// accessible elements, invalidation and the tests name their places with.
struct CanvasBox {
    int x, y, width, height;
    constexpr int CentreX() const { return x + width / 2; }
    constexpr int CentreY() const { return y + height / 2; }
    constexpr int Right() const { return x + width; }   // exclusive
    constexpr int Bottom() const { return y + height; } // exclusive
    constexpr bool Contains(CanvasPoint point) const {
        return point.x >= x && point.x < Right() && point.y >= y && point.y < Bottom();
    }
    constexpr bool Overlaps(const CanvasBox& other) const {
        return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
    }
    constexpr bool operator==(const CanvasBox& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// The client pixels a canvas box covers with the paint's mapping onto a client of
// clientWidth x clientHeight, rounded outward, so everything drawn inside the box
// lands inside the result at any DPI.
constexpr Rect CanvasBoxToClient(const CanvasBox& box, int clientWidth, int clientHeight) {
    return Rect{box.x * clientWidth / kCanvasWidth, box.y * clientHeight / kCanvasHeight,
                (box.Right() * clientWidth + kCanvasWidth - 1) / kCanvasWidth,
                (box.Bottom() * clientHeight + kCanvasHeight - 1) / kCanvasHeight};
}

namespace detail {
constexpr int FloorDiv(int64_t number, int64_t divisor) {
    const int64_t quotient = number / divisor;
    return static_cast<int>(quotient * divisor > number ? quotient - 1 : quotient);
}
} // namespace detail

// The canvas unit a client pixel lies in: the inverse of the paint's mapping
// (unit u covers the pixels from u * clientWidth / 920 on). The mouse and the
// screen reader both ask through this, so a point is inside a control for both
// or for neither.
constexpr CanvasPoint ClientToCanvas(int pixelX, int pixelY, int clientWidth, int clientHeight) {
    if (clientWidth <= 0 || clientHeight <= 0) {
        return CanvasPoint{-1, -1};
    }
    return CanvasPoint{detail::FloorDiv(int64_t{pixelX} * kCanvasWidth, clientWidth),
                       detail::FloorDiv(int64_t{pixelY} * kCanvasHeight, clientHeight)};
}

// DrawTextW flags the callers pass.
constexpr uint32_t kTextSingleLine = 36;   // DT_SINGLELINE | DT_VCENTER
constexpr uint32_t kTextCentred = 37;      // kTextSingleLine | DT_CENTER
constexpr uint32_t kTextWrapped = 16;      // DT_WORDBREAK
constexpr uint32_t kTextRightAligned = 38; // kTextSingleLine | DT_RIGHT
// Added to every label: long text ends in an ellipsis, "&" is shown as it is.
constexpr uint32_t kTextEndEllipsisNoPrefix = 0x8000 | 0x0800; // DT_END_ELLIPSIS | DT_NOPREFIX

enum class DrawKind : uint8_t {
    Fill,     // a filled rounded rectangle; diameter 0 fills exactly the box
    Text,     // DrawTextW into the box
    Segments, // a row of equal rounded segments, the first lit of them lit
    Columns,  // a row of one-unit columns, each filled from its top to its bottom
};

// One column of a Columns command, in canvas units: filled from top to bottom
// (exclusive); a column with top >= bottom draws nothing (a gap in a dashed line).
struct ColumnSpan {
    int16_t top;
    int16_t bottom;
};

// One drawing command. Every pixel it changes lies inside box.
struct DrawCommand {
    DrawKind kind;
    CanvasBox box;        // Fill: the shape; Text: its rectangle; Segments, Columns: the whole row
    uint32_t colour;      // the fill, the text, the lit segments or the columns
    uint32_t unlitColour; // Segments
    int32_t diameter;     // Fill, Segments
    int32_t font;         // Text: the font's index
    uint32_t flags;       // Text: exactly as DrawTextW takes them
    int32_t segmentWidth; // Segments: one segment, at box.x + pitch * i
    int32_t pitch;
    int32_t count; // Segments; Columns: the columns, column i at box.x + i
    int32_t lit;
    int32_t textStart; // Text: its units in DrawList::text
    int32_t textLength;
    int32_t columnStart; // Columns: its spans in DrawList::columns
};

constexpr int kDrawCommandCapacity = 256; // the fullest frame draws under 90
constexpr int kDrawTextUnits = 6144;      // and under 1,500 units of text
constexpr int kDrawColumnSpans = 2048;    // the frame-time charts draw under 1,600 columns

// A whole frame in paint order. A command that does not fit is refused and
// marks the list overflowed (the tests fail such a frame).
struct DrawList {
    DrawCommand commands[kDrawCommandCapacity];
    int32_t count;
    wchar_t text[kDrawTextUnits]; // the texts one after another, each NUL-terminated
    int32_t textUsed;
    ColumnSpan columns[kDrawColumnSpans]; // the columns' spans one command after another
    int32_t columnsUsed;
    bool overflowed;
};

// WM_PAINT: BeginPaint, then the commands of list that meet the update region,
// drawn in order with the anisotropic 920 x 666 mapping, the null pen and
// transparent text, clipped to the region and shown in one copy, then EndPaint.
// fonts are the five fonts by index. False when no paint could begin.
bool PaintDrawList(WindowHandle window, const DrawList& list, const FontHandle* fonts);

// Releases what the paints keep (the window is going); a next window's first
// paint draws on that window again.
void ReleaseCanvas();

// CreateFontW with the face "Segoe UI": character height in canvas units, weight.
FontHandle CreateUiFont(int height, int weight);

} // namespace os
