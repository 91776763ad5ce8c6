// The Before and after page: usage captures and frame-time comparisons.
#pragma once

// Paints the body of the current sub-page and sets pageCount to 2.
void PaintBenchmarkPage();
