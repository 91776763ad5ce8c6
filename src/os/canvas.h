// Drawing on the 920 x 666 canvas. Colours are GDI colour values (0x00BBGGRR);
// coordinates are canvas units.
#pragma once

#include "os/os_types.h"

namespace os {

// The canvas every frame is drawn on, in canvas units; at 96 DPI one unit is a pixel.
constexpr int kCanvasWidth = 920;
constexpr int kCanvasHeight = 666;

// A rectangle on the canvas, in canvas units: what painters, the timer's partial
// repaints and the tests name their places with.
struct CanvasBox {
    int x, y, width, height;
    constexpr int CentreX() const { return x + width / 2; }
    constexpr int CentreY() const { return y + height / 2; }
};

// The client pixels a canvas box covers with the paint's mapping onto a client of
// clientWidth x clientHeight, rounded outward, so everything drawn inside the box
// lands inside the result at any DPI.
constexpr Rect CanvasBoxToClient(const CanvasBox& box, int clientWidth, int clientHeight) {
    return Rect{box.x * clientWidth / kCanvasWidth, box.y * clientHeight / kCanvasHeight,
                ((box.x + box.width) * clientWidth + kCanvasWidth - 1) / kCanvasWidth,
                ((box.y + box.height) * clientHeight + kCanvasHeight - 1) / kCanvasHeight};
}

// Paint set-up: BeginPaint, an off-screen bitmap of the paint's rectangle in its
// memory device context (kept from the last paint, made again when the rectangle's
// size, the client size or the DPI changed), drawing clipped to the paint's update
// region, the anisotropic 920 x 666 mapping, the null pen and transparent text. The
// whole frame is drawn; GDI does no work outside the update region, and BeginPaint
// clips the window to it, so the bitmap keeps nothing for later paints. A window's
// first paint, which nothing on screen can flicker under, draws on the window DC
// itself with the same set-up. Returns the device context to draw on, or null when
// no paint could begin.
DeviceContext BeginCanvasPaint(WindowHandle window);

// Paint completion: text mapping mode, one copy of the update rectangle to the
// window, EndPaint. The bitmap stays for a next paint of the same size.
void EndCanvasPaint(WindowHandle window);

// Releases the kept bitmap and its memory device context (the window is going); a
// next window's first paint draws on that window again.
void ReleaseCanvas();

// CreateFontW with the face "Segoe UI": character height in canvas units, weight.
FontHandle CreateUiFont(int height, int weight);

// Whether anything drawn inside box can change a pixel in this paint: false only
// when the paint's clip is known and the box lies wholly outside it, so a painter
// can leave out the work of an area the paint does not reach.
bool CanvasPaintReaches(DeviceContext dc, const CanvasBox& box);

// Whether the paint's clip is known and lies wholly inside box: whatever is drawn
// outside the box cannot change a pixel in this paint.
bool CanvasPaintWithin(DeviceContext dc, const CanvasBox& box);

// The primitives skip a shape that lies wholly outside the paint's clip, and set
// the DC's brush colour, font and text colour only when they change.

// RoundRect with the DC brush of the colour and the null pen.
void FillRoundRect(DeviceContext dc, int x, int y, int width, int height, int diameter, uint32_t colour);

// A PatBlt of the DC brush of the colour (what FillRect does): exactly the rectangle, where
// RoundRect with the null pen leaves the right and bottom device pixel unfilled.
void FillRectangle(DeviceContext dc, int x, int y, int width, int height, uint32_t colour);

// A row of count equal rounded segments lying on a plain background: segment i
// at (x + pitch * i, y), the first lit in litColour, the rest in unlitColour.
struct SegmentRow {
    int x, y, width, height; // the first segment
    int diameter;
    int pitch; // from one segment's left edge to the next, at least width
    int count;
    uint32_t background; // the colour the row's box shows before the row is drawn
};

// Pixel for pixel what count FillRoundRect calls draw. The GDI canvas draws each
// colour's row once into a strip it keeps and copies the lit and the unlit part.
void FillSegmentRow(DeviceContext dc, const SegmentRow& row, int lit, uint32_t litColour,
                    uint32_t unlitColour);

// DrawTextW with the font, the text colour and exactly the given flags.
void DrawTextInRect(DeviceContext dc, FontHandle font, uint32_t colour, int x, int y, int width, int height,
                    const wchar_t* text, uint32_t flags);

} // namespace os
