// Where the frame puts what the pages share (the header's chip and badges, Rescan,
// the tabs, the titles, the dividers, the pager) and the busy and locked screens'
// lines and buttons, in canvas units. The painter, its tests and the
// journeys' clicks (through the probe) all read these. Includes nothing of the
// program but the canvas box.
#pragma once

#include "os/canvas.h"

namespace frame_layout {

using Box = os::CanvasBox;

// The whole canvas, the header band and what the band shows at its left: the
// logo's tile, its two light bars then its two blue bars, the name and the
// version badge.
constexpr Box kWholeCanvas{0, 0, os::kCanvasWidth + 1, os::kCanvasHeight + 1};
constexpr Box kHeaderBand{0, 0, os::kCanvasWidth + 1, 65};
constexpr Box kLogoTile{32, 15, 36, 36};
constexpr Box kLogoBars[] = {{40, 23, 19, 5}, {40, 23, 5, 14}, {42, 38, 18, 5}, {55, 30, 5, 13}};
constexpr Box kProductName{80, 10, 130, 44};
constexpr Box kVersionBadge{201, 20, 70, 25};

// The header, right of the logo: the recovery hint, or the session button or the
// capture badge, then the status chip and Rescan.
constexpr Box kRecoveryHint{277, 13, 278, 40};
constexpr Box kSessionButton{319, 16, 235, 36};
constexpr Box kCaptureBadge{314, 16, 245, 36};
constexpr Box kStatusChip{559, 15, 219, 36};
constexpr Box kRescanButton{788, 16, 100, 36};

// The band behind the tabs, or the step heading of the review and the report in
// its place.
constexpr Box kTabBand{0, 65, os::kCanvasWidth + 1, 49};
constexpr Box kStepHeading{32, 70, 780, 34};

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

// Below the header: the divider, then the page's title and subtitle.
constexpr Box kHeaderDivider{0, 114, os::kCanvasWidth + 1, 1};
constexpr Box kPageTitle{32, 118, 720, 43};
constexpr Box kPageSubtitle{32, 158, 856, 32};

// The pager below a page of several sub-pages.
constexpr Box kPreviousButton{598, 552, 92, 34};
constexpr Box kPageNumber{691, 552, 96, 34};
constexpr Box kNextButton{788, 552, 100, 34};

// Above the footer.
constexpr Box kFooterDivider{32, 598, 856, 1};

// The two centred lines of the busy and locked screens.
constexpr Box kScreenTitle{40, 240, 840, 60};
constexpr Box kScreenSubtitle{24, 308, 872, 36};

// The locked screen, below its two lines.
constexpr Box kTryAgainButton{272, 370, 160, 46};
constexpr Box kLockedRevertAllButton{455, 370, 204, 46};

} // namespace frame_layout
