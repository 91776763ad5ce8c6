// Charts as inline SVG, written as text: axes with their ticks and titles,
// lines, marks and a text label on every line. Sizes are in the units of a
// fixed view box; the page scales the chart to its width.
#pragma once

#include <string>
#include <vector>

constexpr double kChartWidth = 640.0;
constexpr double kChartHeight = 360.0;

// The plotting area inside the view box: room on the left and below for the
// axes, on the right for the line labels.
struct PlotArea {
    double left = 58.0;
    double top = 16.0;
    double right = kChartWidth - 86.0;
    double bottom = kChartHeight - 48.0;
};

// A linear map from data to view box units.
struct Scale {
    double from;
    double to;
    double pixelFrom;
    double pixelTo;
    double At(double value) const { return pixelFrom + (value - from) * (pixelTo - pixelFrom) / (to - from); }
};

struct Tick {
    double value; // in the scale's data units
    std::string text;
};

// About count ticks from low to high at 1, 2 or 5 times a power of ten.
std::vector<Tick> NiceTicks(double low, double high, int count);
// The smallest tick value at or above value, with about count ticks from 0.
double NiceCeiling(double value, int count);

struct LineStyle {
    const char* colour;
    const char* dash; // a stroke-dasharray, or "" for a solid line
};

struct Point {
    double x;
    double y;
};

// Text safe inside HTML and SVG elements and attributes.
std::string EscapeMarkup(const std::string& text);

class SvgChart {
  public:
    // id names the chart in the page; title is its <title>, read by screen readers.
    SvgChart(const std::string& id, const std::string& title, const std::string& description);
    const PlotArea& Plot() const { return plot_; }
    void XAxis(const Scale& scale, const std::vector<Tick>& ticks, const std::string& title);
    void YAxis(const Scale& scale, const std::vector<Tick>& ticks, const std::string& title);
    // A line through points already in view box units.
    void Line(const std::string& lineId, const std::vector<Point>& points, const LineStyle& style);
    // Rings around points in view box units, of the line lineId, in colour.
    void Rings(const std::string& lineId, const std::vector<Point>& points, const char* colour);
    // A label for a line, wanted at height y in the right margin (or at x, y
    // when x is given); labels are moved apart so that none overlaps another.
    void Label(const std::string& lineId, const std::string& text, double y, const LineStyle& style,
               double x = -1.0);
    std::string Finish();

  private:
    struct PendingLabel {
        std::string lineId;
        std::string text;
        double x;
        double y;
        const char* colour;
    };

    PlotArea plot_;
    std::string body_;
    std::vector<PendingLabel> labels_;
};
