#include "bench/benchmark_page.h"

#include <cstring>
#include <cwchar>

#include "bench/benchmark_layout.h"
#include "bench/changes_since_before.h"
#include "bench/frame_chart.h"
#include "bench/frame_import.h"
#include "bench/import_refusal.h"
#include "bench/imported_frames.h"
#include "bench/live_usage.h"
#include "core/accessible.h"
#include "core/app_state.h"
#include "core/canvas.h"
#include "core/format.h"
#include "core/palette.h"
#include "core/text.h"

namespace {

constexpr int kBenchmarkSubPages = 3;
constexpr int kChartSubPage = 2;
constexpr int kSamplesPerCapture = 30;
constexpr wchar_t kDash[] = L"\u2014";
constexpr wchar_t kPartialCapture[] = L"Partial capture    /    Missing readings may affect comparisons";
constexpr const wchar_t* kSlotNames[] = {L"Before", L"After"};
constexpr size_t kShownNameUnits = 90;

// --- usage comparison ----------------------------------------------------------------

bool Recorded(const UsageCapture& capture) {
    return capture.sampleTicks > 0;
}

bool Partial(const UsageCapture& capture) {
    return capture.cpuReadings < kSamplesPerCapture || capture.gpuReadings < kSamplesPerCapture ||
           capture.ramReadings < kSamplesPerCapture;
}

double Mean(double sum, int32_t readings) {
    return readings == 0 ? -1.0 : sum / readings;
}

void UsageStatusText(wchar_t* text, size_t units) {
    const UsageCapture& before = appState.storedCaptures[0];
    const UsageCapture& after = appState.storedCaptures[1];
    if (CaptureRuns()) {
        if (appState.captureCountdown > 0) {
            FormatText(text, units, L"Switch to the game    /    Starting in %d s",
                       appState.captureCountdown);
        } else {
            FormatText(text, units, L"%ls    /    %d of 30 samples", kSlotNames[appState.usageCaptureTarget],
                       appState.captureAccumulator.sampleTicks);
        }
        return;
    }
    const wchar_t* status = L"Comparison complete";
    if (!Recorded(before)) {
        status = L"Record a baseline before changing settings";
    } else if (Partial(before)) {
        status = kPartialCapture;
    } else if (!Recorded(after)) {
        status = L"Baseline ready    /    Make a change and repeat the same scene";
    } else if (Partial(after)) {
        status = kPartialCapture;
    }
    CopyText(text, units, status);
}

void PaintReadingCounts() {
    for (int slot = 0; slot < 2; ++slot) {
        const UsageCapture& capture = appState.storedCaptures[slot];
        if (!Recorded(capture)) {
            continue;
        }
        wchar_t text[256];
        FormatText(text, L"%ls     CPU %d/30     GPU %d/30     RAM %d/30", kSlotNames[slot],
                   capture.cpuReadings, capture.gpuReadings, capture.ramReadings);
        DrawReadLabel(os::CanvasBox{50, 461 + 27 * slot, 812, 27}, kFontBody, palette::PrimaryText, text,
                      kTextSingleLine);
    }
}

void PaintUsageComparison() {
    const UsageCapture& before = appState.storedCaptures[0];
    const UsageCapture& after = appState.storedCaptures[1];
    PaintComparisonRow(234, L"CPU usage", Mean(before.cpuSum, before.cpuReadings),
                       Mean(after.cpuSum, after.cpuReadings), L"%");
    PaintComparisonRow(289, L"Busiest 3D engine", Mean(before.gpuSum, before.gpuReadings),
                       Mean(after.gpuSum, after.gpuReadings), L"%");
    PaintComparisonRow(344, L"RAM in use", Mean(before.ramSum, before.ramReadings),
                       Mean(after.ramSum, after.ramReadings), L"%");
    FillRoundRect(benchmark_layout::kUsagePanel, 16, palette::SelectedFill);
    wchar_t status[256];
    UsageStatusText(status, 256);
    DrawLabel(benchmark_layout::kUsageStatus, kFontButton, palette::Accent, status, kTextSingleLine);
    // A running capture's countdown and samples are announced as it starts, not at every tick.
    AddAccessibleText(benchmark_layout::kUsageStatus, status,
                      os::kAccessibleStatusLine | (CaptureRuns() ? os::kAccessibleLive : 0));
    if (Recorded(before) && !CaptureRuns()) {
        PaintReadingCounts();
    } else {
        DrawReadLabel(
            os::CanvasBox{50, 462, 812, 56}, kFontBody, palette::PrimaryText,
            L"10 seconds to switch windows, then 30 one-second samples. Lower usage alone does not mean "
            L"higher FPS. Next opens the frame-time comparison.",
            kTextWrapped);
    }
    if (CaptureRuns()) {
        DrawButton(32, 608, 210, 46, L"Cancel sample", cmd::CancelSample, false);
    } else {
        DrawButton(32, 608, 198, 46, L"Record Before", cmd::RecordBefore, false);
        DrawButton(245, 608, 198, 46, L"Record After", Recorded(before) ? cmd::RecordAfter : cmd::None, true);
    }
}

// --- frame-time comparison -----------------------------------------------------------

bool Holds(const FrameCapture& capture) {
    return capture.intervalCount > 0;
}

double FrameFigure(const FrameCapture& capture, double figure) {
    return Holds(capture) ? figure : -1.0;
}

void PaintCaptureLines() {
    for (int slot = 0; slot < 2; ++slot) {
        if (!Holds(appState.frameCaptures[slot])) {
            continue;
        }
        wchar_t text[256];
        FormatCaptureLine(slot, text, 256);
        DrawReadLabel(os::CanvasBox{36, 402 + 29 * slot, 845, 28}, kFontBody, palette::PrimaryText, text,
                      kTextSingleLine);
    }
}

bool AnyFigureJudged(const CaptureComparison& comparison, Verdict verdict) {
    return comparison.averageFps.verdict == verdict || comparison.onePercentLowFps.verdict == verdict ||
           comparison.percentile99FrameMs.verdict == verdict;
}

// What to do about a verdict that is not worse, in plain words, and its
// colour: a withheld verdict says why; null when every row is within noise.
const wchar_t* VerdictAdvice(const CaptureComparison& comparison, uint32_t* colour) {
    const bool better = AnyFigureJudged(comparison, Verdict::Better);
    const bool withheld = AnyFigureJudged(comparison, Verdict::NoVerdict);
    *colour = better ? palette::RamAccent : palette::SecondaryText;
    if (withheld) {
        return L"No verdict for some rows: repeat the scene for about as long as Before, a minute or more.";
    }
    if (better) {
        return L"Better after the change, beyond the run-to-run noise.";
    }
    return nullptr; // within noise: the caller says how to find out more
}

// Within noise: how many runs a side would show a 2% change, when the spread
// between runs is known; else repeat the scene.
void WithinNoiseAdvice(wchar_t* text, size_t units) {
    const int runs = ImportedRunsNeeded();
    if (runs == 0) {
        CopyText(text, units,
                 L"Within noise: no difference shown. Repeat the same scene to confirm before deciding.");
    } else {
        FormatText(text, units,
                   L"Within noise. About %d runs a side would show a 2%% change: import them together.",
                   runs);
    }
}

// Worse wins over better, and names the changes since Before and the way back.
void PaintFrameStatus(const ChangesSinceBefore& changes) {
    const FrameCapture& before = appState.frameCaptures[0];
    const CaptureComparison* verdict = ImportedFramesVerdict();
    const wchar_t* text = L"Use a single game and swap chain. Higher FPS and lower frame times are better.";
    wchar_t worseAdvice[256];
    uint32_t colour = palette::SecondaryText;
    wchar_t formatted[256];
    if (FrameReadingUnderWay()) {
        const int files = FramesBeingRead();
        FormatText(formatted, L"Reading %d %ls\u2026", files, CountNoun(files, L"capture", L"captures"));
        text = formatted;
    } else if (appState.frameImportRejected) {
        text = Holds(before) ? L"Import rejected. Showing previously accepted data."
                             : L"Import rejected. No capture loaded.";
        colour = palette::Warning;
    } else if (FrameVerdictWorse()) {
        FormatWorseAdvice(changes, worseAdvice, 256);
        text = worseAdvice;
        colour = palette::Warning;
    } else if (verdict != nullptr) {
        text = VerdictAdvice(*verdict, &colour);
        if (text == nullptr) {
            WithinNoiseAdvice(formatted, 256);
            text = formatted;
        }
    } else if (ImportedFramesVerdictPending()) {
        text = L"Working out whether the difference is beyond the run-to-run noise\u2026";
    }
    DrawLabel(36, 468, 840, 32, kFontBody, colour, text, kTextSingleLine);
    AddAccessibleText(os::CanvasBox{36, 468, 840, 32}, text, os::kAccessibleStatusLine);
}

// The changes verified since Before and, when the verdict is worse, the one
// button that ticks those Restore settings can undo; nothing is restored
// before the review.
// Returns whether it drew the button.
bool PaintChangesSinceBefore(const ChangesSinceBefore& changes) {
    if (changes.count == 0) {
        return false;
    }
    wchar_t shown[256];
    wchar_t full[os::kAccessibleDescriptionUnits];
    FormatChangesLine(changes, shown, 256, full, os::kAccessibleDescriptionUnits);
    DrawLabel(benchmark_layout::kChangesLine, kFontBody, palette::SecondaryText, shown, kTextSingleLine);
    AddAccessibleText(benchmark_layout::kChangesLine, shown, 0, std::wcscmp(shown, full) == 0 ? L"" : full);
    if (OffersUndoOfChanges(changes)) {
        DrawButton(benchmark_layout::kUndoChangesButton, L"Undo in Restore settings",
                   cmd::UndoChangesSinceBefore, true);
        wchar_t description[os::kAccessibleDescriptionUnits];
        FormatUndoDescription(changes, description, os::kAccessibleDescriptionUnits);
        DescribeLastElement(description);
        return true;
    }
    return false;
}

// A frame-time row with its verdict: the Difference cell says the change and
// its word in the verdict's colour, and the 95% interval under them.
void PaintJudgedRow(int y, const wchar_t* label, const FigureComparison& figure, const wchar_t* suffix) {
    FillRoundRect(32, y, 856, 49, 12, palette::PanelFill);
    DrawLabel(48, y, 260, 49, kFontButton, palette::PrimaryText, label, kTextSingleLine);
    const ComparisonCells cells = FormatComparisonCells(figure.before, figure.after, suffix);
    DrawLabel(312, y, 180, 49, kFontButton, palette::PrimaryText, cells.before, kTextCentred);
    DrawLabel(500, y, 180, 49, kFontButton, palette::PrimaryText, cells.after, kTextCentred);
    const JudgedCell judged = FormatJudgedCell(figure, suffix);
    DrawLabel(688, y + 2, 180, 26, kFontButton, VerdictColour(figure.verdict), judged.change, kTextCentred);
    DrawLabel(688, y + 27, 180, 20, kFontSmall, palette::SecondaryText, judged.interval, kTextCentred);
    wchar_t values[os::kAccessibleDescriptionUnits];
    FormatText(values, L"Before %ls, After %ls, Difference %ls, %ls", cells.before, cells.after,
               judged.change, judged.interval);
    AddAccessibleText(os::CanvasBox{32, y, 856, 49}, label, 0, values);
}

// Captures with generated frames are measured by the frames shown; the page says which.
void PaintGeneratedFramesLine(bool besideUndo) {
    const FrameCapture* captures = appState.frameCaptures;
    const bool before = Holds(captures[0]) && captures[0].generatedMultiplier > 1.0;
    const bool after = Holds(captures[1]) && captures[1].generatedMultiplier > 1.0;
    if (!before && !after) {
        return;
    }
    wchar_t text[160];
    FormatText(text, L"Generated frames in %ls: measured by the frames shown, not the frames generated.",
               before && after ? L"Before and After"
               : before        ? L"Before"
                               : L"After");
    if (besideUndo) {
        DrawReadLabel(benchmark_layout::kGeneratedFramesLineBesideUndo, kFontSmall, palette::SecondaryText,
                      text, kTextWrapped);
    } else {
        DrawReadLabel(benchmark_layout::kGeneratedFramesLine, kFontSmall, palette::SecondaryText, text,
                      kTextSingleLine);
    }
}

// The import buttons, disabled while chosen files are read: the reading holds
// the slot's next runs.
void DrawFrameImportButtons() {
    const bool reading = FrameReadingUnderWay();
    DrawButton(32, 608, 198, 46, L"Import Before", reading ? cmd::None : cmd::ImportBefore, false);
    DrawButton(245, 608, 198, 46, L"Import After",
               Holds(appState.frameCaptures[0]) && !reading ? cmd::ImportAfter : cmd::None, true);
}

void PaintFrameComparison() {
    const FrameCapture& before = appState.frameCaptures[0];
    const FrameCapture& after = appState.frameCaptures[1];
    const CaptureComparison* verdict = ImportedFramesVerdict();
    if (verdict != nullptr) {
        PaintJudgedRow(234, L"Average FPS", verdict->averageFps, L"");
        PaintJudgedRow(289, L"1% low FPS", verdict->onePercentLowFps, L"");
        PaintJudgedRow(344, L"99th percentile frame", verdict->percentile99FrameMs, L" ms");
    } else {
        PaintComparisonRow(234, L"Average FPS", FrameFigure(before, before.averageFps),
                           FrameFigure(after, after.averageFps), L"");
        PaintComparisonRow(289, L"1% low FPS", FrameFigure(before, before.onePercentLowFps),
                           FrameFigure(after, after.onePercentLowFps), L"");
        PaintComparisonRow(344, L"99th percentile frame", FrameFigure(before, before.percentile99FrameMs),
                           FrameFigure(after, after.percentile99FrameMs), L" ms");
    }
    PaintCaptureLines();
    const ChangesSinceBefore changes = ReadChangesSinceBefore();
    PaintFrameStatus(changes);
    DrawReadLabel(os::CanvasBox{36, 500, 840, 32}, kFontBody, palette::SecondaryText,
                  L"1% low uses the mean duration of the slowest 1% of frames. New Before files clear After.",
                  kTextSingleLine);
    PaintGeneratedFramesLine(PaintChangesSinceBefore(changes));
    DrawFrameImportButtons();
}

void FormatCell(wchar_t (&text)[kComparisonCellUnits], double value, const wchar_t* suffix) {
    if (value < 0) {
        CopyText(text, kComparisonCellUnits, kDash);
    } else {
        FormatText(text, L"%.2f%ls", value, suffix);
    }
}

} // namespace

ComparisonCells FormatComparisonCells(double before, double after, const wchar_t* suffix) {
    ComparisonCells cells;
    FormatCell(cells.before, before, suffix);
    FormatCell(cells.after, after, suffix);
    if (before < 0 || after < 0) {
        CopyText(cells.difference, kComparisonCellUnits, kDash);
    } else {
        // The difference of two percentages is in percentage points.
        const wchar_t* differenceSuffix = std::wcscmp(suffix, L"%") == 0 ? L" pp" : suffix;
        FormatText(cells.difference, L"%+.2f%ls", after - before, differenceSuffix);
    }
    return cells;
}

const wchar_t* VerdictWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::Better:
        return L"better";
    case Verdict::Worse:
        return L"worse";
    case Verdict::WithinNoise:
        return L"within noise";
    default:
        return L"no verdict";
    }
}

uint32_t VerdictColour(Verdict verdict) {
    return verdict == Verdict::Better  ? palette::RamAccent
           : verdict == Verdict::Worse ? palette::Warning
                                       : palette::SecondaryText;
}

JudgedCell FormatJudgedCell(const FigureComparison& figure, const wchar_t* suffix) {
    JudgedCell cell;
    FormatText(cell.change, L"%+.2f%ls %ls", figure.difference, suffix, VerdictWord(figure.verdict));
    FormatText(cell.interval, L"95%%: %+.2f to %+.2f", figure.low, figure.high);
    return cell;
}

void FormatCaptureLine(int slot, wchar_t* text, size_t units) {
    const FrameCapture& capture = appState.frameCaptures[slot];
    wchar_t name[kShownNameUnits + 1];
    WideApplicationName(capture.applicationName, name, kShownNameUnits + 1);
    const int runs = ImportedRunCount(slot);
    if (runs < 2) {
        FormatText(text, units, L"%ls    /    %d %ls    /    %.1f s    /    %ls", kSlotNames[slot],
                   capture.intervalCount, CountNoun(capture.intervalCount, L"interval", L"intervals"),
                   capture.durationSeconds, name);
        return;
    }
    // Several runs: their number and how far their average FPS spread, then their frames together.
    FormatText(text, units,
               L"%ls    /    %d runs, spread %.2f FPS    /    %d intervals    /    %.1f s    /    %ls",
               kSlotNames[slot], runs, ImportedRunSpread(slot).averageFps, capture.intervalCount,
               capture.durationSeconds, name);
}

bool FrameVerdictWorse() {
    const CaptureComparison* verdict = ImportedFramesVerdict();
    return verdict != nullptr && AnyFigureJudged(*verdict, Verdict::Worse);
}

bool OffersUndoOfChanges(const ChangesSinceBefore& changes) {
    return !appState.frameImportRejected && FrameVerdictWorse() && changes.restorableCount > 0;
}

void PaintComparisonRow(int y, const wchar_t* label, double before, double after, const wchar_t* suffix) {
    FillRoundRect(32, y, 856, 49, 12, palette::PanelFill);
    DrawLabel(48, y, 260, 49, kFontButton, palette::PrimaryText, label, kTextSingleLine);
    const ComparisonCells cells = FormatComparisonCells(before, after, suffix);
    DrawLabel(312, y, 180, 49, kFontButton, palette::PrimaryText, cells.before, kTextCentred);
    DrawLabel(500, y, 180, 49, kFontButton, palette::PrimaryText, cells.after, kTextCentred);
    DrawLabel(688, y, 180, 49, kFontButton, palette::Accent, cells.difference, kTextCentred);
    wchar_t values[os::kAccessibleDescriptionUnits];
    FormatText(values, L"Before %ls, After %ls, Difference %ls", cells.before, cells.after, cells.difference);
    AddAccessibleText(os::CanvasBox{32, y, 856, 49}, label, 0, values);
}

void PaintBenchmarkPage() {
    appState.pageCount = kBenchmarkSubPages;
    DrawButton(32, 552, 170, 34, L"Revert all", CaptureRuns() ? cmd::None : cmd::RevertAll, false);
    if (appState.pageIndex == kChartSubPage) {
        PaintFrameChart();
        DrawFrameImportButtons();
    } else {
        DrawLabel(312, 196, 180, 35, kFontSmall, palette::SecondaryText, L"Before", kTextCentred);
        DrawLabel(500, 196, 180, 35, kFontSmall, palette::SecondaryText, L"After", kTextCentred);
        DrawLabel(688, 196, 180, 35, kFontSmall, palette::SecondaryText, L"Difference", kTextCentred);
        if (appState.pageIndex == 0) {
            PaintUsageComparison();
        } else {
            PaintFrameComparison();
        }
    }
    DrawReadLabel(os::CanvasBox{478, 608, 404, 46}, kFontSmall, palette::SecondaryText,
                  L"Results stay in memory until you close Quillmarsh.", kTextSingleLine);
}

bool HandleBenchmarkCommand(CommandId id) {
    switch (id) {
    case cmd::RecordBefore:
        StartUsageCapture(0);
        return true;
    case cmd::RecordAfter:
        StartUsageCapture(1);
        return true;
    case cmd::ImportBefore:
        ImportFrameCapture(0);
        return true;
    case cmd::ImportAfter:
        ImportFrameCapture(1);
        return true;
    case cmd::CancelSample:
        if (!CaptureRuns()) {
            return false;
        }
        CancelUsageCapture();
        return true;
    default:
        return false;
    }
}
