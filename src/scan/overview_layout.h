// Where the live usage sub-page draws what follows the live figures, in canvas
// units. The painter, the timer's partial repaint and the tests read them here.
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

// The row of the three cards.
constexpr Box kUsageCardRow{32, 201, 290 * (kUsageCardCount - 1) + 276, 88};

// The hardware details panel and its rows, which reach two units above it.
constexpr Box kDetailsPanel{32, 296, 856, 140};

constexpr Box kSuggestionPanel{32, 447, 856, 88};
constexpr Box kSuggestionMessage{50, 486, 816, 45};

// Everything the live figures change: the three cards and the suggested step.
constexpr Box kLiveAreas[] = {UsageCard(0), UsageCard(1), UsageCard(2), kSuggestionMessage};
// What a tick repaints while the suggested step stays: the cards alone.
constexpr Box kLiveCards[] = {UsageCard(0), UsageCard(1), UsageCard(2)};

} // namespace overview_layout
