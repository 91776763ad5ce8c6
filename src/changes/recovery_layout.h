// Where the recovery review and report put their rows and buttons, in canvas
// units. The painter, its tests and the journeys' clicks (through the probe) all
// read these. Includes nothing of the program but the canvas box and the row stack.
#pragma once

#include "changes/list_rows.h"
#include "os/canvas.h"

namespace recovery_layout {

using Box = os::CanvasBox;

using list_rows::kRowsPerPage;
using list_rows::PageCount;

// The heading, the same in both views.
constexpr Box kTitle{32, 73, 856, 40};
constexpr Box kSubtitle{32, 122, 856, 26};
constexpr Box kNotice{32, 150, 856, 26};

// The rows start higher than the change lists' (the heading has no tabs) and
// stack a unit tighter, so the four of them end above the pager at 552, which
// the change lists do not show; their parts sit apart from the change rows'
// because these rows carry a state label and no check box.
constexpr list_rows::RowStack kRows{189, 89, 81};

// The parts of the row at position 0 to 3 of the page. Rows are not clickable.
constexpr Box RowPanel(int position) {
    return kRows.Panel(position);
}
constexpr Box RowTitle(int position) {
    return kRows.Part(position, 50, 7, 600, 24);
}
constexpr Box RowText(int position) {
    return kRows.Part(position, 50, 35, 660, 44);
}
constexpr Box RowStateLabel(int position) {
    return kRows.Part(position, 724, 17, 148, 46);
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
