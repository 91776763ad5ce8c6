// framestats report: one self-contained HTML page of what framestats
// measured: the figures of every run, the Before/After comparison, and three
// charts drawn as inline SVG (frame time over the capture, the percentile
// curve, the histogram). No script, font or image is loaded from anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/frame_bootstrap.h"
#include "bench/frame_runs.h"
#include "figures.h"

// The columns a frame-time line is reduced to: about what a screen shows of
// a chart at twice the density of its view box.
constexpr int32_t kDrawnColumns = 1000;

// The frames of a run to draw, in file order: the first and the last, in each
// of columns equal spans of the run's time its shortest and its longest frame,
// and every frame longer than spikeThreshold.
std::vector<int32_t> FramesToDraw(const double* values, int32_t count, int32_t columns,
                                  double spikeThreshold);

struct ReportRun {
    std::string path;
    FrameFigures figures;
    std::vector<double> values; // file order; the report sorts them once it has drawn them in order
};

struct ReportInput {
    std::vector<ReportRun>* before;
    std::vector<ReportRun>* after;                // empty: no comparison
    const CaptureComparison* oneRunComparison;    // one run a side
    const RunSetComparison* severalRunComparison; // otherwise, with After runs
};

// The whole page.
std::string BuildReport(const ReportInput& input);
