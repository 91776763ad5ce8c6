// Reading the frame as the painters built it (appState.frame).
#pragma once

#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/draw_list.h"
#include "os/sim/machine.h"

namespace canvas_recording {

// Kept while the frame stays the same, so what FindText and TextAt return stays valid.
inline const std::vector<sim::CanvasOp>& Ops() {
    static std::vector<sim::CanvasOp> ops;
    std::vector<sim::CanvasOp> now = sim::CanvasOpsOf(appState.frame.drawing);
    if (now != ops) {
        ops = std::move(now);
    }
    return ops;
}

// The first text operation with exactly this text, or null.
inline const sim::CanvasOp* FindText(const std::wstring& text) {
    for (const sim::CanvasOp& op : Ops()) {
        if (op.kind == sim::CanvasOp::Text && op.text == text) {
            return &op;
        }
    }
    return nullptr;
}

// The first text drawn with its top-left corner at (x, y), or null.
inline const sim::CanvasOp* TextAt(int x, int y) {
    for (const sim::CanvasOp& op : Ops()) {
        if (op.kind == sim::CanvasOp::Text && op.x == x && op.y == y) {
            return &op;
        }
    }
    return nullptr;
}

// What TextAt finds, or kNothingDrawn.
const std::wstring kNothingDrawn = L"(nothing)";
inline std::wstring TextOrNothing(int x, int y) {
    const sim::CanvasOp* op = TextAt(x, y);
    return op ? op->text : kNothingDrawn;
}

// Every fill of exactly this rectangle, in paint order.
inline std::vector<sim::CanvasOp> FillsAt(int x, int y, int width, int height) {
    std::vector<sim::CanvasOp> fills;
    for (const sim::CanvasOp& op : Ops()) {
        if (op.kind == sim::CanvasOp::Fill && op.x == x && op.y == y && op.width == width &&
            op.height == height) {
            fills.push_back(op);
        }
    }
    return fills;
}

inline std::vector<sim::CanvasOp> FillsAt(const os::CanvasBox& box) {
    return FillsAt(box.x, box.y, box.width, box.height);
}

// The place a text operation was drawn into.
inline std::vector<int> PlaceOf(const sim::CanvasOp& op) {
    return {op.x, op.y, op.width, op.height};
}
inline std::vector<int> PlaceOf(const os::CanvasBox& box) {
    return {box.x, box.y, box.width, box.height};
}

inline std::vector<std::wstring> Texts() {
    std::vector<std::wstring> texts;
    for (const sim::CanvasOp& op : Ops()) {
        if (op.kind == sim::CanvasOp::Text) {
            texts.push_back(op.text);
        }
    }
    return texts;
}

inline int CountFillsOfColour(uint32_t colour) {
    int count = 0;
    for (const sim::CanvasOp& op : Ops()) {
        count += op.kind == sim::CanvasOp::Fill && op.colour == colour;
    }
    return count;
}

// The ids of the areas the last paint registered, in registration order.
inline std::vector<int> AreaIds() {
    std::vector<int> ids;
    for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
        ids.push_back(appState.frame.hitAreas[i].id);
    }
    return ids;
}

} // namespace canvas_recording
