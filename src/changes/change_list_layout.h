// Where the change lists put their rows and buttons, in canvas units. The painter,
// its tests and the journeys' clicks (through the probe) all read these, so a
// moved button moves everywhere at once. Includes nothing of the program but
// the canvas box and the row stack.
#pragma once

#include "changes/list_rows.h"
#include "os/canvas.h"

namespace change_list {

using Box = os::CanvasBox;

using list_rows::kRowsPerPage;
using list_rows::PageCount;

// Rows start below the tabs and the page heading.
constexpr list_rows::RowStack kRows{201, 90, 82};

// The row panel at position 0 to 3 of the page; it is also the row's clickable area.
constexpr Box RowPanel(int position) {
    return kRows.Panel(position);
}
// The outline showing below the row panel.
constexpr Box RowShadow(int position) {
    return kRows.Part(position, 32, 2, 856, 82);
}
constexpr Box RowCheckBox(int position) {
    return kRows.Part(position, 52, 28, 26, 26);
}
// The tick of a ticked box, a stroke of small squares down a short leg and up a
// long one: a shape, not a glyph, so it shows whatever font stands in for the UI's.
constexpr int kTickDots = 8;
constexpr Box RowTickDot(int position, int dot) {
    constexpr int kDotX[kTickDots] = {6, 8, 10, 12, 14, 16, 18, 20};
    constexpr int kDotY[kTickDots] = {12, 14, 16, 14, 12, 10, 8, 6};
    return kRows.Part(position, 52 + kDotX[dot], 28 + kDotY[dot], 4, 4);
}
// The panel-coloured inside that leaves an unticked box hollow.
constexpr Box RowCheckBoxHollow(int position) {
    return kRows.Part(position, 54, 30, 22, 22);
}

// How a row is drawn: with a check box (a row that can be ticked), dimmed (a row
// whose change is not offered) or with its status label (the review and the report).
enum class RowLook { CheckBox, Dimmed, Status };

// The title and the text start right of the check box; a dimmed row's text also
// takes the room of the status label.
constexpr Box RowTitle(int position, RowLook look) {
    return kRows.Part(position, look == RowLook::CheckBox ? 92 : 52, 8, 610, 23);
}
constexpr Box RowText(int position, RowLook look) {
    return kRows.Part(position, look == RowLook::CheckBox ? 92 : 52, 33, look == RowLook::Dimmed ? 700 : 676,
                      45);
}
// Where a dimmed row says why it is dimmed.
constexpr Box RowDimmedLabel(int position) {
    return kRows.Part(position, 758, 20, 120, 42);
}
// Where the review and the report put the row's status label.
constexpr Box RowStatusLabel(int position) {
    return kRows.Part(position, 754, 21, 126, 40);
}

// In place of the rows when none is listed.
constexpr Box kEmptyList{32, 316, 856, 50};

// Below the rows of Gaming setup: the processor line, the plan note, then the
// refresh advice beside the button.
constexpr Box kProcessorLine{34, 478, 850, 32};
constexpr Box kPlanNote{34, 509, 850, 30};
constexpr Box kRefreshAdvice{250, 550, 635, 34};

// Below the rows.
constexpr Box kPerformanceChecksButton{32, 550, 202, 34}; // Gaming setup
constexpr Box kStoreLibraryButton{32, 551, 184, 34};      // Restore settings
constexpr Box kRevertAllButton{639, 543, 249, 42};        // Restore settings

// The selection footer.
constexpr Box kSelectionCount{32, 608, 540, 46};
constexpr Box kClearButton{580, 608, 112, 46};
constexpr Box kApplyButton{706, 608, 182, 46};

// The review footer.
constexpr Box kBackButton{32, 608, 100, 46};
constexpr Box kAcknowledgeButton{145, 608, 430, 46};
constexpr Box kReviewDoneButton{638, 608, 250, 46};
constexpr Box kConfirmButton{416, 608, 250, 46};
constexpr Box kConfirmWithAppsButton{638, 608, 250, 46}; // the acknowledgement takes the middle

// The change report footer.
constexpr Box kReportCounts{32, 608, 625, 46};
constexpr Box kReportDoneButton{682, 608, 206, 46};

} // namespace change_list
