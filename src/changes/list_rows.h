// The rows a list page stacks, one below the other: the geometry the change
// lists and the recovery lists share. Includes nothing of the program but the
// canvas box, so the layouts, their tests and the journeys' probe can read it.
#pragma once

#include "os/canvas.h"

namespace list_rows {

constexpr int kRowsPerPage = 4;

// The pages a list of count rows takes; an empty list still shows one page.
constexpr int PageCount(int count) {
    return count <= 0 ? 1 : (count + kRowsPerPage - 1) / kRowsPerPage;
}

// Row panels across the content width, position 0 to kRowsPerPage - 1 of the page.
struct RowStack {
    int top;    // the first panel's top
    int pitch;  // a row's offset below the one above it
    int height; // a panel's height

    constexpr int Top(int position) const { return top + pitch * position; }
    constexpr os::CanvasBox Panel(int position) const {
        return os::CanvasBox{32, Top(position), 856, height};
    }
    // A box of the row at position, placed from the top of its panel.
    constexpr os::CanvasBox Part(int position, int x, int below, int width, int partHeight) const {
        return os::CanvasBox{x, Top(position) + below, width, partHeight};
    }
};

} // namespace list_rows
