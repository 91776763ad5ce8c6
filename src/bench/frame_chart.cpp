/*
 * Measures two captures of frame times and paints them as a plot over time, a percentile plot, a
 * key and text summaries. PaintFrameChart first has MeasureChart bring the shared chart state up
 * to date; the painters after it only read that state, so this order matters. A side's figures and
 * percentile curve come from its own frames, while its time columns also depend on the longer
 * side's duration. Both plots turn a low and a high value per column into canvas spans through
 * LineSpans. A series with frames at 0 has nothing to show, and its other fields must not be read.
 */
#include "bench/frame_chart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bench/imported_frames.h"
#include "core/accessible.h"
#include "core/canvas.h"
#include "core/format.h"
#include "core/palette.h"
#include "core/scoped_memory.h"
#include "core/text.h"

namespace {

using namespace frame_chart_layout;

// Indexed by side, 0 for Before and 1 for After, like kSideColours and the arrays in ChartState.
constexpr const wchar_t* kSideNames[] = {L"Before", L"After"};
// Never the only sign: After's line is dashed and the key names both.
constexpr uint32_t kSideColours[] = {palette::Accent, palette::Warning};
// Shared by LineSpans and PaintKey, so the key's sample has the same dashes as the line it
// explains.
constexpr int kDashColumns = 4;
constexpr int kLineThickness = 2;

// The frame at nearest rank perMille / 1000 of count sorted frames.
double AtRank(const double* sorted, int64_t count, int64_t perMille) {
    // Adding 999 before the division rounds the rank up in whole numbers, with no floating-point
    // error: 990 of 250 frames gives (247500 + 999) / 1000 = 248, so index 247. The count must be
    // at least 1, or the index would be -1.
    return sorted[(perMille * count + 999) / 1000 - 1];
}

// The percentile of column i of the curve, 0 to 1.
double ColumnFraction(int column) {
    // With 356 columns, column 0 is at 1 - 10^(-3/356), about 0.019, and column 355 is at 1 -
    // 10^-3 = 0.999.
    return 1.0 - std::pow(10.0, -static_cast<double>(kPercentileDecades) * (column + 1) / kPercentileColumns);
}

} // namespace

bool MeasureChartSeries(const double* frames, int32_t count, ChartSeries* series) {
    // Set to 0 first and to count only at the very end, so a return in between leaves a series
    // that shows nothing. The time columns are not touched here; MeasureTimeColumns must fill them
    // before the series is painted.
    series->frames = 0;
    if (count < 1) {
        return false;
    }
    ScopedMemory<double> sorted(
        static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(count))));
    if (!sorted) {
        return false;
    }
    // The sort works on a copy because the frames must stay in file order: their start times are
    // sums of the frames before them.
    std::memcpy(sorted.get(), frames, sizeof(double) * static_cast<size_t>(count));
    double elapsedMs = 0;
    series->slowestMs = frames[0];
    series->slowestAtSeconds = 0;
    for (int32_t i = 0; i < count; ++i) {
        // A strict comparison keeps the first of several equally slow frames. The frame's own time
        // is added after this test, so elapsedMs is still the moment it began: for 10, 30 and 20
        // ms the slowest starts at 10 ms.
        if (frames[i] > series->slowestMs) {
            series->slowestMs = frames[i];
            series->slowestAtSeconds = elapsedMs / 1000;
        }
        elapsedMs += frames[i];
    }
    series->durationSeconds = elapsedMs / 1000;
    double* values = sorted.get();
    std::sort(values, values + count);
    series->medianMs = AtRank(values, count, 500);
    series->percentile90Ms = AtRank(values, count, 900);
    series->percentile99Ms = AtRank(values, count, 990);
    series->percentile999Ms = AtRank(values, count, 999);
    series->percentileStartMs = static_cast<float>(values[0]);
    for (int column = 0; column < kPercentileColumns; ++column) {
        // The small subtraction keeps a product that rounding left just above a whole number from
        // being lifted to the next rank: 999.0000000001 must give rank 999, not 1000.
        const double rank = std::ceil(ColumnFraction(column) * count - 1e-9);
        const int64_t index = std::clamp(static_cast<int64_t>(rank) - 1, int64_t{0}, int64_t{count} - 1);
        series->percentileMs[column] = static_cast<float>(values[index]);
    }
    // The last column is 99.9 exactly, as the summary reads it.
    series->percentileMs[kPercentileColumns - 1] = static_cast<float>(series->percentile999Ms);
    series->frames = count;
    return true;
}

void MeasureTimeColumns(const double* frames, int32_t count, double axisSeconds, ChartSeries* series) {
    // Times are not negative, so -1 can mark a column that no frame reaches; LineSpans leaves such
    // columns empty.
    std::fill(series->timeLowMs, series->timeLowMs + kTimeColumns, -1.0f);
    std::fill(series->timeHighMs, series->timeHighMs + kTimeColumns, -1.0f);
    // Leaves every column empty and avoids dividing by a column width of 0.
    if (axisSeconds <= 0) {
        return;
    }
    const double columnMs = axisSeconds * 1000 / kTimeColumns;
    double startMs = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double endMs = startMs + frames[i];
        // The frame is on screen from its start until the next frame: every column that time meets.
        const int first = std::clamp(static_cast<int>(startMs / columnMs), 0, kTimeColumns - 1);
        // Taking the ceiling less 1 keeps a frame that ends exactly on a column's edge out of the
        // next column. With columns of 100 ms, a frame from 250 to 420 ms covers columns 2 to 4,
        // and one from 200 to 300 ms covers column 2 alone. The lower bound first gives even a
        // very short frame one column, and the upper bound holds a sum that rounding carried past
        // the axis.
        const int last =
            std::clamp(static_cast<int>(std::ceil(endMs / columnMs)) - 1, first, kTimeColumns - 1);
        const float value = static_cast<float>(frames[i]);
        for (int column = first; column <= last; ++column) {
            float& low = series->timeLowMs[column];
            float& high = series->timeHighMs[column];
            // The first frame in a column must replace the -1, which min would otherwise keep; for
            // high, max does that by itself.
            low = low < 0 ? value : std::min(low, value);
            high = std::max(high, value);
        }
        startMs = endMs;
    }
}

double AxisTop(double value) {
    // The search starts at 1, so the result is never below 0.2 and PlotY can divide by it even
    // when value is 0. For 16.7 top grows to 100 and the result is 20; for 35 it is 50, and for 70
    // it is 100.
    double top = 1;
    while (top < value) {
        top *= 10;
    }
    // The smallest of top / 5, top / 2 and top that holds the value.
    if (top / 5 >= value) {
        return top / 5;
    }
    return top / 2 >= value ? top / 2 : top;
}

namespace {

// The canvas row of a value on the plot's axis of 0 to axisTopMs.
int PlotY(double ms, double axisTopMs, const os::CanvasBox& plot) {
    // A value above the axis is held at the top row. The scale uses height - 1 because both end
    // rows belong to the plot: 0 lands on its last row and axisTopMs on its first.
    const double fraction = std::clamp(ms / axisTopMs, 0.0, 1.0);
    return plot.Bottom() - 1 - static_cast<int>(std::lround(fraction * (plot.height - 1)));
}

} // namespace

void LineSpans(const float* low, const float* high, int count, double axisTopMs, const os::CanvasBox& plot,
               bool dashed, os::ColumnSpan* spans) {
    for (int i = 0; i < count; ++i) {
        // Integer division groups the columns in fours and the odd groups are skipped: 0 to 3 are
        // drawn, 4 to 7 left out, 8 to 11 drawn.
        if (low[i] < 0 || (dashed && (i / kDashColumns) % 2 == 1)) {
            spans[i] = os::ColumnSpan{0, 0};
            continue;
        }
        // Rows grow downwards, so the high value gives the top of the span. The bottom row is
        // exclusive: when low and high both fall on row 300, the span is 299 to 301, two rows
        // thick.
        int top = std::max(PlotY(high[i], axisTopMs, plot) - kLineThickness / 2, plot.y);
        int bottom =
            std::min(PlotY(low[i], axisTopMs, plot) - kLineThickness / 2 + kLineThickness, plot.Bottom());
        // Clipping at the plot's edge can leave a span too thin. A flat line on the first row,
        // 220, is cut to 220 to 221 and is widened here to 220 to 222, still inside the plot.
        if (bottom - top < kLineThickness) {
            top = std::min(top, plot.Bottom() - kLineThickness);
            bottom = top + kLineThickness;
        }
        spans[i] = os::ColumnSpan{static_cast<int16_t>(top), static_cast<int16_t>(bottom)};
    }
}

void FormatChartSummary(const wchar_t* side, const ChartSeries& series, wchar_t* text, size_t units) {
    FormatText(
        text, units,
        L"%ls: slowest frame %.1f ms at %.0f s, median %.1f ms, 90th percentile %.1f ms, 99th %.1f ms, "
        L"99.9th %.1f ms",
        side, series.slowestMs, series.slowestAtSeconds, series.medianMs, series.percentile90Ms,
        series.percentile99Ms, series.percentile999Ms);
}

ChartFrames ChartFramesOf(int side) {
    ChartFrames frames{nullptr, 0, 0};
    frames.values = ImportedFramesOf(side, &frames.count, &frames.keptNumber);
    return frames;
}

namespace {

// What the chart shows, measured again only when a side's frames change: the
// percentile curve sorts a copy of them.
struct ChartState {
    // The frames the series were measured from, kept to be compared with the current ones at the
    // next paint.
    ChartFrames frames[2];
    ChartSeries series[2];
};
// Starts zeroed, so until a side gets frames its series has frames at 0 and is not shown.
ChartState chart;

void MeasureChart() {
    const ChartFrames now[2] = {ChartFramesOf(0), ChartFramesOf(1)};
    bool changed = false;
    for (int side = 0; side < 2; ++side) {
        if (now[side].keptNumber == chart.frames[side].keptNumber &&
            now[side].count == chart.frames[side].count) {
            continue;
        }
        changed = true;
        // Stored before measuring, so one set of frames is measured once, whatever the outcome.
        chart.frames[side] = now[side];
        // The reading measured the side already, off the interface thread.
        const ChartSeries* measured = now[side].count == 0 ? nullptr : ImportedChartSeries(side);
        // Whether the series is copied or measured here, its time columns are written further
        // down, once the shared axis is known.
        if (measured != nullptr) {
            chart.series[side] = *measured;
        } else if (now[side].count == 0 ||
                   !MeasureChartSeries(now[side].values, now[side].count, &chart.series[side])) {
            chart.series[side].frames = 0;
        }
    }
    if (!changed) {
        return;
    }
    // Both sides on one time axis: the longer capture's.
    const double axisSeconds = std::max(chart.series[0].frames > 0 ? chart.series[0].durationSeconds : 0.0,
                                        chart.series[1].frames > 0 ? chart.series[1].durationSeconds : 0.0);
    // Both sides are done again even when one changed, since a new longest duration moves the
    // columns of the other. Beside a capture of 60 s, one of 30 s fills the first 190 of the 380
    // columns and the rest stay at -1.
    for (int side = 0; side < 2; ++side) {
        if (chart.series[side].frames > 0) {
            MeasureTimeColumns(chart.frames[side].values, chart.frames[side].count, axisSeconds,
                               &chart.series[side]);
        }
    }
}

bool Shows(int side) {
    return chart.series[side].frames > 0;
}

// The panel, title, grid line and axes of a plot, and its value labels 0, half
// and top; returns the texts of the labels for the plot's description.
void PaintPlotFrame(const Box& plot, const Box& titleBox, const wchar_t* title, double axisTopMs,
                    wchar_t* valueLabels, size_t units) {
    FillRoundRect(plot.x - kPanelMargin, plot.y - kPanelMargin, plot.width + 2 * kPanelMargin,
                  plot.height + 2 * kPanelMargin, 10, palette::PanelFill);
    DrawLabel(titleBox, kFontSmall, palette::SecondaryText, title, kTextSingleLine);
    FillRoundRect(plot.x, plot.y + plot.height / 2, plot.width, 1, 0, palette::Border);
    // The axis lines lie just outside the plot, one unit to its left and on the row below its
    // last, so they cover no data. Both start at plot.x - 1 and so meet in the corner.
    FillRoundRect(plot.x - 1, plot.y, 1, plot.height + 1, 0, palette::SecondaryText);
    FillRoundRect(plot.x - 1, plot.Bottom(), plot.width + 1, 1, 0, palette::SecondaryText);
    const double values[] = {0, axisTopMs / 2, axisTopMs};
    wchar_t labels[3][16];
    for (int i = 0; i < 3; ++i) {
        FormatText(labels[i], L"%g", values[i]);
        // The same mapping as the lines use, so a label stands level with the values it names.
        const int y = PlotY(values[i], axisTopMs, plot);
        DrawLabel(plot.x - kPanelMargin - kValueLabelWidth - 2, y - kValueLabelHeight / 2, kValueLabelWidth,
                  kValueLabelHeight, kFontSmall, palette::SecondaryText, labels[i], kTextRightAligned);
    }
    FormatText(valueLabels, units, L"%ls, %ls and %ls ms", labels[0], labels[1], labels[2]);
}

// A tick label under the plot at x: the first starts at the axis, the last
// ends at the plot's right edge, the others are centred on their place.
void PaintTickLabel(const Box& plot, int x, const wchar_t* text) {
    if (x <= plot.x) {
        DrawLabel(plot.x - 1, kTickLabelTop, kTickLabelWidth, kValueLabelHeight, kFontSmall,
                  palette::SecondaryText, text, kTextSingleLine);
    } else if (x >= plot.Right()) {
        DrawLabel(plot.Right() - kTickLabelWidth, kTickLabelTop, kTickLabelWidth, kValueLabelHeight,
                  kFontSmall, palette::SecondaryText, text, kTextRightAligned);
    } else {
        DrawLabel(x - kTickLabelWidth / 2, kTickLabelTop, kTickLabelWidth, kValueLabelHeight, kFontSmall,
                  palette::SecondaryText, text, kTextCentred);
    }
}

void PaintLine(int side, const Box& plot, const float* low, const float* high, int count, double axisTopMs) {
    // Sized for the wider plot, since both plots are drawn through here.
    os::ColumnSpan spans[std::max(kTimeColumns, kPercentileColumns)];
    LineSpans(low, high, count, axisTopMs, plot, side == 1, spans);
    FillColumns(plot.x, spans, count, kSideColours[side]);
}

Box PanelOf(const Box& plot) {
    return Box{plot.x - kPanelMargin, plot.y - kPanelMargin, plot.width + 2 * kPanelMargin,
               plot.height + 2 * kPanelMargin};
}

void PaintTimePlot() {
    // One axis for both sides, so equal heights mean equal frame times. A side that is not shown
    // counts as 0, as its figures may be unset.
    const double axisTopMs = AxisTop(
        std::max(Shows(0) ? chart.series[0].slowestMs : 0.0, Shows(1) ? chart.series[1].slowestMs : 0.0));
    const double axisSeconds = std::max(Shows(0) ? chart.series[0].durationSeconds : 0.0,
                                        Shows(1) ? chart.series[1].durationSeconds : 0.0);
    wchar_t valueLabels[64];
    PaintPlotFrame(kTimePlot, kTimeTitle, L"Frame time over the capture (ms)", axisTopMs, valueLabels, 64);
    // Short captures need the decimal: the ticks of a 5 s axis read 0.0, 2.5 and 5.0 s.
    const wchar_t* format = axisSeconds >= 10 ? L"%.0f s" : L"%.1f s";
    wchar_t ticks[3][16];
    for (int i = 0; i < 3; ++i) {
        FormatText(ticks[i], format, axisSeconds * i / 2);
        PaintTickLabel(kTimePlot, kTimePlot.x + kTimePlot.width * i / 2, ticks[i]);
    }
    for (int side = 0; side < 2; ++side) {
        if (Shows(side)) {
            PaintLine(side, kTimePlot, chart.series[side].timeLowMs, chart.series[side].timeHighMs,
                      kTimeColumns, axisTopMs);
        }
    }
    wchar_t description[os::kAccessibleDescriptionUnits];
    FormatText(description,
               L"Vertical axis %ls; horizontal axis %ls, %ls and %ls from the start of the capture",
               valueLabels, ticks[0], ticks[1], ticks[2]);
    AddAccessibleText(PanelOf(kTimePlot), L"Frame time over the capture (ms)", 0, description);
}

void PaintPercentilePlot() {
    // The axis follows the 99.9th percentile, where the curve ends, so a single far slower frame
    // in a long capture does not flatten it.
    const double axisTopMs = AxisTop(std::max(Shows(0) ? chart.series[0].percentile999Ms : 0.0,
                                              Shows(1) ? chart.series[1].percentile999Ms : 0.0));
    wchar_t valueLabels[64];
    PaintPlotFrame(kPercentilePlot, kPercentileTitle, L"Frame time by percentile, up to 99.9 (ms)", axisTopMs,
                   valueLabels, 64);
    // 50, 90, 99 and 99.9 at -log10(1 - p) of 0.301, 1, 2 and 3 decades (0 at the
    // left edge would sit on 50's label).
    constexpr const wchar_t* kTicks[] = {L"50%", L"90%", L"99%", L"99.9%"};
    const double decades[] = {std::log10(2.0), 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        // On the plot's 356 units the ticks fall 36, 119, 237 and 356 from the left. The last is
        // the right edge, so PaintTickLabel aligns its text to end there.
        PaintTickLabel(kPercentilePlot,
                       kPercentilePlot.x + static_cast<int>(std::lround(decades[i] * kPercentilePlot.width /
                                                                        kPercentileDecades)),
                       kTicks[i]);
    }
    for (int side = 0; side < 2; ++side) {
        if (!Shows(side)) {
            continue;
        }
        // Each column joins the curve from the column before.
        const ChartSeries& series = chart.series[side];
        float low[kPercentileColumns];
        low[0] = series.percentileStartMs;
        // Shifts the curve by one column, so low[i] is the value of column i - 1 and a steep rise
        // is drawn as an unbroken upright stroke. The values come from sorted frames, so low never
        // exceeds high.
        std::copy(series.percentileMs, series.percentileMs + kPercentileColumns - 1, low + 1);
        PaintLine(side, kPercentilePlot, low, series.percentileMs, kPercentileColumns, axisTopMs);
    }
    wchar_t description[os::kAccessibleDescriptionUnits];
    FormatText(description, L"Vertical axis %ls; horizontal axis %ls, %ls, %ls, %ls and %ls of frames",
               valueLabels, L"0%", kTicks[0], kTicks[1], kTicks[2], kTicks[3]); // the axis starts at 0
    AddAccessibleText(PanelOf(kPercentilePlot), L"Frame time by percentile, up to 99.9 (ms)", 0, description);
}

void PaintKey(const Box& sample, const Box& textBox, int side, const wchar_t* text) {
    // A sample must be no wider than kTimeColumns; the 28 units of After's sample show four
    // dashes.
    os::ColumnSpan spans[kTimeColumns];
    for (int i = 0; i < sample.width; ++i) {
        spans[i] = side == 1 && (i / kDashColumns) % 2 == 1
                       ? os::ColumnSpan{0, 0}
                       : os::ColumnSpan{static_cast<int16_t>(sample.y),
                                        static_cast<int16_t>(sample.y + kLineThickness)};
    }
    FillColumns(sample.x, spans, sample.width, kSideColours[side]);
    DrawReadLabel(textBox, kFontSmall, palette::PrimaryText, text, kTextSingleLine);
}

void PaintSummary(int side, const Box& box) {
    wchar_t text[os::kAccessibleNameUnits];
    if (Shows(side)) {
        // A side of several runs is charted by its first.
        wchar_t name[32];
        const int runs = ImportedRunCount(side);
        if (runs > 1) {
            FormatText(name, L"%ls, run 1 of %d", kSideNames[side], runs);
        } else {
            CopyText(name, 32, kSideNames[side]);
        }
        FormatChartSummary(name, chart.series[side], text, os::kAccessibleNameUnits);
    } else {
        // In practice this is for After: PaintFrameChart returns before the summaries when Before
        // has nothing to show.
        FormatText(text, L"%ls: no capture yet. Import %ls to compare it with Before.", kSideNames[side],
                   kSideNames[side]);
    }
    DrawReadLabel(box, kFontBody, palette::PrimaryText, text, kTextSingleLine);
}

} // namespace

void PaintFrameChart() {
    MeasureChart();
    // Before is required: with After alone, the message is painted instead of the plots.
    if (!Shows(0)) {
        DrawReadLabel(kNothingToChart, kFontButton, palette::SecondaryText,
                      L"No captures to chart yet. Import Before, then After, to see their frame times here.",
                      kTextCentred);
        return;
    }
    PaintTimePlot();
    PaintPercentilePlot();
    PaintKey(kBeforeKeySample, kBeforeKeyText, 0, L"Before: solid line");
    PaintKey(kAfterKeySample, kAfterKeyText, 1, L"After: dashed line");
    PaintSummary(0, kBeforeSummary);
    PaintSummary(1, kAfterSummary);
}
