#include "changes/change_list_pages.h"

// The rows, their pages and the footers land with the change list pages.

void PaintChangeListBody() {}

void PaintSelectionFooter() {}

void PaintReviewFooter() {}

void PaintReportFooter() {}
