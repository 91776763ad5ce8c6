// Where the Gaming Mode page puts its panels and controls, in canvas units. The
// painter, the page tests and the journeys all read
// them here. Includes nothing of the program but the canvas box.
#pragma once

#include "os/canvas.h"

namespace gaming_layout {

using Box = os::CanvasBox;

// Browser list face: one row per BrowserKind.
constexpr int kBrowserRowPitch = 68; // a row's offset below the one above it
constexpr Box BrowserRow(int kind) {
    return Box{32, 201 + kBrowserRowPitch * kind, 856, 60};
}
// The parts of the row: the browser's name, its processes and memory, and
// "Select", "Selected" or "Unavailable" at the right.
constexpr Box BrowserName(int kind) {
    return Box{52, 213 + kBrowserRowPitch * kind, 168, 36};
}
constexpr Box BrowserDetail(int kind) {
    return Box{230, 213 + kBrowserRowPitch * kind, 464, 36};
}
constexpr Box BrowserState(int kind) {
    return Box{706, 211 + kBrowserRowPitch * kind, 160, 40};
}
constexpr int kDurationCount = 3;
constexpr int kDurationMinutes[kDurationCount] = {30, 60, 120};
constexpr Box DurationButton(int index) {
    return Box{150 + 115 * index, 480, 106, 40};
}
constexpr Box kRunForLabel{32, 480, 120, 40};
constexpr Box kRefreshButton{678, 480, 210, 40};
constexpr Box kListStatus{32, 538, 850, 42};
constexpr Box kListNote{32, 608, 620, 46};
constexpr Box kReviewSessionButton{655, 608, 233, 46};

// Session panel face.
constexpr Box kSessionPanel{32, 206, 856, 150};
constexpr Box kHeadline{55, 225, 790, 44};
constexpr Box kPanelBody{55, 280, 792, 55};
constexpr Box kLinkButton{32, 388, 202, 44};
constexpr Box kLinkNote{32, 454, 850, 28};
constexpr Box kRecoveryNote{32, 488, 850, 28};
constexpr Box kMainButton{634, 608, 254, 46};

} // namespace gaming_layout
