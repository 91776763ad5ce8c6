// Where the usage comparison draws what a running capture changes, in canvas
// units. The painter, the timer's partial repaint and the tests read them here.
#pragma once

#include "os/canvas.h"

namespace benchmark_layout {

using Box = os::CanvasBox;

constexpr Box kUsagePanel{32, 414, 856, 112};
// The countdown, then the samples taken, while a capture runs.
constexpr Box kUsageStatus{50, 424, 812, 35};

// Everything a running capture changes from one tick to the next.
constexpr Box kCaptureAreas[] = {kUsageStatus};

} // namespace benchmark_layout
