// The recording canvas: every operation of a paint is kept for the tests.
#include "os/canvas.h"

#include <cstdint>

#include "os/sim/machine.h"

namespace os {

namespace {
int memoryDcToken;
}

DeviceContext BeginCanvasPaint(WindowHandle) {
    if (sim::EnterCall(sim::Call::BeginPaint) != 0) {
        return nullptr;
    }
    sim::Machine& m = sim::machine();
    ++m.paints;
    m.paintOpen = true;
    m.canvasKept = true;
    // Every operation of the frame is kept, also those Windows would clip away.
    m.canvasOps.clear();
    m.lastPaintClip = sim::PaintClip{m.window.wholeInvalid, m.window.invalidBoxes};
    m.window.wholeInvalid = false;
    m.window.invalidBoxes.clear();
    return reinterpret_cast<DeviceContext>(&memoryDcToken);
}

void EndCanvasPaint(WindowHandle) {
    sim::machine().paintOpen = false;
}

void ReleaseCanvas() {
    sim::machine().canvasKept = false;
}

namespace {

bool Overlap(const CanvasBox& a, const CanvasBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const CanvasBox& inner, const CanvasBox& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

} // namespace

// Unless a test asks for the clip, the recording keeps every operation of a paint,
// so every area is reached and no paint lies within a part of the frame.
bool CanvasPaintReaches(DeviceContext, const CanvasBox& box) {
    const sim::Machine& m = sim::machine();
    if (!m.paintSeesClip || m.lastPaintClip.whole) {
        return true;
    }
    for (const CanvasBox& clip : m.lastPaintClip.boxes) {
        if (Overlap(clip, box)) {
            return true;
        }
    }
    return false;
}

bool CanvasPaintWithin(DeviceContext, const CanvasBox& box) {
    const sim::Machine& m = sim::machine();
    if (!m.paintSeesClip || m.lastPaintClip.whole || m.lastPaintClip.boxes.empty()) {
        return false;
    }
    for (const CanvasBox& clip : m.lastPaintClip.boxes) {
        if (!Inside(clip, box)) {
            return false;
        }
    }
    return true;
}

FontHandle CreateUiFont(int height, int weight) {
    sim::Machine& m = sim::machine();
    sim::EnterCall(sim::Call::CreateFontW);
    m.fonts.push_back(sim::FontRecord{height, weight});
    return reinterpret_cast<FontHandle>(static_cast<uintptr_t>(m.fonts.size()));
}

void FillRoundRect(DeviceContext, int x, int y, int width, int height, int diameter, uint32_t colour) {
    sim::machine().canvasOps.push_back(
        sim::CanvasOp{sim::CanvasOp::Fill, x, y, width, height, diameter, colour, -1, 0, {}});
}

// Kept as a fill of diameter 0: the recording keeps the shape, not the GDI call.
void FillRectangle(DeviceContext dc, int x, int y, int width, int height, uint32_t colour) {
    FillRoundRect(dc, x, y, width, height, 0, colour);
}

// Kept as its segments' fills, as count FillRoundRect calls would be.
void FillSegmentRow(DeviceContext dc, const SegmentRow& row, int lit, uint32_t litColour,
                    uint32_t unlitColour) {
    for (int i = 0; i < row.count; ++i) {
        FillRoundRect(dc, row.x + row.pitch * i, row.y, row.width, row.height, row.diameter,
                      i < lit ? litColour : unlitColour);
    }
}

void DrawTextInRect(DeviceContext, FontHandle font, uint32_t colour, int x, int y, int width, int height,
                    const wchar_t* text, uint32_t flags) {
    const int fontIndex = static_cast<int>(reinterpret_cast<uintptr_t>(font)) - 1;
    sim::machine().canvasOps.push_back(
        sim::CanvasOp{sim::CanvasOp::Text, x, y, width, height, 0, colour, fontIndex, flags, text});
}

} // namespace os
