// Drawing primitives on the 920 x 666 canvas. They append drawing commands to
// the frame being built (appState.frame.drawing) and collect its clickable areas
// in appState.frame.hitAreas; a paint replays the commands.
#pragma once

#include <cstdint>

#include "core/commands.h"
#include "core/mul_div.h"
#include "os/canvas.h"

using os::kCanvasHeight;
using os::kCanvasWidth;

using os::kTextCentred;
using os::kTextEndEllipsisNoPrefix;
using os::kTextRightAligned;
using os::kTextSingleLine;
using os::kTextWrapped;

// The client size the main window gives the canvas at a DPI: 920 x 666 pixels at 96.
inline int CanvasClientWidth(int dpi) {
    return MulDivRound(kCanvasWidth, dpi, 96);
}
inline int CanvasClientHeight(int dpi) {
    return MulDivRound(kCanvasHeight, dpi, 96);
}

// The fonts by index.
constexpr int kFontSmall = 0;  // 14, semibold: chips, badges, hints, row labels
constexpr int kFontBody = 1;   // 15, normal: body text, subtitles, values
constexpr int kFontButton = 2; // 16, semibold: buttons, tabs, headings
constexpr int kFontLarge = 3;  // 21, semibold: product name, large values
constexpr int kFontTitle = 4;  // 27, semibold: page and busy titles

// The five fonts, created once at start-up and kept for the life of the process.
void CreateFonts();

// A filled rounded rectangle without an outline. A diameter of 0 fills exactly
// the rectangle, so one-unit dividers show at every DPI; a rounded shape keeps
// the null-pen interior.
void FillRoundRect(int x, int y, int width, int height, int diameter, uint32_t colour);

// A row of count equal rounded segments of segment's size, segment i at
// segment.x + pitch * i, the first lit of them in litColour and the rest in
// unlitColour: what a FillRoundRect per segment draws, as one command.
struct SegmentRow {
    os::CanvasBox segment; // the first segment
    int diameter;
    int pitch; // from one segment's left edge to the next, at least its width
    int count;
};
void FillSegmentRow(const SegmentRow& row, int lit, uint32_t litColour, uint32_t unlitColour);

// A row of count one-unit columns from x on, column i filled from spans[i].top
// to spans[i].bottom (none where top >= bottom): a chart's line as one command,
// its box the columns' extent.
void FillColumns(int x, const os::ColumnSpan* spans, int count, uint32_t colour);

void DrawLabel(int x, int y, int width, int height, int fontIndex, uint32_t colour, const wchar_t* text,
               uint32_t flags);

// A label a screen reader reads as it stands: DrawLabel and a static text of the same box.
void DrawReadLabel(const os::CanvasBox& box, int fontIndex, uint32_t colour, const wchar_t* text,
                   uint32_t flags);

// A button in the disabled (id < 0), primary or normal look, hovered when id is
// hoverId; registers its area.
void DrawButton(int x, int y, int width, int height, const wchar_t* text, CommandId id, bool primary);

// Makes a rectangle clickable (a negative id or a full list is ignored).
void RegisterHitArea(int x, int y, int width, int height, CommandId id);

// The focus ring around every area whose id is focusId, drawn once the frame's
// areas are known (the frame settles the focus first).
void DrawFocusRings();

// The same at a place a layout names.
inline void FillRoundRect(const os::CanvasBox& box, int diameter, uint32_t colour) {
    FillRoundRect(box.x, box.y, box.width, box.height, diameter, colour);
}
inline void DrawLabel(const os::CanvasBox& box, int fontIndex, uint32_t colour, const wchar_t* text,
                      uint32_t flags) {
    DrawLabel(box.x, box.y, box.width, box.height, fontIndex, colour, text, flags);
}
inline void DrawButton(const os::CanvasBox& box, const wchar_t* text, CommandId id, bool primary) {
    DrawButton(box.x, box.y, box.width, box.height, text, id, primary);
}
inline void RegisterHitArea(const os::CanvasBox& box, CommandId id) {
    RegisterHitArea(box.x, box.y, box.width, box.height, id);
}

// A button that shows an on state (the primary look): read as ticked while on.
void DrawToggleButton(const os::CanvasBox& box, const wchar_t* text, CommandId id, bool on);

// One label-and-value row at the height y, read as one text: "label: value".
void DrawInfoRow(int y, const wchar_t* label, const wchar_t* value);
