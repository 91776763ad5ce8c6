// Where the live usage sub-page draws its cards and panels, in canvas units. The
// painter and the tests read them here.
#pragma once

#include "os/canvas.h"

namespace overview_layout {

using Box = os::CanvasBox;

constexpr int kUsageCardCount = 3;
// Card 0 is the CPU, 1 the GPU 3D engine, 2 the RAM; the body and the border
// line showing below it.
constexpr Box UsageCard(int index) {
    return Box{32 + 290 * index, 201, 276, 88};
}

// A card's label, its value and its segment bar; the label ends where the value
// begins, so a repaint of the value leaves the label alone.
constexpr Box UsageLabel(int index) {
    return Box{UsageCard(index).x + 34, 207, 120, 39};
}
constexpr Box UsageValue(int index) {
    return Box{UsageCard(index).x + 154, 206, 112, 42};
}
constexpr int kUsageSegments = 20;
constexpr int kUsageSegmentPitch = 12;
constexpr int kUsageSegmentWidth = 9;
constexpr Box UsageBar(int index) {
    return Box{UsageCard(index).x + 18, 257, kUsageSegmentPitch * (kUsageSegments - 1) + kUsageSegmentWidth,
               13};
}

// The row of the three cards.
constexpr Box kUsageCardRow{32, 201, 290 * (kUsageCardCount - 1) + 276, 88};

// The hardware details panel and its rows, which reach two units above it.
constexpr Box kDetailsPanel{32, 296, 856, 140};

constexpr Box kSuggestionPanel{32, 447, 856, 88};
constexpr Box kSuggestionMessage{50, 486, 816, 45};

} // namespace overview_layout
