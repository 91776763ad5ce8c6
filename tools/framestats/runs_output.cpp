#include "runs_output.h"
#include "safe_text.h"

#include <string>

namespace {

struct SpreadFigure {
    const char* key;
    const char* name;
    const char* unit;
    const FigureComparison* figure;
    double beforeSpread;
    double afterSpread;
};

void FillSpreadFigures(const RunSetComparison& comparison, SpreadFigure figures[3]) {
    const RunSpread& before = comparison.beforeSpread;
    const RunSpread& after = comparison.afterSpread;
    figures[0] = {"average_fps",     "Average FPS",   "", &comparison.figures.averageFps,
                  before.averageFps, after.averageFps};
    figures[1] = {"one_percent_low_fps",   "1% low FPS",          "", &comparison.figures.onePercentLowFps,
                  before.onePercentLowFps, after.onePercentLowFps};
    figures[2] = {"p99_frame_ms",
                  "99th percentile frame",
                  " ms",
                  &comparison.figures.percentile99FrameMs,
                  before.percentile99FrameMs,
                  after.percentile99FrameMs};
}

std::string TextSpread(bool known, double spread, const char* unit) {
    if (!known) {
        return "one run";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.4f%s", spread, unit);
    return text;
}

std::string JsonCaptures(const std::vector<ComparedCapture>& captures) {
    std::string list = "[";
    for (const ComparedCapture& capture : captures) {
        list += (list.size() == 1 ? "" : ", ");
        list += "{\"file\": " + QuotedJson(*capture.path) +
                ", \"application\": " + QuotedJson(capture.figures->page.applicationName) +
                ", \"intervals\": " + std::to_string(capture.figures->page.intervalCount) + "}";
    }
    return list + "]";
}

std::string NumberOrEmpty(bool known, double value, const char* empty) {
    return known ? FormatNumber(value) : empty;
}

void WriteText(std::FILE* out, const std::vector<ComparedCapture>& before,
               const std::vector<ComparedCapture>& after, const RunSetComparison& comparison,
               const SpreadFigure figures[3]) {
    for (const auto& side : {std::make_pair("Before", &before), std::make_pair("After", &after)}) {
        for (const ComparedCapture& capture : *side.second) {
            std::fprintf(out, "%s: %s (%s, %d intervals)\n", side.first, ShownText(*capture.path).c_str(),
                         ShownText(capture.figures->page.applicationName).c_str(),
                         capture.figures->page.intervalCount);
        }
    }
    for (int i = 0; i < 3; ++i) {
        const FigureComparison& figure = *figures[i].figure;
        const char* unit = figures[i].unit;
        std::fprintf(
            out,
            "%s (mean of runs): %.4f%s -> %.4f%s, difference %+.4f%s, 95%% interval %+.4f to %+.4f%s: %s\n",
            figures[i].name, figure.before, unit, figure.after, unit, figure.difference, unit, figure.low,
            figure.high, unit, VerdictWords(figure, comparison.figures).c_str());
    }
    for (int i = 0; i < 3; ++i) {
        std::fprintf(
            out, "Run-to-run spread of %s: %s before, %s after\n", figures[i].name,
            TextSpread(comparison.beforeSpread.known, figures[i].beforeSpread, figures[i].unit).c_str(),
            TextSpread(comparison.afterSpread.known, figures[i].afterSpread, figures[i].unit).c_str());
    }
    std::fprintf(out, "Runs needed to detect a 2%% difference of average FPS: about %d a side\n",
                 comparison.runsNeeded);
    std::fprintf(
        out,
        "Bootstrap: %d resamples of the runs (%d before, %d after, drawn with replacement), then moving "
        "blocks of %s frames within each run, seed %llu\n",
        comparison.figures.resamples, comparison.beforeRuns, comparison.afterRuns,
        BlockLengths(comparison).c_str(), static_cast<unsigned long long>(comparison.figures.seed));
}

void WriteCsv(std::FILE* out, const RunSetComparison& comparison, const SpreadFigure figures[3]) {
    std::fputs("figure,before,after,difference,ci_low,ci_high,verdict,spread_before,spread_after,"
               "runs_needed_2pct,note\n",
               out);
    for (int i = 0; i < 3; ++i) {
        const FigureComparison& figure = *figures[i].figure;
        std::fprintf(out, "%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", figures[i].key,
                     FormatNumber(figure.before).c_str(), FormatNumber(figure.after).c_str(),
                     FormatNumber(figure.difference).c_str(), FormatNumber(figure.low).c_str(),
                     FormatNumber(figure.high).c_str(), VerdictText(figure.verdict),
                     NumberOrEmpty(comparison.beforeSpread.known, figures[i].beforeSpread, "").c_str(),
                     NumberOrEmpty(comparison.afterSpread.known, figures[i].afterSpread, "").c_str(),
                     i == 0 ? std::to_string(comparison.runsNeeded).c_str() : "",
                     CsvText(VerdictNote(figure, comparison.figures)).c_str());
    }
}

void WriteJson(std::FILE* out, const std::vector<ComparedCapture>& before,
               const std::vector<ComparedCapture>& after, const RunSetComparison& comparison,
               const SpreadFigure figures[3]) {
    std::fprintf(out,
                 "{\"before\": %s,\n \"after\": %s,\n \"resamples\": %d, \"seed\": %llu, "
                 "\"block_length_shortest\": %d, \"block_length_longest\": %d, \"runs_needed_2pct\": %d,\n "
                 "\"figures\": [",
                 JsonCaptures(before).c_str(), JsonCaptures(after).c_str(), comparison.figures.resamples,
                 static_cast<unsigned long long>(comparison.figures.seed), comparison.shortestBlock,
                 comparison.longestBlock, comparison.runsNeeded);
    for (int i = 0; i < 3; ++i) {
        const FigureComparison& figure = *figures[i].figure;
        std::fprintf(out,
                     "%s\n  {\"figure\": \"%s\", \"before\": %s, \"after\": %s, \"difference\": %s, "
                     "\"ci_low\": %s, \"ci_high\": %s, \"verdict\": \"%s\", \"spread_before\": %s, "
                     "\"spread_after\": %s, \"note\": %s}",
                     i == 0 ? "" : ",", figures[i].key, FormatNumber(figure.before).c_str(),
                     FormatNumber(figure.after).c_str(), FormatNumber(figure.difference).c_str(),
                     FormatNumber(figure.low).c_str(), FormatNumber(figure.high).c_str(),
                     VerdictText(figure.verdict),
                     NumberOrEmpty(comparison.beforeSpread.known, figures[i].beforeSpread, "null").c_str(),
                     NumberOrEmpty(comparison.afterSpread.known, figures[i].afterSpread, "null").c_str(),
                     JsonNote(figure, comparison.figures).c_str());
    }
    std::fputs("\n]}\n", out);
}

} // namespace

std::string BlockLengths(const RunSetComparison& comparison) {
    return comparison.shortestBlock == comparison.longestBlock
               ? std::to_string(comparison.shortestBlock)
               : std::to_string(comparison.shortestBlock) + " to " + std::to_string(comparison.longestBlock);
}

void WriteRunSetComparison(std::FILE* out, OutputFormat format, const std::vector<ComparedCapture>& before,
                           const std::vector<ComparedCapture>& after, const RunSetComparison& comparison) {
    SpreadFigure figures[3];
    FillSpreadFigures(comparison, figures);
    if (format == OutputFormat::Text) {
        WriteText(out, before, after, comparison, figures);
    } else if (format == OutputFormat::Csv) {
        WriteCsv(out, comparison, figures);
    } else {
        WriteJson(out, before, after, comparison, figures);
    }
    std::fflush(out);
}
