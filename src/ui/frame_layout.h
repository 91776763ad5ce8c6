// Where the frame puts what the pages share (Rescan, the tabs, the pager) and the
// locked screen's buttons, in canvas units. The painter, its tests and the
// journeys' clicks (through the probe) all read these. Includes nothing of the
// program but the canvas box.
#pragma once

#include "os/canvas.h"

namespace frame_layout {

using Box = os::CanvasBox;

constexpr Box kRescanButton{788, 16, 100, 36};

// The tab at position 0 to 5, in tab order: its clickable area, its label and the
// pill behind the current or the hovered tab.
constexpr int kTabCount = 6;
constexpr int kTabPitch = 144; // a tab's offset right of the one before it
constexpr Box TabArea(int position) {
    return Box{32 + kTabPitch * position, 70, 136, 40};
}
constexpr Box TabLabel(int position) {
    return Box{32 + kTabPitch * position, 70, 136, 38};
}
constexpr Box TabPill(int position) {
    return Box{32 + kTabPitch * position, 71, 136, 36};
}

// The pager below a page of several sub-pages.
constexpr Box kPreviousButton{598, 552, 92, 34};
constexpr Box kPageNumber{691, 552, 96, 34};
constexpr Box kNextButton{788, 552, 100, 34};

// The locked screen, below its two lines.
constexpr Box kTryAgainButton{272, 370, 160, 46};
constexpr Box kLockedRevertAllButton{455, 370, 204, 46};

} // namespace frame_layout
