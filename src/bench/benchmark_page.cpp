#include "bench/benchmark_page.h"

#include <cstring>
#include <cwchar>

#include "bench/benchmark_layout.h"
#include "bench/frame_chart.h"
#include "bench/frame_import.h"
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

// The application name as UTF-16, valid UTF-8 exactly as Windows converts it;
// each byte that starts no valid sequence becomes one U+FFFD (Windows may group
// some broken sequences differently; the name is only shown). Cut to capacity - 1
// units, never inside a pair.
void WideApplicationName(const char* name, wchar_t* output, size_t capacity) {
    size_t written = 0;
    const size_t length = std::strlen(name);
    for (size_t at = 0; at < length && written + 1 < capacity;) {
        const unsigned char lead = static_cast<unsigned char>(name[at]);
        const size_t sequence = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        wchar_t units[3];
        size_t count = 0;
        if (at + sequence <= length && DecodeUtf8(name + at, sequence, units, 3, &count)) {
            if (written + count + 1 > capacity) {
                break; // never half a pair
            }
            for (size_t i = 0; i < count; ++i) {
                output[written++] = units[i];
            }
            at += sequence;
        } else {
            output[written++] = L'\uFFFD';
            ++at;
        }
    }
    output[written] = L'\0';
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

// What to do about the verdict, in plain words, and its colour: worse wins over
// better, and a withheld verdict says why.
const wchar_t* VerdictAdvice(const CaptureComparison& comparison, uint32_t* colour) {
    const FigureComparison* figures[] = {&comparison.averageFps, &comparison.onePercentLowFps,
                                         &comparison.percentile99FrameMs};
    bool worse = false;
    bool better = false;
    bool withheld = false;
    for (const FigureComparison* figure : figures) {
        worse = worse || figure->verdict == Verdict::Worse;
        better = better || figure->verdict == Verdict::Better;
        withheld = withheld || figure->verdict == Verdict::NoVerdict;
    }
    *colour = worse ? palette::Warning : better ? palette::RamAccent : palette::SecondaryText;
    if (worse) {
        return L"Worse after the change. To undo it, open Restore settings, or use Revert all.";
    }
    if (withheld) {
        return L"No verdict for some rows: repeat the scene for about as long as Before, a minute or more.";
    }
    if (better) {
        return L"Better after the change, beyond the run-to-run noise.";
    }
    return L"Within noise: no difference shown. Repeat the same scene to confirm before deciding.";
}

void PaintFrameStatus() {
    const FrameCapture& before = appState.frameCaptures[0];
    const CaptureComparison* verdict = ImportedFramesVerdict();
    const wchar_t* text = L"Use a single game and swap chain. Higher FPS and lower frame times are better.";
    uint32_t colour = palette::SecondaryText;
    if (appState.frameImportRejected) {
        text = Holds(before) ? L"Import rejected. Showing previously accepted data."
                             : L"Import rejected. No capture loaded.";
        colour = palette::Warning;
    } else if (verdict != nullptr) {
        text = VerdictAdvice(*verdict, &colour);
    } else if (ImportedFramesVerdictPending()) {
        text = L"Working out whether the difference is beyond the run-to-run noise\u2026";
    }
    DrawLabel(36, 468, 840, 32, kFontBody, colour, text, kTextSingleLine);
    AddAccessibleText(os::CanvasBox{36, 468, 840, 32}, text, os::kAccessibleStatusLine);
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

void DrawFrameImportButtons() {
    DrawButton(32, 608, 198, 46, L"Import Before", cmd::ImportBefore, false);
    DrawButton(245, 608, 198, 46, L"Import After",
               Holds(appState.frameCaptures[0]) ? cmd::ImportAfter : cmd::None, true);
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
    PaintFrameStatus();
    DrawReadLabel(os::CanvasBox{36, 500, 840, 32}, kFontBody, palette::SecondaryText,
                  L"1% low uses the mean duration of the slowest 1% of frames. New Before files clear After.",
                  kTextSingleLine);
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
    FormatText(text, units, L"%ls    /    %d %ls    /    %.1f s    /    %ls", kSlotNames[slot],
               capture.intervalCount, CountNoun(capture.intervalCount, L"interval", L"intervals"),
               capture.durationSeconds, name);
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
