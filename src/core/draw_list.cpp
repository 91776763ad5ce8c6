#include "core/draw_list.h"

#include <algorithm>
#include <cwchar>

void ClearDrawList(os::DrawList& list) {
    list.count = 0;
    list.textUsed = 0;
    list.columnsUsed = 0;
    list.overflowed = false;
}

void AppendDrawCommand(os::DrawList& list, const os::DrawCommand& command, const wchar_t* text) {
    const int32_t length = text ? static_cast<int32_t>(std::wcslen(text)) : 0;
    if (list.count >= os::kDrawCommandCapacity || (text && list.textUsed + length + 1 > os::kDrawTextUnits)) {
        list.overflowed = true;
        return;
    }
    os::DrawCommand& added = list.commands[list.count++];
    added = command;
    added.textStart = list.textUsed;
    added.textLength = length;
    if (text) {
        std::wmemcpy(list.text + list.textUsed, text, static_cast<size_t>(length) + 1);
        list.textUsed += length + 1;
    }
}

void AppendColumnsCommand(os::DrawList& list, const os::DrawCommand& command, const os::ColumnSpan* spans) {
    if (list.count >= os::kDrawCommandCapacity || command.count < 0 ||
        list.columnsUsed + command.count > os::kDrawColumnSpans) {
        list.overflowed = true;
        return;
    }
    os::DrawCommand& added = list.commands[list.count++];
    added = command;
    added.columnStart = list.columnsUsed;
    std::copy(spans, spans + command.count, list.columns + list.columnsUsed);
    list.columnsUsed += command.count;
}

const os::ColumnSpan* CommandColumns(const os::DrawList& list, const os::DrawCommand& command) {
    return list.columns + command.columnStart;
}

const wchar_t* CommandText(const os::DrawList& list, const os::DrawCommand& command) {
    return command.kind == os::DrawKind::Text ? list.text + command.textStart : L"";
}

bool SameDrawing(const os::DrawList& a, const os::DrawCommand& first, const os::DrawList& b,
                 const os::DrawCommand& second) {
    if (first.kind != second.kind || !(first.box == second.box) || first.colour != second.colour) {
        return false;
    }
    switch (first.kind) {
    case os::DrawKind::Fill:
        return first.diameter == second.diameter;
    case os::DrawKind::Segments:
        return first.diameter == second.diameter && first.unlitColour == second.unlitColour &&
               first.segmentWidth == second.segmentWidth && first.pitch == second.pitch &&
               first.count == second.count && first.lit == second.lit;
    case os::DrawKind::Columns:
        return first.count == second.count &&
               std::equal(CommandColumns(a, first), CommandColumns(a, first) + first.count,
                          CommandColumns(b, second), [](const os::ColumnSpan& x, const os::ColumnSpan& y) {
                              return x.top == y.top && x.bottom == y.bottom;
                          });
    case os::DrawKind::Text:
        return first.font == second.font && first.flags == second.flags &&
               first.textLength == second.textLength &&
               std::wmemcmp(a.text + first.textStart, b.text + second.textStart,
                            static_cast<size_t>(first.textLength)) == 0;
    }
    return false;
}

namespace {

os::CanvasBox Union(const os::CanvasBox& a, const os::CanvasBox& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.Right(), b.Right());
    const int bottom = std::max(a.Bottom(), b.Bottom());
    return os::CanvasBox{left, top, right - left, bottom - top};
}

struct BoxCollector {
    os::CanvasBox* boxes;
    size_t capacity;
    size_t count = 0;

    void Add(const os::CanvasBox& box) {
        if (box.width <= 0 || box.height <= 0 || capacity == 0) {
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            if (boxes[i] == box) {
                return; // a command and the one it replaces share their place
            }
        }
        if (count < capacity) {
            boxes[count++] = box;
        } else {
            boxes[capacity - 1] = Union(boxes[capacity - 1], box);
        }
    }
};

} // namespace

size_t DifferingBoxes(const os::DrawList& shown, const os::DrawList& next, os::CanvasBox* boxes,
                      size_t capacity) {
    BoxCollector collector{boxes, capacity};
    if (shown.count == next.count) {
        for (int i = 0; i < next.count; ++i) {
            if (!SameDrawing(shown, shown.commands[i], next, next.commands[i])) {
                collector.Add(shown.commands[i].box);
                collector.Add(next.commands[i].box);
            }
        }
        return collector.count;
    }
    int start = 0;
    while (start < shown.count && start < next.count &&
           SameDrawing(shown, shown.commands[start], next, next.commands[start])) {
        ++start;
    }
    int shownEnd = shown.count;
    int nextEnd = next.count;
    while (shownEnd > start && nextEnd > start &&
           SameDrawing(shown, shown.commands[shownEnd - 1], next, next.commands[nextEnd - 1])) {
        --shownEnd;
        --nextEnd;
    }
    for (int i = start; i < shownEnd; ++i) {
        collector.Add(shown.commands[i].box);
    }
    for (int i = start; i < nextEnd; ++i) {
        collector.Add(next.commands[i].box);
    }
    return collector.count;
}

void CopyDrawList(os::DrawList& to, const os::DrawList& from) {
    std::copy(from.commands, from.commands + from.count, to.commands);
    std::copy(from.text, from.text + from.textUsed, to.text);
    to.count = from.count;
    std::copy(from.columns, from.columns + from.columnsUsed, to.columns);
    to.textUsed = from.textUsed;
    to.columnsUsed = from.columnsUsed;
    to.overflowed = from.overflowed;
}
