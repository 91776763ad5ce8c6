// framestats: reads per-frame CSV captures with the program's own import and
// prints their figures, or compares two captures; see kHelp.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#ifdef _WIN32
#include <windows.h>
#endif

#include "bench/frame_bootstrap.h"
#include "bench/frame_runs.h"
#include "capture_file.h"
#include "figures.h"
#include "options.h"
#include "output.h"
#include "output_file.h"
#include "refusal.h"
#include "report.h"
#include "runs_output.h"
#include "safe_text.h"

namespace {

// Run prints this for --help. Some numbers here restate values held elsewhere: the 5 neighbours
// and the factor of two are kStutterNeighbours and kStutterFactor in figures.h, and the exit codes
// are what Outcome values become when cast to int. A change to one of those needs the same change
// here. The adjacent literals join into one string, so every line carries its own \n.
const char kHelp[] =
    "usage: framestats [OPTIONS] CAPTURE.csv...\n"
    "       framestats compare [OPTIONS] BEFORE.csv AFTER.csv\n"
    "       framestats compare [OPTIONS] --before BEFORE.csv... --after AFTER.csv...\n"
    "       framestats report [OPTIONS] BEFORE.csv... [--after AFTER.csv...] -o REPORT.html\n"
    "\n"
    "Reads per-frame CSV captures with the import of Quillmarsh's Benchmark page (the same\n"
    "rules, the same four figures) and prints their figures, one result per capture.\n"
    "\n"
    "Options:\n"
    "  --app NAME         only the frames of one application (the Application column)\n"
    "  --pid N            only the frames of one process (the ProcessID column)\n"
    "  --swapchain ADDR   only the frames of one swap chain (the SwapChainAddress column)\n"
    "                     Values compare ignoring case. Without these, a capture of several\n"
    "                     applications, processes or swap chains is refused as mixed; with\n"
    "                     them, the chosen frames are measured together, whichever\n"
    "                     processes or swap chains they come from.\n"
    "  --displayed        measure the frames shown: MsBetweenDisplayChange (or DisplayedTime)\n"
    "                     instead of every frame presented; a frame never shown (0 or NA\n"
    "                     there) is left out\n"
    "  --allow-generated  compare: compare a capture with generated frames against one\n"
    "                     without them\n"
    "  --format FORMAT    text (the default), csv (a header, then one row per capture) or\n"
    "                     json (an array, one object per capture), with the same field names;\n"
    "                     json also gives each capture's metadata\n"
    "  -h, --help         this text\n"
    "\n"
    "Figures. A frame time is one interval in ms (MsBetweenPresents or FrameTime); n is\n"
    "the number of frames:\n"
    "  Average FPS              frames per second over the whole capture: 1000 x n / total ms\n"
    "  1% low FPS               the frame rate of the slowest 1% of frames alone (the slowest\n"
    "                           ceil(n / 100)): 1000 x their count / their total ms\n"
    "  99th percentile frame    99% of frames took no longer: the ceil(0.99 n)-th shortest\n"
    "  Duration                 all frame times added up\n"
    "  Median frame             half of the frames were shorter, half longer (for an even n,\n"
    "                           the mean of the two middle frame times)\n"
    "  99.9th percentile frame  the ceil(0.999 n)-th shortest frame time\n"
    "  0.1% low FPS             as the 1% low, over the slowest ceil(n / 1000) frames\n"
    "  Frame time standard deviation  how far frame times spread around their mean: the\n"
    "                           square root of the mean of the squared differences (over n)\n"
    "  Stutter                  the share of frames longer than twice the median of their\n"
    "                           neighbours: the 5 frames before and the 5 after them (near\n"
    "                           the start and the end only those there are, 5 to 9); the\n"
    "                           median of an even number is the mean of the middle two\n"
    "\n"
    "compare BEFORE AFTER: the difference (AFTER minus BEFORE) of average FPS, 1% low FPS\n"
    "and the 99th percentile frame time, each with a 95% interval from a moving-block\n"
    "bootstrap. Frames are not independent (a slow frame tends to follow a slow one), so\n"
    "each of 2000 resamples of a capture is made of blocks of ceil(n^(1/3)) consecutive\n"
    "frames (80 for 500,000 frames) from random places, the last block cut so that it has\n"
    "n frames again. An interval leaves out the 16 smallest and the 16 largest of the 2000\n"
    "resampled differences, so that the three intervals hold together with 95% confidence.\n"
    "The seed is fixed: the same captures give the same output. Verdict: better or worse\n"
    "when the whole interval lies on one side of zero (higher FPS is better, a lower frame\n"
    "time is better) and the difference is at least 1% of the BEFORE figure (one setting\n"
    "measured twice differs by more than that); otherwise within noise. No verdict, and\n"
    "the reason in words, where the captures cannot support one: for the 1% low and the\n"
    "99th percentile when a side's slowest 1% is fewer than 10 frames (a capture of under\n"
    "901 frames: one frame more or less moves them by more than a setting does), and for\n"
    "every figure when one side lasts over 2 times as long as the other (two runs of one\n"
    "scene last about as long; a longer one holds moments the other has no part of).\n"
    "With several runs a side, a side's shortest run and the mean length of its runs\n"
    "count. Two captures of different applications are refused.\n"
    "\n"
    "Several runs a side (compare --before B1 B2 B3 --after A1 A2 A3, one application):\n"
    "a side's figure is the mean of its runs' figures. Each resample draws the side's runs\n"
    "with replacement, then moving blocks within each drawn run, so the spread between\n"
    "runs counts as well as the frames within them. Few runs show less of their spread\n"
    "than there is, so each side's resampled mean strays by sqrt(R / (R - 1)) times as\n"
    "much (R runs) and the interval is widened by Student's t over the normal quantile\n"
    "with the runs' degrees of freedom (R - 1 a side). The output adds each figure's\n"
    "run-to-run spread (the standard deviation between the runs of a side) and, from the\n"
    "spread of average FPS, about how many runs a side would detect a 2% difference of\n"
    "average FPS in 80% of tries. One run a side is compare BEFORE AFTER.\n"
    "\n"
    "report: one HTML page, readable in any browser with nothing loaded from elsewhere: the\n"
    "figures of every run, with After runs the comparison as compare gives it, a frame-time\n"
    "graph with the stutter frames marked, the percentile curve and the histogram. Every\n"
    "frame above a run's 99th percentile is drawn; the others are reduced to the shortest\n"
    "and the longest of each of 1000 spans of the run.\n"

    "Captures. Besides the per-frame CSV the Benchmark page reads, framestats reads\n"
    "metadata lines before the header (//name=value, as frame-time analysis tools save\n"
    "them), a first row that also fills extra header columns with the PC's description\n"
    "(kept as metadata), and rows that end before the header's last columns or hold NA\n"
    "in columns it does not read. The text output names the game and the comment the\n"
    "metadata give. A frame-generation column (Frame Gen Multiplier) above 1 means\n"
    "generated frames: MsBetweenPresents then counts them as well, and the output says\n"
    "so; compare refuses a capture with generated frames against one without unless\n"
    "--allow-generated is given, because their figures mean different things.\n"
    "\n"
    "Any number of frames is read that fits in memory (the Benchmark page reads up to\n"
    "500,000). A refusal says why: the frames found and needed; for a mixed capture each\n"
    "application (and its processes or swap chains where they differ) with its frames and\n"
    "the --app that chooses it; a spreadsheet's export with \";\" or decimal commas; both\n"
    "games of a comparison. Texts of captures are printed with control characters\n"
    "escaped (\\x1b), and JSON is valid UTF-8 (U+FFFD for bytes that are not).\n"
    "\n"
    "A refused capture does not stop the others. While a read takes over a second, a\n"
    "progress line goes to standard error when it is a terminal.\n"
    "\n"
    "Exit codes; several captures exit with the highest code among them:\n"
    "  0  read and measured\n"
    "  1  not a usable capture\n"
    "  2  a mixed capture (several applications, processes or swap chains)\n"
    "  3  cannot open (missing, a directory, unreadable), no capture named, a bad option,\n"
    "     or a report that cannot be written\n"
    "  4  --app, --pid or --swapchain matched no row\n"
    "  5  compare or report: the captures are of different applications\n"
    "  6  compare or report: some captures have generated frames and others none\n"
    "  7  a capture with more frames than memory holds\n";

const char kTooLargeMessage[] = "Too many frames for this PC's memory: the capture does not fit.";

// MessageOf falls back to this for the two outcomes that concern a pair of captures. compare and
// report print fuller texts of their own for those, through ReportDifferentGames and
// GeneratedInOneOnlyMessage.
const char kDifferentApplication[] =
    "Different game: Choose a capture from the same application as the baseline.";

// Names the filters that were given, skipping empty ones: --app game.exe --pid 42 yields "No row
// has Application game.exe and ProcessID 42."
std::string NoRowMessage(const Options& options) {
    std::string message = "No row has";
    const std::pair<const char*, const std::string*> columns[] = {
        {"Application", &options.application},
        {"ProcessID", &options.processId},
        {"SwapChainAddress", &options.swapChain},
    };
    // Tracks whether a filter has been named yet, whichever column it is, so that --pid alone does
    // not start with "and".
    bool first = true;
    for (const auto& column : columns) {
        if (!column.second->empty()) {
            message += std::string(first ? " " : " and ") + column.first + " " + *column.second;
            first = false;
        }
    }
    return message + ".";
}

std::string MessageOf(Outcome outcome, const std::string& path, const Options& options) {
    // Without a default label, a compiler that warns about unhandled enumerators points here when
    // Outcome gains a value.
    switch (outcome) {
    case Outcome::Accepted:
        return "";
    case Outcome::FormatRefused:
        return FormatRefusalMessage(path);
    case Outcome::MixedCapture:
        return MixedCaptureMessage(path);
    case Outcome::CannotOpen:
        return "Cannot open the file.";
    case Outcome::NoRowSelected:
        return NoRowMessage(options);
    case Outcome::TooLarge:
        return kTooLargeMessage;
    case Outcome::DifferentApplication:
    case Outcome::GeneratedInOneOnly:
        break;
    }
    return kDifferentApplication;
}

// Why a capture with generated frames is not compared with one without.
std::string GeneratedInOneOnlyMessage(const FileResult& generated, const FileResult& plain) {
    // The column and its multiplier come from the capture that has the generated frames, so the
    // argument order matters: generated first, plain second.
    return "Generated frames: " + generated.path + " has them (" + generated.details.frameGenColumn + " " +
           FormatNumber(generated.details.frameGenMultiplier) + ") and " + plain.path +
           " has none, so their figures mean different things. Add --allow-generated to compare them anyway.";
}

// The refusal on standard error: the program's text alone for a single
// capture, as framestats has always written it, named by path for several.
void ReportRefusal(const FileResult& result, bool severalFiles) {
    // The message for this outcome names no file, so the path is printed in its place, for a
    // single capture too.
    if (result.outcome == Outcome::CannotOpen) {
        std::fprintf(stderr, "framestats: cannot open %s\n", ShownText(result.path).c_str());
        return;
    }
    if (severalFiles) {
        std::fprintf(stderr, "framestats: %s: %s\n", ShownText(result.path).c_str(),
                     ShownLines(result.message).c_str());
    } else {
        std::fprintf(stderr, "%s\n", ShownLines(result.message).c_str());
    }
}

// Application names come out of the captures, so the finished text goes through ShownText as a
// whole, names and paths together.
void ReportDifferentGames(const FileResult& baseline, const FileResult& other) {
    std::fprintf(stderr, "%s\n",
                 ShownText(DifferentGameMessage(baseline.path, baseline.figures.page.applicationName,
                                                other.path, other.figures.page.applicationName))
                     .c_str());
}

// Reads and measures one capture. order, when given, receives the intervals
// in file order before the figures reorder them.
FileResult Measure(const std::string& path, const Options& options, std::vector<double>* order) {
    // Starts with zeroed figures and empty details, so a refused capture still yields a complete
    // FileResult.
    FileResult result{path, Outcome::Accepted, "", FrameFigures{}, CaptureDetails{}};
    const FrameRowFilter filter = options.Filter();
    FrameIntervals intervals;
    // A null filter stands for "no selection". When there is one, it holds pointers into the
    // strings of options, which the caller keeps alive during the call.
    result.outcome = ReadCaptureFile(path, options.Filtered() ? &filter : nullptr, options.displayed,
                                     &result.details, &intervals);
    // A file can be read without complaint and still hold too few intervals, for instance when a
    // filter leaves few rows. The count found goes into the message, and returning at once keeps
    // MessageOf from replacing it with the general format refusal.
    if (result.outcome == Outcome::Accepted && intervals.count < kFrameIntervalMinimum) {
        result.outcome = Outcome::FormatRefused;
        result.message = TooFewFramesMessage(intervals.count);
        return result;
    }
    if (result.outcome == Outcome::Accepted) {
        // Copied before ComputeAllFigures, which reorders intervals.values. The block bootstrap
        // and the frame-time graph need neighbouring frames to stay neighbours, so a copy taken
        // afterwards would be useless to them.
        if (order != nullptr) {
            order->assign(intervals.values, intervals.values + intervals.count);
        }
        // The figures can refuse a reading as well, so their outcome replaces the reader's;
        // MessageOf below then serves both stages and gives an empty text for Accepted.
        result.outcome = OutcomeOf(ComputeAllFigures(&intervals, &result.figures));
    }
    result.message = MessageOf(result.outcome, path, options);
    return result;
}

// Each capture is measured and written before the next is read. No order is asked for, so no copy
// of the intervals is kept.
int RunFigures(const Options& options) {
    const bool severalFiles = options.files.size() > 1;
    ResultWriter writer(stdout, options.format, severalFiles);
    int worst = 0;
    for (const std::string& path : options.files) {
        const FileResult result = Measure(path, options, nullptr);
        if (result.outcome != Outcome::Accepted) {
            ReportRefusal(result, severalFiles);
        }
        // The writer receives refused captures too; the refusal text on standard error is separate
        // from what it puts on standard output.
        writer.Write(result);
        // Outcome values double as exit codes, and the highest wins: captures ending with 0, 4 and
        // 1 exit with 4.
        worst = std::max(worst, static_cast<int>(result.outcome));
    }
    // Called once after the last capture, also when every one of them was refused.
    writer.Finish();
    return worst;
}

// 0 when every capture compared has generated frames or none has, or when
// --allow-generated lets them be compared (said on standard error); otherwise
// the refusal's exit code, with its message.
int CheckGeneratedFrames(const std::vector<const FileResult*>& results, const Options& options) {
    const FileResult* generated = nullptr;
    const FileResult* plain = nullptr;
    for (const FileResult* result : results) {
        // A reference to one of the two pointers above, so the assignment below sets generated or
        // plain itself. The first capture of each kind is kept: if A and C have generated frames
        // and B has none, the message names A and B.
        const FileResult*& first = result->details.Generated() ? generated : plain;
        if (first == nullptr) {
            first = result;
        }
    }
    if (generated == nullptr || plain == nullptr) {
        return 0;
    }
    if (!options.allowGenerated) {
        std::fprintf(stderr, "%s\n", ShownText(GeneratedInOneOnlyMessage(*generated, *plain)).c_str());
        return static_cast<int>(Outcome::GeneratedInOneOnly);
    }
    // Goes to standard error so that csv or json on standard output stays parseable.
    std::fprintf(stderr,
                 "framestats: comparing %s, with generated frames, against %s, without (--allow-generated)\n",
                 ShownText(generated->path).c_str(), ShownText(plain->path).c_str());
    return 0;
}

// Indexes files[0] and files[1] unchecked, relying on ParseCommandLine to refuse any other count
// for a compare without named sides. The checks run in a fixed order, each with its own exit code:
// both readings, then generated frames, then the application.
int RunCompare(const Options& options) {
    std::vector<double> beforeOrder;
    std::vector<double> afterOrder;
    const FileResult before = Measure(options.files[0], options, &beforeOrder);
    const FileResult after = Measure(options.files[1], options, &afterOrder);
    int worst = 0;
    // Both captures are measured before either is judged, so two refusals show up in one run. The
    // higher code is returned: 1 and 2 give 2.
    for (const FileResult* result : {&before, &after}) {
        if (result->outcome != Outcome::Accepted) {
            ReportRefusal(*result, true);
            worst = std::max(worst, static_cast<int>(result->outcome));
        }
    }
    if (worst != 0) {
        return worst;
    }
    const int generatedCode = CheckGeneratedFrames({&before, &after}, options);
    if (generatedCode != 0) {
        return generatedCode;
    }
    // Compared byte for byte, so names that differ only in letter case count as different
    // applications.
    if (std::strcmp(before.figures.page.applicationName, after.figures.page.applicationName) != 0) {
        ReportDifferentGames(before, after);
        return static_cast<int>(Outcome::DifferentApplication);
    }
    // Each side passes its intervals in file order, from which blocks of consecutive frames are
    // drawn, along with the figures already computed for the whole capture.
    const CaptureComparison comparison =
        CompareCaptures(beforeOrder.data(), static_cast<int32_t>(beforeOrder.size()), before.figures.page,
                        afterOrder.data(), static_cast<int32_t>(afterOrder.size()), after.figures.page);
    WriteComparison(stdout, options.format, ComparedCapture{&before.path, &before.figures},
                    ComparedCapture{&after.path, &after.figures}, comparison);
    return 0;
}

// The runs of both sides of compare or report, read and measured, each with
// its intervals in file order.
struct MeasuredSides {
    // before[i] and beforeOrders[i] belong to the same run, and likewise for after; MeasureSides
    // grows each pair in step. ReportRunsOf later moves the orders out, so anything that needs
    // them must run before it.
    std::vector<FileResult> before;
    std::vector<FileResult> after;
    std::vector<std::vector<double>> beforeOrders;
    std::vector<std::vector<double>> afterOrders;
};

// 0 when every run was measured and all are of one application; otherwise the
// exit code, with the refusals on standard error.
int MeasureSides(const Options& options, MeasuredSides* sides) {
    int worst = 0;
    // Pairs the paths of each side with the vector that takes its results. BeforeRuns and
    // AfterRuns return copies, and the array keeps those alive through the loop.
    const std::pair<std::vector<std::string>, std::vector<FileResult>*> lists[] = {
        {options.BeforeRuns(), &sides->before}, {options.AfterRuns(), &sides->after}};
    for (const auto& list : lists) {
        // The address of the result vector tells which side this is, and so which orders go with
        // it.
        auto& orders = list.second == &sides->before ? sides->beforeOrders : sides->afterOrders;
        for (const std::string& path : list.first) {
            // Added before measuring, so that a refused run has an entry as well and the indexes
            // stay in step. The pointer to it is used only during this Measure call, since a later
            // emplace_back may move the vectors.
            orders.emplace_back();
            list.second->push_back(Measure(path, options, &orders.back()));
            const FileResult& result = list.second->back();
            if (result.outcome != Outcome::Accepted) {
                ReportRefusal(result, true);
                worst = std::max(worst, static_cast<int>(result.outcome));
            }
        }
    }
    // Returned only after every run of both sides was tried, so one pass names all refused runs.
    // The checks below compare details and figures, which need accepted readings.
    if (worst != 0) {
        return worst;
    }
    // The pointers are collected now that both vectors have stopped growing; taken inside the loop
    // above, they could dangle after the next push_back.
    std::vector<const FileResult*> all;
    for (const std::vector<FileResult>* side : {&sides->before, &sides->after}) {
        for (const FileResult& result : *side) {
            all.push_back(&result);
        }
    }
    const int generatedCode = CheckGeneratedFrames(all, options);
    if (generatedCode != 0) {
        return generatedCode;
    }
    // front() needs at least one Before run, which ParseCommandLine ensures. Every run of both
    // sides is held against this one, so a different application within one side is found as well.
    const FileResult& baseline = sides->before.front();
    for (const std::vector<FileResult>* side : {&sides->before, &sides->after}) {
        for (const FileResult& result : *side) {
            if (std::strcmp(baseline.figures.page.applicationName, result.figures.page.applicationName) !=
                0) {
                // Stops at the first run that differs; further ones are not listed.
                ReportDifferentGames(baseline, result);
                return static_cast<int>(Outcome::DifferentApplication);
            }
        }
    }
    return 0;
}

// The runs point into results and orders rather than copying them, so both must outlive the
// returned list and stay unchanged. The orders must not have been through ReportRunsOf yet, which
// moves their intervals away.
std::vector<MeasuredRun> RunsOf(const std::vector<FileResult>& results,
                                const std::vector<std::vector<double>>& orders) {
    std::vector<MeasuredRun> runs;
    for (size_t i = 0; i < results.size(); ++i) {
        runs.push_back(
            MeasuredRun{orders[i].data(), static_cast<int32_t>(orders[i].size()), &results[i].figures.page});
    }
    return runs;
}

// Keeps the order of the command line. The entries hold addresses of paths and figures, so results
// must not grow or go away while the list is in use.
std::vector<ComparedCapture> CapturesOf(const std::vector<FileResult>& results) {
    std::vector<ComparedCapture> captures;
    for (const FileResult& result : results) {
        captures.push_back(ComparedCapture{&result.path, &result.figures});
    }
    return captures;
}

// Looks only at the first run of each side, so callers first check that each has exactly one. It
// makes the same CompareCaptures call as RunCompare, which gives report and named sides the
// numbers of compare BEFORE AFTER.
CaptureComparison CompareOneRunEach(const MeasuredSides& sides) {
    return CompareCaptures(sides.beforeOrders[0].data(), static_cast<int32_t>(sides.beforeOrders[0].size()),
                           sides.before[0].figures.page, sides.afterOrders[0].data(),
                           static_cast<int32_t>(sides.afterOrders[0].size()), sides.after[0].figures.page);
}

// compare --before B... --after A...: one run a side prints what compare BEFORE
// AFTER prints.
int RunCompareRuns(const Options& options) {
    MeasuredSides sides;
    const int code = MeasureSides(options, &sides);
    if (code != 0) {
        return code;
    }
    // Both sides must have a single run for this path; 1 run against 3 goes on to CompareRunSets.
    if (sides.before.size() == 1 && sides.after.size() == 1) {
        WriteComparison(
            stdout, options.format, ComparedCapture{&sides.before[0].path, &sides.before[0].figures},
            ComparedCapture{&sides.after[0].path, &sides.after[0].figures}, CompareOneRunEach(sides));
        return 0;
    }
    // The lists from RunsOf are temporaries, but what they point at lives in sides until the
    // function returns.
    const RunSetComparison comparison =
        CompareRunSets(RunsOf(sides.before, sides.beforeOrders), RunsOf(sides.after, sides.afterOrders));
    WriteRunSetComparison(stdout, options.format, CapturesOf(sides.before), CapturesOf(sides.after),
                          comparison);
    return 0;
}

// Moves each run's intervals instead of copying them, since a capture may be very large, while
// paths and figures are copied. The vectors in orders are left moved-from, so every comparison has
// to be finished before this is called.
std::vector<ReportRun> ReportRunsOf(std::vector<FileResult>& results,
                                    std::vector<std::vector<double>>& orders) {
    std::vector<ReportRun> runs;
    for (size_t i = 0; i < results.size(); ++i) {
        runs.push_back(ReportRun{results[i].path, results[i].figures, std::move(orders[i])});
    }
    return runs;
}

// The capture the report's path names, through links and letter case; empty
// when it names none.
std::string CaptureAtOutput(const Options& options) {
    // Either side's captures could be overwritten, so both are searched. The match is returned by
    // value because the lists are copies that end with this function.
    for (const std::vector<std::string>& side : {options.BeforeRuns(), options.AfterRuns()}) {
        for (const std::string& path : side) {
            if (SameExistingFile(path, options.outputPath)) {
                return path;
            }
        }
    }
    return std::string();
}

int RunReport(const Options& options) {
    // Refused before anything is read or written: the capture would be lost.
    const std::string capture = CaptureAtOutput(options);
    // Both names are shown, because the same file may be named differently on the command line.
    if (!capture.empty()) {
        std::fprintf(stderr,
                     "framestats: -o %s is the capture %s; the report would replace it. Name another file.\n",
                     ShownText(options.outputPath).c_str(), ShownText(capture).c_str());
        return static_cast<int>(Outcome::CannotOpen);
    }
    MeasuredSides sides;
    const int code = MeasureSides(options, &sides);
    if (code != 0) {
        return code;
    }
    // input holds only the addresses of these two, so they are declared here to live until
    // BuildReport has read them. The pointer of a comparison that is not made stays null.
    CaptureComparison oneRun{};
    RunSetComparison severalRuns{};
    ReportInput input{nullptr, nullptr, nullptr, nullptr};
    // One run a side takes the two-capture comparison. 1 Before and 3 After runs, or 3 and 3, are
    // compared as run sets. Without After runs neither branch is taken and the report has no
    // comparison to show.
    if (sides.before.size() == 1 && sides.after.size() == 1) {
        oneRun = CompareOneRunEach(sides);
        input.oneRunComparison = &oneRun;
    } else if (!sides.after.empty()) {
        severalRuns =
            CompareRunSets(RunsOf(sides.before, sides.beforeOrders), RunsOf(sides.after, sides.afterOrders));
        input.severalRunComparison = &severalRuns;
    }
    // Has to come after the comparisons, because it empties the intervals they read out of sides.
    std::vector<ReportRun> before = ReportRunsOf(sides.before, sides.beforeOrders);
    std::vector<ReportRun> after = ReportRunsOf(sides.after, sides.afterOrders);
    input.before = &before;
    input.after = &after;
    // The page is complete in memory before anything is written, so a refused capture leaves an
    // existing report at that path as it was.
    const std::string page = BuildReport(input);
    if (!WriteWholeFile(options.outputPath, page)) {
        std::fprintf(stderr, "framestats: cannot write %s\n", ShownText(options.outputPath).c_str());
        // A report that cannot be written shares its exit code with a capture that cannot be
        // opened, as the help says.
        return static_cast<int>(Outcome::CannotOpen);
    }
    return 0;
}

int Run(const std::vector<std::string>& arguments) {
    const Options options = ParseCommandLine(arguments);
    // Tested before the error, so a request for help goes to standard output with code 0, while a
    // bad command line goes to standard error with a short usage.
    if (options.command == Command::Help) {
        // fputs prints the text as it stands; the help is full of percent signs, which printf
        // would take for conversions.
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "framestats: %s\n%s", ShownText(options.error).c_str(),
                     "usage: framestats [OPTIONS] CAPTURE.csv... | framestats compare BEFORE.csv AFTER.csv "
                     "(framestats --help)\n");
        return static_cast<int>(Outcome::CannotOpen);
    }
    if (options.command == Command::Report) {
        return RunReport(options);
    }
    // Named sides can hold several runs each; without them compare has exactly two files and goes
    // to RunCompare below.
    if (options.command == Command::Compare && options.sidesNamed) {
        return RunCompareRuns(options);
    }
    return options.command == Command::Compare ? RunCompare(options) : RunFigures(options);
}

} // namespace

#ifdef _WIN32
// Wide arguments, so any path Windows can name opens; UTF-8 inside.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // The first call only asks for the size. A length of -1 means up to and including the
        // terminating null, so "a.csv" needs 6 bytes.
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        // If the conversion fails, this is a single null character, which the resize below cuts to
        // an empty string. The argument keeps its place in the list instead of vanishing and
        // shifting the ones after it.
        std::string argument(bytes > 0 ? static_cast<size_t>(bytes) : 1, '\0');
        if (bytes > 0) {
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, &argument[0], bytes, nullptr, nullptr);
        }
        // Drops the terminating null that the conversion wrote into the string: 6 characters
        // become 5 for "a.csv".
        argument.resize(std::strlen(argument.c_str()));
        arguments.push_back(argument);
    }
    return Run(arguments);
}
#else
int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Every large block mapped on its own, also after one is freed (glibc
    // would raise the bound to the freed block's size): the interval arrays of
    // a reading's ranges then grow by remapping and give their memory back
    // when the join has copied them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Leaves out the program name, so that arguments[0] is the first word typed, where
    // ParseCommandLine looks for compare or report.
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
