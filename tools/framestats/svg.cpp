#include "svg.h"
#include "safe_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kLabelHeight =
    19.0; // a line of label text with its ascent and descent, at the phone size too

double NiceStep(double span, int count) {
    const double rough = span / std::max(1, count);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

std::string TickText(double value, double step) {
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void AppendNumber(std::string& out, double value) {
    char text[24];
    std::snprintf(text, sizeof text, "%.1f", value);
    out += text;
}

std::string DashAttribute(const LineStyle& style) {
    return style.dash[0] == '\0' ? "" : std::string(" stroke-dasharray=\"") + style.dash + "\"";
}

} // namespace

std::vector<Tick> NiceTicks(double low, double high, int count) {
    std::vector<Tick> ticks;
    if (!(high > low)) {
        high = low + 1.0;
    }
    const double step = NiceStep(high - low, count);
    for (double at = std::ceil(low / step - 1e-9) * step; at <= high + step * 1e-9; at += step) {
        const double value = std::fabs(at) < step * 1e-9 ? 0.0 : at;
        ticks.push_back(Tick{value, TickText(value, step)});
    }
    return ticks;
}

double NiceCeiling(double value, int count) {
    if (!(value > 0.0)) {
        return 1.0;
    }
    const double step = NiceStep(value, count);
    return std::ceil(value / step - 1e-9) * step;
}

std::string EscapeMarkup(const std::string& text) {
    std::string escaped;
    for (const char byte : ValidUtf8(text)) {
        switch (byte) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += byte;
        }
    }
    return escaped;
}

SvgChart::SvgChart(const std::string& id, const std::string& title, const std::string& description) {
    char head[512];
    std::snprintf(head, sizeof head,
                  "<svg id=\"%s\" class=\"chart\" viewBox=\"0 0 %.0f %.0f\" role=\"img\" "
                  "aria-labelledby=\"%s-title %s-desc\" xmlns=\"http://www.w3.org/2000/svg\">",
                  id.c_str(), kChartWidth, kChartHeight, id.c_str(), id.c_str());
    body_ = head;
    body_ += "<title id=\"" + id + "-title\">" + EscapeMarkup(title) + "</title>";
    body_ += "<desc id=\"" + id + "-desc\">" + EscapeMarkup(description) + "</desc>";
}

void SvgChart::XAxis(const Scale& scale, const std::vector<Tick>& ticks, const std::string& title) {
    std::string& out = body_;
    out += "<g class=\"axis x-axis\"><path class=\"axis-line\" d=\"M";
    AppendNumber(out, plot_.left);
    out += ",";
    AppendNumber(out, plot_.bottom);
    out += "H";
    AppendNumber(out, plot_.right);
    out += "\"/>";
    for (const Tick& tick : ticks) {
        const double x = scale.At(tick.value);
        out += "<path class=\"grid\" d=\"M";
        AppendNumber(out, x);
        out += ",";
        AppendNumber(out, plot_.top);
        out += "V";
        AppendNumber(out, plot_.bottom + 4.0);
        out += "\"/><text class=\"tick\" x=\"";
        AppendNumber(out, x);
        out += "\" y=\"";
        AppendNumber(out, plot_.bottom + 18.0);
        out += "\" text-anchor=\"middle\">" + EscapeMarkup(tick.text) + "</text>";
    }
    out += "<text class=\"axis-title\" x=\"";
    AppendNumber(out, (plot_.left + plot_.right) / 2.0);
    out += "\" y=\"";
    AppendNumber(out, kChartHeight - 8.0);
    out += "\" text-anchor=\"middle\">" + EscapeMarkup(title) + "</text></g>";
}

void SvgChart::YAxis(const Scale& scale, const std::vector<Tick>& ticks, const std::string& title) {
    std::string& out = body_;
    out += "<g class=\"axis y-axis\"><path class=\"axis-line\" d=\"M";
    AppendNumber(out, plot_.left);
    out += ",";
    AppendNumber(out, plot_.top);
    out += "V";
    AppendNumber(out, plot_.bottom);
    out += "\"/>";
    for (const Tick& tick : ticks) {
        const double y = scale.At(tick.value);
        out += "<path class=\"grid\" d=\"M";
        AppendNumber(out, plot_.left - 4.0);
        out += ",";
        AppendNumber(out, y);
        out += "H";
        AppendNumber(out, plot_.right);
        out += "\"/><text class=\"tick\" x=\"";
        AppendNumber(out, plot_.left - 7.0);
        out += "\" y=\"";
        AppendNumber(out, y + 4.5);
        out += "\" text-anchor=\"end\">" + EscapeMarkup(tick.text) + "</text>";
    }
    out += "<text class=\"axis-title\" transform=\"translate(14,";
    AppendNumber(out, (plot_.top + plot_.bottom) / 2.0);
    out += ") rotate(-90)\" text-anchor=\"middle\">" + EscapeMarkup(title) + "</text></g>";
}

void SvgChart::Line(const std::string& lineId, const std::vector<Point>& points, const LineStyle& style) {
    std::string& out = body_;
    out += "<polyline class=\"series\" data-line=\"" + lineId + "\" stroke=\"" + style.colour + "\"" +
           DashAttribute(style) + " points=\"";
    out.reserve(out.size() + points.size() * 12);
    for (const Point& point : points) {
        AppendNumber(out, point.x);
        out += ",";
        AppendNumber(out, point.y);
        out += " ";
    }
    if (!points.empty()) {
        out.pop_back();
    }
    out += "\"/>";
}

void SvgChart::Rings(const std::string& lineId, const std::vector<Point>& points, const char* colour) {
    if (points.empty()) {
        return;
    }
    // One ring drawn by the browser at each point of an unstroked line: a
    // point costs its coordinates alone.
    const std::string marker = lineId + "-ring";
    std::string& out = body_;
    out += "<defs><marker id=\"" + marker +
           "\" viewBox=\"-4 -4 8 8\" markerWidth=\"8\" markerHeight=\"8\" markerUnits=\"userSpaceOnUse\">"
           "<circle r=\"3\" fill=\"none\" stroke=\"" +
           colour + "\" stroke-width=\"1.2\"/></marker></defs>";
    out += "<polyline class=\"marks\" data-line=\"" + lineId +
           "\" fill=\"none\" stroke=\"none\" style=\"marker-start:url(#" + marker + ");marker-mid:url(#" +
           marker + ");marker-end:url(#" + marker + ")\" points=\"";
    for (const Point& point : points) {
        AppendNumber(out, point.x);
        out += ",";
        AppendNumber(out, point.y);
        out += " ";
    }
    out.pop_back();
    out += "\"/>";
}

void SvgChart::Label(const std::string& lineId, const std::string& text, double y, const LineStyle& style,
                     double x) {
    labels_.push_back(PendingLabel{lineId, text, x < 0.0 ? plot_.right + 6.0 : x, y, style.colour});
}

std::string SvgChart::Finish() {
    // Labels in one column are spread apart from the top down, then pulled
    // back inside the chart from the bottom up.
    std::stable_sort(labels_.begin(), labels_.end(), [](const PendingLabel& left, const PendingLabel& right) {
        return left.x != right.x ? left.x < right.x : left.y < right.y;
    });
    for (size_t i = 1; i < labels_.size(); ++i) {
        PendingLabel& label = labels_[i];
        const PendingLabel& above = labels_[i - 1];
        if (std::fabs(label.x - above.x) < 70.0 && label.y < above.y + kLabelHeight) {
            label.y = above.y + kLabelHeight;
        }
    }
    double lowest = kChartHeight - 30.0;
    for (size_t i = labels_.size(); i-- > 0;) {
        labels_[i].y = std::min(labels_[i].y, lowest);
        lowest = labels_[i].y - kLabelHeight;
    }
    for (const PendingLabel& label : labels_) {
        body_ += "<text class=\"line-label\" data-line=\"" + label.lineId +
                 "\" style=\"fill:" + label.colour + "\" x=\"";
        AppendNumber(body_, label.x);
        body_ += "\" y=\"";
        AppendNumber(body_, std::max(label.y, 12.0) + 4.5);
        body_ += "\">" + EscapeMarkup(label.text) + "</text>";
    }
    labels_.clear();
    return body_ + "</svg>";
}
