// Where the chart sub-page of the Benchmark page draws, in canvas units. The
// painter and the tests read them here.
#pragma once

#include "os/canvas.h"

namespace frame_chart_layout {

using Box = os::CanvasBox;

// Each plot is one column per canvas unit of its width.
constexpr Box kTimeTitle{40, 192, 424, 22};
constexpr Box kTimePlot{84, 220, 380, 196};
constexpr Box kPercentileTitle{498, 192, 384, 22};
constexpr Box kPercentilePlot{526, 220, 356, 196};
// The panel behind a plot reaches this far beyond it.
constexpr int kPanelMargin = 6;
// An axis value's label: right-aligned left of the plot, or centred under it.
constexpr int kValueLabelWidth = 40;
constexpr int kValueLabelHeight = 16;
constexpr int kTickLabelTop = 422;
constexpr int kTickLabelWidth = 56;

// The key: a short sample of each line beside its name.
constexpr Box kBeforeKeySample{84, 449, 28, 4};
constexpr Box kBeforeKeyText{118, 441, 170, 20};
constexpr Box kAfterKeySample{300, 449, 28, 4};
constexpr Box kAfterKeyText{334, 441, 170, 20};

// One summary line a side, read by the screen reader as it stands.
constexpr Box kBeforeSummary{36, 466, 846, 26};
constexpr Box kAfterSummary{36, 494, 846, 26};

// What to do when there is nothing to chart.
constexpr Box kNothingToChart{36, 300, 846, 30};

} // namespace frame_chart_layout
