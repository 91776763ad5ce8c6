// Drawing on the 920 x 666 canvas. Colours are GDI colour values (0x00BBGGRR);
// coordinates are canvas units.
#pragma once

#include "os/os_types.h"

namespace os {

// The canvas every frame is drawn on, in canvas units; at 96 DPI one unit is a pixel.
constexpr int kCanvasWidth = 920;
constexpr int kCanvasHeight = 666;

// Paint set-up: BeginPaint, an off-screen bitmap of the client size in a memory
// device context, the anisotropic 920 x 666 mapping, the null pen and transparent
// text. Returns the memory device context, or null when no paint could begin.
DeviceContext BeginCanvasPaint(WindowHandle window);

// Paint completion: text mapping mode, one copy of the bitmap to the window,
// everything released, EndPaint.
void EndCanvasPaint(WindowHandle window);

// CreateFontW with the face "Segoe UI": character height in canvas units, weight.
FontHandle CreateUiFont(int height, int weight);

// RoundRect with a solid brush of the colour and the null pen.
void FillRoundRect(DeviceContext dc, int x, int y, int width, int height, int diameter, uint32_t colour);

// FillRect with a solid brush of the colour: exactly the rectangle, where
// RoundRect with the null pen leaves the right and bottom device pixel unfilled.
void FillRectangle(DeviceContext dc, int x, int y, int width, int height, uint32_t colour);

// DrawTextW with the font, the text colour and exactly the given flags.
void DrawTextInRect(DeviceContext dc, FontHandle font, uint32_t colour, int x, int y, int width, int height,
                    const wchar_t* text, uint32_t flags);

} // namespace os
