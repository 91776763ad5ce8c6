// The recording canvas: the frame a paint is given is kept for the tests, with
// the commands the paint replayed into its update region.
#include "os/canvas.h"

#include <cstdint>

#include "os/sim/machine.h"

namespace sim {

void AddCanvasOps(std::vector<CanvasOp>& ops, const os::DrawList& list, const os::DrawCommand& command) {
    const os::CanvasBox& box = command.box;
    switch (command.kind) {
    case os::DrawKind::Fill:
        ops.push_back(CanvasOp{CanvasOp::Fill,
                               box.x,
                               box.y,
                               box.width,
                               box.height,
                               command.diameter,
                               command.colour,
                               -1,
                               0,
                               {}});
        break;
    case os::DrawKind::Segments:
        for (int i = 0; i < command.count; ++i) {
            ops.push_back(CanvasOp{CanvasOp::Fill,
                                   box.x + command.pitch * i,
                                   box.y,
                                   command.segmentWidth,
                                   box.height,
                                   command.diameter,
                                   i < command.lit ? command.colour : command.unlitColour,
                                   -1,
                                   0,
                                   {}});
        }
        break;
    case os::DrawKind::Columns:
        for (int i = 0; i < command.count; ++i) {
            const os::ColumnSpan& span = list.columns[command.columnStart + i];
            if (span.top < span.bottom) {
                ops.push_back(CanvasOp{CanvasOp::Fill,
                                       box.x + i,
                                       span.top,
                                       1,
                                       span.bottom - span.top,
                                       0,
                                       command.colour,
                                       -1,
                                       0,
                                       {}});
            }
        }
        break;
    case os::DrawKind::Text:
        ops.push_back(
            CanvasOp{CanvasOp::Text, box.x, box.y, box.width, box.height, 0, command.colour, command.font,
                     command.flags,
                     std::wstring(list.text + command.textStart, static_cast<size_t>(command.textLength))});
        break;
    }
}

std::vector<CanvasOp> CanvasOpsOf(const os::DrawList& list) {
    std::vector<CanvasOp> ops;
    for (int i = 0; i < list.count; ++i) {
        AddCanvasOps(ops, list, list.commands[i]);
    }
    return ops;
}

} // namespace sim

namespace os {

namespace {

bool MeetsClip(const sim::PaintClip& clip, const CanvasBox& box) {
    if (clip.whole) {
        return true;
    }
    for (const CanvasBox& invalid : clip.boxes) {
        if (invalid.Overlaps(box)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool PaintDrawList(WindowHandle, const DrawList& list, const FontHandle*) {
    if (sim::EnterCall(sim::Call::BeginPaint) != 0) {
        return false;
    }
    sim::Machine& m = sim::machine();
    ++m.canvas.paints;
    m.canvas.framesCut += list.overflowed ? 1 : 0;
    m.canvas.canvasKept = true;
    // A paint nothing invalidated is one Windows asked for: the whole window.
    const bool whole = m.window.wholeInvalid || m.window.invalidBoxes.empty();
    m.canvas.lastPaintClip = sim::PaintClip{whole, whole ? std::vector<CanvasBox>{} : m.window.invalidBoxes};
    m.window.wholeInvalid = false;
    m.window.invalidBoxes.clear();
    m.canvas.canvasOps.clear();
    m.canvas.repaintedOps.clear();
    for (int i = 0; i < list.count; ++i) {
        sim::AddCanvasOps(m.canvas.canvasOps, list, list.commands[i]);
        if (MeetsClip(m.canvas.lastPaintClip, list.commands[i].box)) {
            sim::AddCanvasOps(m.canvas.repaintedOps, list, list.commands[i]);
        }
    }
    return true;
}

void ReleaseCanvas() {
    sim::machine().canvas.canvasKept = false;
}

FontHandle CreateUiFont(int height, int weight) {
    sim::Machine& m = sim::machine();
    sim::EnterCall(sim::Call::CreateFontW);
    m.canvas.fonts.push_back(sim::FontRecord{height, weight});
    return reinterpret_cast<FontHandle>(static_cast<uintptr_t>(m.canvas.fonts.size()));
}

} // namespace os
