// Where the recovery review and report put their rows and buttons, in canvas
// units. The painter, its tests and the journeys' clicks (through the probe) all
// read these. Includes nothing of the program but the canvas box.
#pragma once

#include "os/canvas.h"

namespace recovery_layout {

using Box = os::CanvasBox;

constexpr int kRowsPerPage = 4;
constexpr int kRowPitch = 89; // a row's offset below the one above it

// The heading, the same in both views.
constexpr Box kTitle{32, 73, 856, 40};
constexpr Box kSubtitle{32, 122, 856, 26};
constexpr Box kNotice{32, 150, 856, 26};

// The parts of the row at position 0 to 3 of the page. Rows are not clickable.
constexpr Box RowPanel(int position) {
    return Box{32, 189 + kRowPitch * position, 856, 81};
}
constexpr Box RowTitle(int position) {
    return Box{50, 196 + kRowPitch * position, 600, 24};
}
constexpr Box RowText(int position) {
    return Box{50, 224 + kRowPitch * position, 660, 44};
}
constexpr Box RowStateLabel(int position) {
    return Box{724, 206 + kRowPitch * position, 148, 46};
}

constexpr Box kEmptyList{32, 300, 856, 60};

// Below the rows; the pager sits further left than the frame's.
constexpr Box kStoreLibraryButton{32, 552, 184, 34};
constexpr Box kPreviousButton{590, 552, 104, 34};
constexpr Box kPageNumber{695, 552, 85, 34};
constexpr Box kNextButton{782, 552, 106, 34};
constexpr Box kDivider{32, 598, 856, 1};

// The footers.
constexpr Box kCancelButton{32, 608, 134, 46};      // review
constexpr Box kConfirmButton{599, 608, 289, 46};    // review
constexpr Box kReportDoneButton{652, 608, 236, 46}; // report

} // namespace recovery_layout
