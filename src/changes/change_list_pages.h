// The change lists of Gaming setup, Remove unused apps and Restore settings, the
// same list in the review and the change report, and the footers of these views.
#pragma once

// The list of the current view below the subtitle.
void PaintChangeListBody();

// Below the bottom divider: the selection footer of the page views (also on the
// System overview), the review footer and the change report footer.
void PaintSelectionFooter();
void PaintReviewFooter();
void PaintReportFooter();
