// Where the usage comparison draws its panel and the status of a running
// capture, in canvas units. The painter and the tests read them here.
#pragma once

#include "os/canvas.h"

namespace benchmark_layout {

using Box = os::CanvasBox;

constexpr Box kUsagePanel{32, 414, 856, 112};
// The countdown, then the samples taken, while a capture runs.
constexpr Box kUsageStatus{50, 424, 812, 35};
// On the frame-time sub-page, right of "Revert all": which captures have
// generated frames and are measured by the frames shown.
constexpr Box kGeneratedFramesLine{218, 552, 664, 34};
// The same, in two lines, right of "Undo in Restore settings" when it is drawn.
constexpr Box kGeneratedFramesLineBesideUndo{480, 552, 402, 34};

// The frame-time sub-page: the changes verified since Before, and the button
// that opens Restore settings with them ticked, beside "Revert all".
constexpr Box kChangesLine{36, 530, 840, 22};
constexpr Box kUndoChangesButton{216, 552, 250, 34};
static_assert(!kGeneratedFramesLineBesideUndo.Overlaps(kUndoChangesButton) &&
                  kGeneratedFramesLine.Overlaps(kUndoChangesButton),
              "beside the button the generated-frames line moves right of it");

} // namespace benchmark_layout
