// The chart sub-page of the Benchmark page: each side's frame time over the
// capture and its percentile curve up to 99.9, drawn through the frame record
// as one command a line, labelled in text, with a summary a screen reader reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/frame_chart_layout.h"
#include "os/canvas.h"

// One column per canvas unit of each plot.
constexpr int kTimeColumns = frame_chart_layout::kTimePlot.width;
constexpr int kPercentileColumns = frame_chart_layout::kPercentilePlot.width;
// The percentile axis runs from 0 to 99.9: column i of W shows the frame at
// percentile 100 (1 - 10^(-3 (i + 1) / W)), so 90, 99 and 99.9 are equally far apart.
constexpr int kPercentileDecades = 3;

// The frames a side's chart shows, in file order (none: count 0).
struct ChartFrames {
    const double* values;
    int32_t count;
    uint64_t keptNumber; // which keeping of frames they are: a new one is another number
};

// What the chart shows of one side: the figures its summary reads and its two lines.
struct ChartSeries {
    int32_t frames; // 0: nothing to show
    double durationSeconds;
    double slowestMs;
    double slowestAtSeconds; // when the slowest frame began, from the capture's start
    // By nearest rank (the frame at index ceil(p n) - 1 of the sorted frames), as
    // the page's 99th percentile.
    double medianMs;
    double percentile90Ms;
    double percentile99Ms;
    double percentile999Ms;
    // Per column of the time axis, the fastest and the slowest frame shown during
    // it; -1 where the capture had ended.
    float timeLowMs[kTimeColumns];
    float timeHighMs[kTimeColumns];
    // The frame time at the left edge of the curve (the fastest frame), then at each column.
    float percentileStartMs;
    float percentileMs[kPercentileColumns];
};

// The figures and the percentile curve of count frames (at least 1) in file
// order; false when memory cannot hold their sorted copy.
bool MeasureChartSeries(const double* frames, int32_t count, ChartSeries* series);

// The time-axis columns of the same frames on an axis of axisSeconds (the
// longer capture's duration, so both sides share it).
void MeasureTimeColumns(const double* frames, int32_t count, double axisSeconds, ChartSeries* series);

// The top of a value axis that holds value: 1, 2 or 5 times a power of ten.
double AxisTop(double value);

// The canvas spans of a line of count columns: column i from low[i] to high[i]
// (ms) on plot's value axis of 0 to axisTopMs, at least two units thick; a
// negative low draws nothing there. A dashed line leaves every other four columns out.
void LineSpans(const float* low, const float* high, int count, double axisTopMs, const os::CanvasBox& plot,
               bool dashed, os::ColumnSpan* spans);

// The summary a screen reader reads and the page shows under the chart:
// "Before: slowest frame 12.1 ms at 31 s, median ..., 99.9th 11.8 ms".
void FormatChartSummary(const wchar_t* side, const ChartSeries& series, wchar_t* text, size_t units);

// The frames the chart shows for a side (0 Before, 1 After): today the side's capture.
ChartFrames ChartFramesOf(int side);

// Paints the chart sub-page's body.
void PaintFrameChart();
