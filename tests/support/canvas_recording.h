// Reading what the recording canvas kept of the last paint.
#pragma once

#include <string>
#include <vector>

#include "core/app_state.h"
#include "os/sim/machine.h"

namespace canvas_recording {

inline const std::vector<sim::CanvasOp>& Ops() {
    return sim::machine().canvasOps;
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
    for (int i = 0; i < appState.hitAreaCount; ++i) {
        ids.push_back(appState.hitAreas[i].id);
    }
    return ids;
}

} // namespace canvas_recording
