#include "output.h"

#include <charconv>
#include <cstdlib>
#include <utility>

#include "safe_text.h"

namespace {

struct NamedComparison {
    const char* key;
    const FigureComparison* figure;
};

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Better:
        return "better";
    case Verdict::Worse:
        return "worse";
    case Verdict::NoVerdict:
        return "no verdict";
    case Verdict::WithinNoise:
        break;
    }
    return "within noise";
}

// A capture's text as a CSV field, its control characters escaped.
std::string CsvField(const std::string& capturedText) {
    const std::string text = ShownText(capturedText);
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char byte : text) {
        quoted += byte;
        if (byte == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string JsonString(const std::string& text) {
    return JsonText(text);
}

// The columns of a file's result, in order; the CSV header and the JSON keys.
constexpr const char* kFileColumns[] = {
    "file",
    "status",
    "exit_code",
    "application",
    "intervals",
    "duration_s",
    "average_fps",
    "one_percent_low_fps",
    "p99_frame_ms",
    "median_frame_ms",
    "p999_frame_ms",
    "point_one_percent_low_fps",
    "frame_time_sd_ms",
    "stutter_frames",
    "stutter_percent",
    "value_column",
    "frame_gen_multiplier",
    "message",
};
constexpr int kFileColumnCount = sizeof kFileColumns / sizeof kFileColumns[0];

// The values of a result's columns; numbers stay unquoted, an empty text is
// no value (null in JSON).
struct Cell {
    std::string text;
    bool isText;
};

void FileCells(const FileResult& result, Cell cells[kFileColumnCount]) {
    const bool accepted = result.outcome == Outcome::Accepted;
    const FrameFigures& figures = result.figures;
    const auto number = [accepted](double value) { return Cell{accepted ? FormatNumber(value) : "", false}; };
    cells[0] = {result.path, true};
    cells[1] = {StatusName(result.outcome), true};
    cells[2] = {std::to_string(static_cast<int>(result.outcome)), false};
    cells[3] = {accepted ? figures.page.applicationName : "", true};
    cells[4] = {accepted ? std::to_string(figures.page.intervalCount) : "", false};
    cells[5] = number(figures.page.durationSeconds);
    cells[6] = number(figures.page.averageFps);
    cells[7] = number(figures.page.onePercentLowFps);
    cells[8] = number(figures.page.percentile99FrameMs);
    cells[9] = number(figures.medianFrameMs);
    cells[10] = number(figures.percentile999FrameMs);
    cells[11] = number(figures.pointOnePercentLowFps);
    cells[12] = number(figures.frameTimeDeviationMs);
    cells[13] = {accepted ? std::to_string(figures.stutterFrames) : "", false};
    cells[14] = number(figures.stutterPercent);
    cells[15] = {accepted ? result.details.measuredColumn : "", true};
    cells[16] = {result.details.Generated() ? FormatNumber(result.details.frameGenMultiplier) : "", false};
    cells[17] = {result.message, true};
}

// The metadata as a JSON object, its names in file order.
std::string JsonMetadata(const CaptureDetails& details) {
    std::string object = "{";
    for (const auto& entry : details.metadata) {
        object +=
            (object.size() == 1 ? "" : ", ") + JsonString(entry.first) + ": " + JsonString(entry.second);
    }
    return object + "}";
}

// What the capture says of itself and of how it was measured, after the
// figures: the game and the comment its metadata give, and generated frames.
void WriteTextDetails(std::FILE* out, const CaptureDetails& details) {
    const std::pair<const char*, const char*> named[] = {{"GameName", "Game"}, {"Comment", "Comment"}};
    for (const auto& entry : named) {
        const std::string* value = details.Metadata(entry.first);
        if (value != nullptr && !value->empty()) {
            std::fprintf(out, "%s: %s\n", entry.second, ShownText(*value).c_str());
        }
    }
    const bool displayed =
        details.measuredColumn == kFrameValueColumns[2] || details.measuredColumn == kFrameValueColumns[3];
    if (displayed) {
        std::fprintf(out, "Measured: %s, the frames shown\n", details.measuredColumn.c_str());
    }
    if (details.Generated()) {
        const std::string multiplier = FormatNumber(details.frameGenMultiplier);
        const std::string counted =
            displayed ? "the frames shown include them"
                      : details.measuredColumn + " counts them too (--displayed measures the frames shown)";
        std::fprintf(out, "Generated frames: %s %s, up to %s frames shown for each frame rendered; %s\n",
                     details.frameGenColumn.c_str(), multiplier.c_str(), multiplier.c_str(), counted.c_str());
    }
}

std::string JsonValue(const Cell& cell) {
    if (cell.text.empty()) {
        return "null";
    }
    return cell.isText ? JsonString(cell.text) : cell.text;
}

void WriteTextFigures(std::FILE* out, const FrameFigures& figures) {
    const FrameCapture& page = figures.page;
    // The program's four figures and these lines first, as framestats has always written them.
    std::fprintf(out, "Average FPS: %.4f\n", page.averageFps);
    std::fprintf(out, "1%% low FPS: %.4f\n", page.onePercentLowFps);
    std::fprintf(out, "99th percentile frame: %.4f ms\n", page.percentile99FrameMs);
    std::fprintf(out, "Duration: %.3f s\n", page.durationSeconds);
    std::fprintf(out, "Intervals: %d\n", page.intervalCount);
    std::fprintf(out, "Application: %s\n", ShownText(page.applicationName).c_str());
    std::fprintf(out, "Median frame: %.4f ms\n", figures.medianFrameMs);
    std::fprintf(out, "99.9th percentile frame: %.4f ms\n", figures.percentile999FrameMs);
    std::fprintf(out, "0.1%% low FPS: %.4f\n", figures.pointOnePercentLowFps);
    std::fprintf(out, "Frame time standard deviation: %.4f ms\n", figures.frameTimeDeviationMs);
    std::fprintf(out, "Stutter: %.2f%% of frames (%d)\n", figures.stutterPercent, figures.stutterFrames);
}

void WriteTextComparison(std::FILE* out, const char* name, const char* unit, const FigureComparison& figure,
                         const CaptureComparison& comparison) {
    std::fprintf(out, "%s: %.4f%s -> %.4f%s, difference %+.4f%s, 95%% interval %+.4f to %+.4f%s: %s\n", name,
                 figure.before, unit, figure.after, unit, figure.difference, unit, figure.low, figure.high,
                 unit, VerdictWords(figure, comparison).c_str());
}

void WriteTextCapture(std::FILE* out, const char* role, ComparedCapture capture) {
    std::fprintf(out, "%s: %s (%s, %d intervals)\n", role, ShownText(*capture.path).c_str(),
                 ShownText(capture.figures->page.applicationName).c_str(),
                 capture.figures->page.intervalCount);
}

std::string JsonCapture(ComparedCapture capture) {
    return "{\"file\": " + JsonString(*capture.path) +
           ", \"application\": " + JsonString(capture.figures->page.applicationName) +
           ", \"intervals\": " + std::to_string(capture.figures->page.intervalCount) + "}";
}

} // namespace

std::string FormatNumber(double value) {
    char text[40];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

const char* StatusName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Accepted:
        return "accepted";
    case Outcome::FormatRefused:
        return "format refused";
    case Outcome::MixedCapture:
        return "mixed capture";
    case Outcome::CannotOpen:
        return "cannot open";
    case Outcome::NoRowSelected:
        return "no row selected";
    case Outcome::DifferentApplication:
        return "different application";
    case Outcome::TooLarge:
        return "too large";
    case Outcome::GeneratedInOneOnly:
        break;
    }
    return "generated frames in one only";
}

ResultWriter::ResultWriter(std::FILE* out, OutputFormat format, bool severalFiles)
    : out_(out), format_(format), severalFiles_(severalFiles) {
    if (format_ == OutputFormat::Csv) {
        for (int i = 0; i < kFileColumnCount; ++i) {
            std::fprintf(out_, "%s%s", i == 0 ? "" : ",", kFileColumns[i]);
        }
        std::fputc('\n', out_);
    } else if (format_ == OutputFormat::Json) {
        std::fputc('[', out_);
    }
}

void ResultWriter::Write(const FileResult& result) {
    const bool accepted = result.outcome == Outcome::Accepted;
    if (format_ == OutputFormat::Text) {
        if (severalFiles_) {
            std::fprintf(out_, "%sFile: %s\n", written_ == 0 ? "" : "\n", ShownText(result.path).c_str());
            if (!accepted) {
                std::fprintf(out_, "Refused: %s\n", ShownLines(result.message).c_str());
            }
        }
        if (accepted) {
            WriteTextFigures(out_, result.figures);
            WriteTextDetails(out_, result.details);
        }
    } else {
        Cell cells[kFileColumnCount];
        FileCells(result, cells);
        for (int i = 0; i < kFileColumnCount; ++i) {
            if (format_ == OutputFormat::Csv) {
                std::fprintf(out_, "%s%s", i == 0 ? "" : ",", CsvField(cells[i].text).c_str());
            } else {
                std::fprintf(out_, "%s\"%s\": %s", i == 0 ? (written_ == 0 ? "\n  {" : ",\n  {") : ", ",
                             kFileColumns[i], JsonValue(cells[i]).c_str());
            }
        }
        if (format_ == OutputFormat::Json) {
            std::fprintf(out_, ", \"metadata\": %s",
                         accepted ? JsonMetadata(result.details).c_str() : "null");
        }
        std::fputs(format_ == OutputFormat::Csv ? "\n" : "}", out_);
    }
    ++written_;
    std::fflush(out_);
}

void ResultWriter::Finish() {
    if (format_ == OutputFormat::Json) {
        std::fputs(written_ == 0 ? "]\n" : "\n]\n", out_);
    }
    std::fflush(out_);
}

void WriteComparison(std::FILE* out, OutputFormat format, ComparedCapture before, ComparedCapture after,
                     const CaptureComparison& comparison) {
    const NamedComparison figures[] = {
        {"average_fps", &comparison.averageFps},
        {"one_percent_low_fps", &comparison.onePercentLowFps},
        {"p99_frame_ms", &comparison.percentile99FrameMs},
    };
    if (format == OutputFormat::Text) {
        WriteTextCapture(out, "Before", before);
        WriteTextCapture(out, "After", after);
        WriteTextComparison(out, "Average FPS", "", comparison.averageFps, comparison);
        WriteTextComparison(out, "1% low FPS", "", comparison.onePercentLowFps, comparison);
        WriteTextComparison(out, "99th percentile frame", " ms", comparison.percentile99FrameMs, comparison);
        std::fprintf(
            out, "Bootstrap: %d resamples of moving blocks of %d frames (before) and %d (after), seed %llu\n",
            comparison.resamples, comparison.beforeBlockLength, comparison.afterBlockLength,
            static_cast<unsigned long long>(comparison.seed));
    } else if (format == OutputFormat::Csv) {
        std::fputs("figure,before,after,difference,ci_low,ci_high,verdict,note\n", out);
        for (const NamedComparison& figure : figures) {
            std::fprintf(
                out, "%s,%s,%s,%s,%s,%s,%s,%s\n", figure.key, FormatNumber(figure.figure->before).c_str(),
                FormatNumber(figure.figure->after).c_str(), FormatNumber(figure.figure->difference).c_str(),
                FormatNumber(figure.figure->low).c_str(), FormatNumber(figure.figure->high).c_str(),
                VerdictName(figure.figure->verdict),
                CsvField(VerdictNote(*figure.figure, comparison)).c_str());
        }
    } else {
        std::fprintf(out,
                     "{\"before\": %s,\n \"after\": %s,\n \"resamples\": %d, \"seed\": %llu, "
                     "\"block_length_before\": %d, \"block_length_after\": %d,\n \"figures\": [",
                     JsonCapture(before).c_str(), JsonCapture(after).c_str(), comparison.resamples,
                     static_cast<unsigned long long>(comparison.seed), comparison.beforeBlockLength,
                     comparison.afterBlockLength);
        bool first = true;
        for (const NamedComparison& figure : figures) {
            std::fprintf(out,
                         "%s\n  {\"figure\": \"%s\", \"before\": %s, \"after\": %s, \"difference\": %s, "
                         "\"ci_low\": %s, \"ci_high\": %s, \"verdict\": \"%s\", \"note\": %s}",
                         first ? "" : ",", figure.key, FormatNumber(figure.figure->before).c_str(),
                         FormatNumber(figure.figure->after).c_str(),
                         FormatNumber(figure.figure->difference).c_str(),
                         FormatNumber(figure.figure->low).c_str(), FormatNumber(figure.figure->high).c_str(),
                         VerdictName(figure.figure->verdict), JsonNote(*figure.figure, comparison).c_str());
            first = false;
        }
        std::fputs("\n]}\n", out);
    }
    std::fflush(out);
}

std::string VerdictNote(const FigureComparison& figure, const CaptureComparison& comparison) {
    char text[320];
    switch (figure.withheld) {
    case Withheld::FewFrames:
        std::snprintf(text, sizeof text,
                      "too few frames: the slowest 1%% is %d frames before and %d after; this figure needs "
                      "at least %d a side, a capture of %d frames or more",
                      comparison.beforeBasis.slowFrames, comparison.afterBasis.slowFrames, kFewestSlowFrames,
                      (kFewestSlowFrames - 1) * 100 + 1);
        return text;
    case Withheld::Lengths:
        std::snprintf(
            text, sizeof text,
            "the captures last %.1f s before and %.1f s after, more than %g times apart, so they cover "
            "different play; record both sides about as long",
            comparison.beforeBasis.seconds, comparison.afterBasis.seconds, kLengthRatioLimit);
        return text;
    case Withheld::None:
        break;
    }
    return "";
}

std::string VerdictWords(const FigureComparison& figure, const CaptureComparison& comparison) {
    const std::string note = VerdictNote(figure, comparison);
    return std::string(VerdictName(figure.verdict)) + (note.empty() ? "" : " (" + note + ")");
}

std::string JsonNote(const FigureComparison& figure, const CaptureComparison& comparison) {
    const std::string note = VerdictNote(figure, comparison);
    return note.empty() ? "null" : JsonString(note);
}

// The verdict and JSON texts for the other writers (runs_output, report).
const char* VerdictText(Verdict verdict) {
    return VerdictName(verdict);
}

std::string CsvText(const std::string& text) {
    return CsvField(text);
}

std::string QuotedJson(const std::string& text) {
    return JsonString(text);
}
