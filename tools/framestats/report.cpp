#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "output.h"
#include "runs_output.h"
#include "svg.h"

namespace {

// Blue and vermillion stay apart for the common colour-vision deficiencies
// (and in grey); the runs of a side differ by their dashes as well.
constexpr const char* kBeforeColour = "#0072B2";
constexpr const char* kAfterColour = "#D55E00";
// Stutter frames are ringed in black over either side's line.
constexpr const char* kStutterColour = "#000000";
constexpr const char* kRunDashes[] = {"", "7 3", "2 3", "10 3 2 3", "4 2 1 2", "12 2 2 2 2 2"};
constexpr int kRunDashCount = sizeof kRunDashes / sizeof kRunDashes[0];

// The percentile curve's x: -log10(1 - p / 100), so that 90, 99 and 99.9 lie
// one step apart and the slowest 1% takes a third of the width.
constexpr double kTailSteps = 3.0; // up to the 99.9th percentile
constexpr int kCurvePoints = 241;
constexpr int kHistogramBins = 60;

const char kStyle[] =
    "body{margin:0;font-family:system-ui,-apple-system,\"Segoe UI\",Roboto,sans-serif;color:#1a1a1a;"
    "background:#fff;line-height:1.4}"
    "main{max-width:1240px;margin:0 auto;padding:0 12px 24px}"
    "h1{font-size:1.4rem;margin:16px 0 4px}h2{font-size:1.1rem;margin:20px 0 6px}"
    ".scroll{overflow-x:auto;-webkit-overflow-scrolling:touch}"
    "table{border-collapse:collapse;font-size:.85rem;font-variant-numeric:tabular-nums}"
    "th,td{padding:4px 6px;border-bottom:1px solid #ddd;text-align:right;white-space:nowrap}"
    "th{white-space:normal;vertical-align:bottom}"
    "th:first-child,td:first-child{text-align:left}"
    ".verdict-better{font-weight:600}.verdict-worse{font-weight:600;text-decoration:underline}"
    "figure{margin:0}figcaption{font-size:.85rem;color:#444;margin-top:4px}"
    "svg.chart{display:block;width:100%;height:auto;max-width:980px}"
    "svg.chart text{font-size:13px;fill:#1a1a1a}svg.chart .line-label{font-weight:600}"
    "svg.chart .axis-line{stroke:#1a1a1a;stroke-width:1}svg.chart .grid{stroke:#d0d0d0;stroke-width:.6}"
    "svg.chart .series{fill:none;stroke-width:1.2;stroke-linejoin:round}"

    ".key{display:inline-block;vertical-align:middle;margin-right:4px}"
    ".small-charts{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,560px),1fr));gap:8px}"
    "ul#verdict-notes{font-size:.85rem}"
    // A phone stacks the comparison: each figure's cells one under the other, named, the verdict shown.
    "@media (max-width:700px){#compare table,#compare tbody,#compare tr,#compare td{display:block}"
    "#compare thead{display:none}#compare tr{border-bottom:1px solid #ddd;padding:6px 0}"
    "#compare td{border:0;padding:1px 0;text-align:left;white-space:normal}"
    "#compare td::before{content:attr(data-label) \": \";color:#444}"
    "#compare td:first-child{font-weight:600}#compare td:first-child::before{content:none}}"
    "ul.runs{padding-left:1.2em;font-size:.85rem;word-break:break-all}"
    // A phone shows the 640-unit charts at about half size: larger text keeps them readable.
    "@media (max-width:600px){svg.chart text{font-size:17px}svg.chart .line-label{font-size:15px}}";

struct SideOfRuns {
    const char* name; // "Before" or "After"
    const char* colour;
    std::vector<ReportRun>* runs;
};

std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Signed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%+.*f", decimals, value);
    return text;
}

std::string RunName(const SideOfRuns& side, size_t index) {
    return side.runs->size() == 1 ? std::string(side.name)
                                  : std::string(side.name) + " " + std::to_string(index + 1);
}

std::string LineId(const SideOfRuns& side, size_t index) {
    return std::string(side.name[0] == 'B' ? "before-" : "after-") + std::to_string(index + 1);
}

LineStyle StyleOf(const SideOfRuns& side, size_t index) {
    return LineStyle{side.colour, kRunDashes[index % kRunDashCount]};
}

// A run's key in the tables: a piece of its line, in its colour and dashes.
std::string KeyOf(const LineStyle& style) {
    return std::string(
               "<svg class=\"key\" viewBox=\"0 0 32 8\" width=\"32\" height=\"8\" aria-hidden=\"true\">"
               "<line x1=\"0\" y1=\"4\" x2=\"32\" y2=\"4\" stroke-width=\"2\" stroke=\"") +
           style.colour + "\"" +
           (style.dash[0] == '\0' ? "" : std::string(" stroke-dasharray=\"") + style.dash + "\"") +
           "/></svg>";
}

double SlowestFrame(const ReportRun& run) {
    return run.values.empty() ? 0.0 : *std::max_element(run.values.begin(), run.values.end());
}

// --- the tables -----------------------------------------------------------------

std::string FiguresTable(const std::vector<SideOfRuns>& sides) {
    std::string html =
        "<section id=\"figures\"><h2>Figures of every run</h2><div class=\"scroll\"><table><thead><tr>"
        "<th>Run</th><th>Frames</th><th>Duration (s)</th><th>Average FPS</th><th>1% low FPS</th>"
        "<th>99th percentile (ms)</th><th>Median (ms)</th><th>99.9th percentile (ms)</th>"
        "<th>0.1% low FPS</th><th>Standard deviation (ms)</th><th>Stutter (% of frames)</th>"
        "<th>Slowest frame (ms)</th></tr></thead><tbody>";
    for (const SideOfRuns& side : sides) {
        for (size_t i = 0; i < side.runs->size(); ++i) {
            const ReportRun& run = (*side.runs)[i];
            const FrameFigures& figures = run.figures;
            html += "<tr data-run=\"" + LineId(side, i) + "\"><td>" + KeyOf(StyleOf(side, i)) +
                    RunName(side, i) + "</td><td>" + std::to_string(figures.page.intervalCount) +
                    "</td><td>" + Fixed(figures.page.durationSeconds, 3) + "</td><td>" +
                    Fixed(figures.page.averageFps, 2) + "</td><td>" +
                    Fixed(figures.page.onePercentLowFps, 2) + "</td><td>" +
                    Fixed(figures.page.percentile99FrameMs, 3) + "</td><td>" +
                    Fixed(figures.medianFrameMs, 3) + "</td><td>" + Fixed(figures.percentile999FrameMs, 3) +
                    "</td><td>" + Fixed(figures.pointOnePercentLowFps, 2) + "</td><td>" +
                    Fixed(figures.frameTimeDeviationMs, 3) + "</td><td>" + Fixed(figures.stutterPercent, 2) +
                    " (" + std::to_string(figures.stutterFrames) + ")</td><td class=\"slowest\">" +
                    Fixed(SlowestFrame(run), 3) + "</td></tr>";
        }
    }
    return html + "</tbody></table></div></section>";
}

struct ComparedRow {
    const char* name;
    const char* unit;
    const FigureComparison* figure;
    double beforeSpread;
    double afterSpread;
};

std::string SpreadCell(const char* label, bool known, double spread) {
    return "<td data-label=\"" + std::string(label) + "\">" +
           (known ? Fixed(spread, 3) : std::string("one run")) + "</td>";
}

std::string CompareSection(const ReportInput& input) {
    const CaptureComparison& figures =
        input.oneRunComparison != nullptr ? *input.oneRunComparison : input.severalRunComparison->figures;
    const RunSetComparison* several = input.severalRunComparison;
    const RunSpread none{false, 0.0, 0.0, 0.0};
    const RunSpread& before = several != nullptr ? several->beforeSpread : none;
    const RunSpread& after = several != nullptr ? several->afterSpread : none;
    const ComparedRow rows[] = {
        {"Average FPS", "", &figures.averageFps, before.averageFps, after.averageFps},
        {"1% low FPS", "", &figures.onePercentLowFps, before.onePercentLowFps, after.onePercentLowFps},
        {"99th percentile frame", " ms", &figures.percentile99FrameMs, before.percentile99FrameMs,
         after.percentile99FrameMs},
    };
    std::string html =
        "<section id=\"compare\"><h2>Before and After</h2><div class=\"scroll\"><table><thead><tr>"
        "<th>Figure</th><th>Before</th><th>After</th><th>Difference</th><th>95% interval</th>"
        "<th>Verdict</th>";
    if (several != nullptr) {
        html += "<th>Run-to-run spread, Before</th><th>Run-to-run spread, After</th>";
    }
    html += "</tr></thead><tbody>";
    std::string notes;
    for (const ComparedRow& row : rows) {
        const FigureComparison& figure = *row.figure;
        const std::string verdict = VerdictText(figure.verdict);
        html += "<tr><td>" + std::string(row.name) + (several != nullptr ? " (mean of runs)" : "") +
                "</td><td data-label=\"Before\">" + Fixed(figure.before, 4) + row.unit +
                "</td><td data-label=\"After\">" + Fixed(figure.after, 4) + row.unit +
                "</td><td data-label=\"Difference\">" + Signed(figure.difference, 4) + row.unit +
                "</td><td data-label=\"95% interval\">" + Signed(figure.low, 4) + " to " +
                Signed(figure.high, 4) + row.unit +
                "</td><td data-label=\"Verdict\" class=\"verdict verdict-" +
                (figure.verdict == Verdict::Better      ? "better"
                 : figure.verdict == Verdict::Worse     ? "worse"
                 : figure.verdict == Verdict::NoVerdict ? "none"
                                                        : "noise") +
                "\">" + verdict + "</td>";
        const std::string note = VerdictNote(figure, figures);
        if (!note.empty()) {
            notes += "<li>" + std::string(row.name) + ": no verdict, " + EscapeMarkup(note) + ".</li>";
        }
        if (several != nullptr) {
            html += SpreadCell("Run-to-run spread, Before", before.known, row.beforeSpread) +
                    SpreadCell("Run-to-run spread, After", after.known, row.afterSpread);
        }
        html += "</tr>";
    }
    html += "</tbody></table></div>";
    if (!notes.empty()) {
        html += "<ul id=\"verdict-notes\">" + notes + "</ul>";
    }
    if (several != nullptr) {
        html += "<p id=\"runs-needed\">Runs needed to detect a 2% difference of average FPS: about " +
                std::to_string(several->runsNeeded) + " a side.</p>";
        html += "<p>Intervals from " + std::to_string(figures.resamples) +
                " resamples that draw each side's runs with replacement, then moving blocks of " +
                BlockLengths(*several) + " frames within each run (seed " + std::to_string(figures.seed) +
                ").</p>";
    } else {
        html += "<p>Intervals from " + std::to_string(figures.resamples) + " resamples of moving blocks of " +
                std::to_string(figures.beforeBlockLength) + " frames (Before) and " +
                std::to_string(figures.afterBlockLength) + " (After), seed " + std::to_string(figures.seed) +
                ".</p>";
    }
    return html + "</section>";
}

// --- the frame-time graph ------------------------------------------------------------

// One run's line in a frame-time chart, with rings at its stutter frames and
// its label.
void DrawRun(SvgChart& chart, const Scale& x, const Scale& y, const SideOfRuns& side, size_t r) {
    const ReportRun& run = (*side.runs)[r];
    const double* values = run.values.data();
    const int32_t count = static_cast<int32_t>(run.values.size());
    const std::vector<int32_t> drawn =
        FramesToDraw(values, count, kDrawnColumns, run.figures.page.percentile99FrameMs);
    const std::vector<int32_t> stutters = StutterFrameIndices(values, count);
    std::vector<Point> line;
    std::vector<Point> rings;
    line.reserve(drawn.size());
    size_t nextDrawn = 0;
    size_t nextStutter = 0;
    double elapsedMs = 0.0;
    for (int32_t i = 0; i < count && (nextDrawn < drawn.size() || nextStutter < stutters.size()); ++i) {
        elapsedMs += values[i];
        const bool isDrawn = nextDrawn < drawn.size() && drawn[nextDrawn] == i;
        const bool isStutter = nextStutter < stutters.size() && stutters[nextStutter] == i;
        if (isDrawn || isStutter) {
            const Point point{x.At(elapsedMs / 1000.0), y.At(values[i])};
            if (isDrawn) {
                line.push_back(point);
                ++nextDrawn;
            }
            if (isStutter) {
                // One ring per place on the screen is enough to see it.
                if (rings.empty() || std::fabs(rings.back().x - point.x) >= 1.0 ||
                    std::fabs(rings.back().y - point.y) >= 1.0) {
                    rings.push_back(point);
                }
                ++nextStutter;
            }
        }
    }
    const LineStyle style = StyleOf(side, r);
    chart.Line(LineId(side, r), line, style);
    chart.Rings(LineId(side, r), rings, kStutterColour);
    chart.Label(LineId(side, r), RunName(side, r), y.At(run.figures.medianFrameMs), style);
}

// Frame time against time since the start of each run: one chart with both
// lines for one run a side; with several runs a side, one small chart per run
// on the same axes, so that no run hides another.
std::string FrameTimeChart(const std::vector<SideOfRuns>& sides) {
    double longest = 0.0;
    double slowest = 0.0;
    bool severalRuns = false;
    for (const SideOfRuns& side : sides) {
        severalRuns |= side.runs->size() > 1;
        for (const ReportRun& run : *side.runs) {
            longest = std::max(longest, run.figures.page.durationSeconds);
            slowest = std::max(slowest, SlowestFrame(run));
        }
    }
    const auto axes = [longest, slowest](SvgChart& chart, Scale* x, Scale* y) {
        const PlotArea& plot = chart.Plot();
        const std::vector<Tick> xTicks = NiceTicks(0.0, longest, 6);
        const double yTop = NiceCeiling(slowest, 5);
        *x = Scale{0.0, std::max(longest, 1e-9), plot.left, plot.right};
        *y = Scale{0.0, yTop, plot.bottom, plot.top};
        std::vector<Tick> shownXTicks;
        for (const Tick& tick : xTicks) {
            if (tick.value <= longest + 1e-9) {
                shownXTicks.push_back(tick);
            }
        }
        chart.XAxis(*x, shownXTicks, "Time since the start of the run (s)");
        chart.YAxis(*y, NiceTicks(0.0, yTop, 5), "Frame time (ms)");
    };
    std::string charts;
    if (!severalRuns) {
        SvgChart chart(
            "frame-time-chart", "Frame time over the capture",
            "Each frame's time in milliseconds against the time since the start of its run, one line per "
            "run, Before and After on one time axis; rings mark the frames counted as stutter.");
        Scale x{};
        Scale y{};
        axes(chart, &x, &y);
        for (const SideOfRuns& side : sides) {
            DrawRun(chart, x, y, side, 0);
        }
        charts = chart.Finish();
    } else {
        charts = "<div class=\"small-charts\">";
        for (const SideOfRuns& side : sides) {
            for (size_t r = 0; r < side.runs->size(); ++r) {
                SvgChart chart("frame-time-chart-" + LineId(side, r), "Frame time over " + RunName(side, r),
                               "Each frame's time in milliseconds against the time since the start of " +
                                   RunName(side, r) +
                                   ", on the axes of every run's chart; rings mark the "
                                   "frames counted as stutter.");
                Scale x{};
                Scale y{};
                axes(chart, &x, &y);
                DrawRun(chart, x, y, side, r);
                charts += chart.Finish();
            }
        }
        charts += "</div>";
    }
    std::string html = "<section id=\"frame-time\"><h2>Frame time over the capture</h2><figure>" + charts;
    html +=
        std::string("<figcaption>") +
        (severalRuns ? "One chart per run, all on the same axes; " : "One line per run; ") +
        "the highest point is the slowest frame. Black rings mark the "
        "frames counted as stutter (longer than twice the median of their ten neighbours). Every frame above "
        "its run's 99th percentile is drawn; the others are reduced to the shortest and the longest frame of "
        "each of " +
        std::to_string(kDrawnColumns) + " equal spans of the run.</figcaption></figure></section>";
    return html;
}

// --- the distributions: pooled over each side's runs, sorted ----------------------

// The values at ascending 0-based ranks of the union of ascending runs.
std::vector<double> PooledAtRanks(const std::vector<ReportRun>& runs, const std::vector<int64_t>& ranks) {
    std::vector<double> found;
    found.reserve(ranks.size());
    if (runs.size() == 1) {
        for (const int64_t rank : ranks) {
            found.push_back(runs[0].values[static_cast<size_t>(rank)]);
        }
        return found;
    }
    std::vector<size_t> cursors(runs.size(), 0);
    int64_t rank = 0;
    size_t wanted = 0;
    while (wanted < ranks.size()) {
        size_t smallest = runs.size();
        for (size_t r = 0; r < runs.size(); ++r) {
            if (cursors[r] < runs[r].values.size() &&
                (smallest == runs.size() ||
                 runs[r].values[cursors[r]] < runs[smallest].values[cursors[smallest]])) {
                smallest = r;
            }
        }
        const double value = runs[smallest].values[cursors[smallest]++];
        while (wanted < ranks.size() && ranks[wanted] == rank) {
            found.push_back(value);
            ++wanted;
        }
        ++rank;
    }
    return found;
}

int64_t FramesOf(const std::vector<ReportRun>& runs) {
    int64_t frames = 0;
    for (const ReportRun& run : runs) {
        frames += static_cast<int64_t>(run.values.size());
    }
    return frames;
}

double PercentileAtStep(double step) {
    return 100.0 * (1.0 - std::pow(10.0, -step));
}

// The nearest-rank index of a percentile among n frames, as the figures take it.
int64_t RankOfPercentile(double percentile, int64_t n) {
    const int64_t rank =
        static_cast<int64_t>(std::ceil(percentile / 100.0 * static_cast<double>(n) - 1e-9)) - 1;
    return std::min(n - 1, std::max<int64_t>(0, rank));
}

std::string PercentileChart(const std::vector<SideOfRuns>& sides) {
    std::vector<std::vector<double>> curves;
    double top = 0.0;
    for (const SideOfRuns& side : sides) {
        const int64_t n = FramesOf(*side.runs);
        std::vector<int64_t> ranks;
        for (int i = 0; i < kCurvePoints; ++i) {
            ranks.push_back(RankOfPercentile(PercentileAtStep(kTailSteps * i / (kCurvePoints - 1)), n));
        }
        curves.push_back(PooledAtRanks(*side.runs, ranks));
        top = std::max(top, curves.back().back());
    }
    SvgChart chart("percentile-chart", "Frame time at each percentile",
                   "The frame time that the given percentage of frames did not exceed, up to the 99.9th "
                   "percentile, one line for Before and one for After; the slowest 1% is spread out.");
    const PlotArea& plot = chart.Plot();
    const Scale x{0.0, kTailSteps, plot.left, plot.right};
    const double yTop = NiceCeiling(top, 5);
    const Scale y{0.0, yTop, plot.bottom, plot.top};
    const std::vector<Tick> xTicks = {
        {0.0, "0"}, {std::log10(2.0), "50"}, {1.0, "90"}, {2.0, "99"}, {3.0, "99.9"}};
    chart.XAxis(x, xTicks, "Percentile of frames (the slowest 1% spread out)");
    chart.YAxis(y, NiceTicks(0.0, yTop, 5), "Frame time (ms)");
    for (size_t s = 0; s < sides.size(); ++s) {
        std::vector<Point> points;
        for (int i = 0; i < kCurvePoints; ++i) {
            points.push_back(
                Point{x.At(kTailSteps * i / (kCurvePoints - 1)), y.At(curves[s][static_cast<size_t>(i)])});
        }
        const LineStyle style{sides[s].colour, ""};
        const std::string id = s == 0 ? "before" : "after";
        chart.Line(id, points, style);
        chart.Label(id, sides[s].name, points.back().y, style);
    }
    return "<section id=\"percentiles\"><h2>Percentile curve</h2><figure>" + chart.Finish() +
           "<figcaption>Each step to the right holds ten times fewer frames: 90, 99 and 99.9 lie one step "
           "apart. A side of several runs is drawn from all its frames together.</figcaption></figure></section>";
}

std::string HistogramChart(const std::vector<SideOfRuns>& sides) {
    double shortest = 0.0;
    double right = 0.0;
    double slowest = 0.0;
    bool first = true;
    for (const SideOfRuns& side : sides) {
        const int64_t n = FramesOf(*side.runs);
        right = std::max(right, PooledAtRanks(*side.runs, {RankOfPercentile(99.0, n)}).front());
        for (const ReportRun& run : *side.runs) {
            shortest = first ? run.values.front() : std::min(shortest, run.values.front());
            slowest = std::max(slowest, run.values.back());
            first = false;
        }
    }
    const std::vector<Tick> xTicks = NiceTicks(shortest, right, 6);
    const double left = std::min(shortest, xTicks.front().value);
    if (!(right > left)) {
        right = left + 1.0;
    }
    const double binWidth = (right - left) / kHistogramBins;
    std::vector<std::vector<double>> shares;
    std::vector<int64_t> beyond;
    double top = 0.0;
    for (const SideOfRuns& side : sides) {
        std::vector<int64_t> counts(kHistogramBins, 0);
        int64_t over = 0;
        for (const ReportRun& run : *side.runs) {
            for (const double value : run.values) {
                if (value > right) {
                    ++over;
                    continue;
                }
                const int bin = std::min(kHistogramBins - 1, static_cast<int>((value - left) / binWidth));
                ++counts[static_cast<size_t>(std::max(0, bin))];
            }
        }
        const double n = static_cast<double>(FramesOf(*side.runs));
        std::vector<double> share;
        for (const int64_t count : counts) {
            share.push_back(100.0 * static_cast<double>(count) / n);
            top = std::max(top, share.back());
        }
        shares.push_back(share);
        beyond.push_back(over);
    }
    SvgChart chart(
        "histogram-chart", "Frame-time histogram",
        "The share of frames in each span of frame times, up to the 99th percentile, Before and After "
        "overlaid.");
    const PlotArea& plot = chart.Plot();
    const Scale x{left, right, plot.left, plot.right};
    const double yTop = NiceCeiling(top, 5);
    const Scale y{0.0, yTop, plot.bottom, plot.top};
    std::vector<Tick> shownXTicks;
    for (const Tick& tick : xTicks) {
        if (tick.value >= left - 1e-9 && tick.value <= right + 1e-9) {
            shownXTicks.push_back(tick);
        }
    }
    chart.XAxis(x, shownXTicks, "Frame time (ms)");
    chart.YAxis(y, NiceTicks(0.0, yTop, 5), "Share of frames (%)");
    for (size_t s = 0; s < sides.size(); ++s) {
        std::vector<Point> points{Point{x.At(left), y.At(0.0)}};
        size_t peak = 0;
        for (size_t b = 0; b < shares[s].size(); ++b) {
            const double height = y.At(shares[s][b]);
            points.push_back(Point{x.At(left + binWidth * static_cast<double>(b)), height});
            points.push_back(Point{x.At(left + binWidth * static_cast<double>(b + 1)), height});
            peak = shares[s][b] > shares[s][peak] ? b : peak;
        }
        points.push_back(Point{x.At(right), y.At(0.0)});
        const LineStyle style{sides[s].colour, s == 0 ? "" : "6 3"};
        const std::string id = s == 0 ? "before" : "after";
        chart.Line(id, points, style);
        chart.Label(id, sides[s].name, y.At(shares[s][peak]), style); // in the margin, clear of the lines
    }
    std::string beyondText;
    for (size_t s = 0; s < sides.size(); ++s) {
        beyondText += (s == 0 ? "" : ", ") + std::string(sides[s].name) + " " + std::to_string(beyond[s]);
    }
    return "<section id=\"histogram\"><h2>Frame-time histogram</h2><figure>" + chart.Finish() +
           "<figcaption>The share of each side's frames in each of " + std::to_string(kHistogramBins) +
           " equal spans of frame time, from the shortest frame to the 99th percentile; the slowest 1% is in "
           "the percentile curve. Frames beyond the right edge: " +
           beyondText + "; the slowest took " + Fixed(slowest, 3) + " ms.</figcaption></figure></section>";
}

std::string RunList(const std::vector<SideOfRuns>& sides) {
    std::string html = "<section id=\"runs\"><h2>Captures</h2><ul class=\"runs\">";
    for (const SideOfRuns& side : sides) {
        for (size_t i = 0; i < side.runs->size(); ++i) {
            html += "<li><b>" + RunName(side, i) + "</b>: " + EscapeMarkup((*side.runs)[i].path) + "</li>";
        }
    }
    return html + "</ul></section>";
}

} // namespace

std::vector<int32_t> FramesToDraw(const double* values, int32_t count, int32_t columns,
                                  double spikeThreshold) {
    std::vector<int32_t> drawn;
    double total = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        total += values[i];
    }
    int32_t column = -1;
    int32_t shortest = 0;
    int32_t longest = 0;
    double elapsed = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        elapsed += values[i];
        const int32_t at =
            std::min(columns - 1, static_cast<int32_t>(elapsed / total * static_cast<double>(columns)));
        if (at != column) {
            if (column >= 0) {
                drawn.push_back(std::min(shortest, longest));
                drawn.push_back(std::max(shortest, longest));
            }
            column = at;
            shortest = i;
            longest = i;
        } else if (values[i] < values[shortest]) {
            shortest = i;
        } else if (values[i] > values[longest]) {
            longest = i;
        }
        if (values[i] > spikeThreshold) {
            drawn.push_back(i);
        }
    }
    if (column >= 0) {
        drawn.push_back(std::min(shortest, longest));
        drawn.push_back(std::max(shortest, longest));
        drawn.push_back(0); // the line spans the whole run
        drawn.push_back(count - 1);
    }
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    return drawn;
}

std::string BuildReport(const ReportInput& input) {
    std::vector<SideOfRuns> sides{{"Before", kBeforeColour, input.before}};
    if (!input.after->empty()) {
        sides.push_back({"After", kAfterColour, input.after});
    }
    const std::string application = input.before->front().figures.page.applicationName;
    const std::string title =
        "Frame times" + (application.empty() ? std::string() : " of " + EscapeMarkup(application));
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'\">"
                       "<title>" +
                       title + "</title><style>" + kStyle + "</style></head><body><main><h1>" + title +
                       "</h1>";
    html += "<p>Written by framestats from " + std::to_string(input.before->size()) + " Before run" +
            (input.before->size() == 1 ? "" : "s") +
            (input.after->empty() ? std::string()
                                  : " and " + std::to_string(input.after->size()) + " After run" +
                                        (input.after->size() == 1 ? "" : "s")) +
            ".</p>";
    html += FiguresTable(sides);
    if (!input.after->empty()) {
        html += CompareSection(input);
    }
    // The graph over time needs file order; the distributions sort the runs.
    html += FrameTimeChart(sides);
    for (const SideOfRuns& side : sides) {
        for (ReportRun& run : *side.runs) {
            std::sort(run.values.begin(), run.values.end());
        }
    }
    html += PercentileChart(sides);
    html += HistogramChart(sides);
    html += RunList(sides);
    return html + "</main></body></html>\n";
}
