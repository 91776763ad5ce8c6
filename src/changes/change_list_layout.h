// Where the change lists put their rows and buttons, in canvas units. The painter,
// its tests and the journeys' clicks (through the probe) all read these, so a
// moved button moves everywhere at once. Includes nothing of the program.
#pragma once

namespace change_list {

struct Box {
    int x;
    int y;
    int width;
    int height;
};

constexpr int kRowsPerPage = 4;
constexpr int kRowPitch = 90; // a row's offset below the one above it

// The row panel at position 0 to 3 of the page; it is also the row's clickable area.
constexpr Box RowPanel(int position) {
    return {32, 201 + kRowPitch * position, 856, 82};
}
// The outline showing below the row panel.
constexpr Box RowShadow(int position) {
    return {32, 203 + kRowPitch * position, 856, 82};
}
constexpr Box RowCheckBox(int position) {
    return {52, 229 + kRowPitch * position, 26, 26};
}
// Where the review and the report put the row's status label.
constexpr Box RowStatusLabel(int position) {
    return {754, 222 + kRowPitch * position, 126, 40};
}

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
