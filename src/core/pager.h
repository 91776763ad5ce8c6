// The pager below a view of several sub-pages: "Previous", the page counter and
// "Next", each at a box its layout names. The frame and the recovery pages draw it.
#pragma once

#include "os/canvas.h"

// Draws nothing while appState.pageCount is below 2; "Previous" is disabled on the
// first page and "Next" on the last, and the counter is read as a text.
void DrawPager(const os::CanvasBox& previous, const os::CanvasBox& pageNumber, const os::CanvasBox& next);
