/*
 * Holds the imported runs of both sides and works out their verdict in short parts driven by a
 * window timer. Keeping or forgetting a side drops the verdict; judging then arms the timer, and
 * each continuation builds the comparer, prepares a run or draws some resamples until the result
 * is stored. The comparers read the kept frames in place, so work in progress is stopped before
 * those frames change. What is kept counts only while it matches the capture in its slot, and the
 * queries check that each time.
 */
#include "bench/imported_frames.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/app_state.h"
#include "core/scoped_memory.h"
#include "os/desktop.h"
#include "os/window.h"

namespace {

// The capture is a copy of the side's figures, compared later with the slot to notice that the
// slot has moved on to something else.
struct KeptSide {
    std::vector<ReadRun> runs;
    FrameCapture capture; // the side they were kept for
    ChartSeries chart;    // of the first run, when chartMeasured
    bool chartMeasured;
};

KeptSide kept[2];
uint64_t keepings = 0; // numbers each keeping and forgetting
uint64_t keptNumbers[2] = {};
CaptureComparison verdict;
int runsNeeded = 0;
// While this is false, verdict and runsNeeded may hold the results of an earlier comparison and
// must not be shown.
bool judged = false;
bool pending = false;
// Made by the first part: they read the kept frames.
std::unique_ptr<PairComparison> judgingPair;
std::unique_ptr<RunSetComparer> judgingRuns;
bool runsPrepared = false;

// Must run before kept changes, because the comparers point into its frames. It leaves judged
// alone: a finished verdict survives it, and callers that drop the verdict clear the flag
// themselves.
void StopJudging() {
    if (pending) {
        os::StopWindowTimer(appState.mainWindow, kVerdictTimerId);
    }
    judgingPair.reset();
    judgingRuns.reset();
    runsPrepared = false;
    pending = false;
}

// Exact comparison of the doubles is enough because the kept figures are a copy, not a second
// calculation. Two captures with equal figures and the same name count as one.
bool SameCapture(const FrameCapture& a, const FrameCapture& b) {
    return a.intervalCount == b.intervalCount && a.averageFps == b.averageFps &&
           a.onePercentLowFps == b.onePercentLowFps && a.percentile99FrameMs == b.percentile99FrameMs &&
           a.durationSeconds == b.durationSeconds && std::strcmp(a.applicationName, b.applicationName) == 0;
}

// The slot still holds the side its runs were kept for.
bool KeptForSlot(int slot) {
    return !kept[slot].runs.empty() && SameCapture(kept[slot].capture, appState.frameCaptures[slot]);
}

// The result borrows the frames and figures, so it holds only while side.runs is unchanged. The
// loop must go by reference, or the pointers would lead into a temporary.
std::vector<MeasuredRun> MeasuredRuns(const KeptSide& side) {
    std::vector<MeasuredRun> runs;
    for (const ReadRun& run : side.runs) {
        runs.push_back(MeasuredRun{run.frames.values.get(), run.frames.count, &run.capture});
    }
    return runs;
}

bool OneRunEach() {
    return kept[0].runs.size() == 1 && kept[1].runs.size() == 1;
}

// The first part: the comparison framestats compare makes of these runs.
void BeginJudging() {
    // One run against three goes to the run set comparer; the pair comparison needs exactly one on
    // both sides.
    if (OneRunEach()) {
        const ReadRun& before = kept[0].runs[0];
        const ReadRun& after = kept[1].runs[0];
        judgingPair =
            std::make_unique<PairComparison>(before.frames.values.get(), before.frames.count, before.capture,
                                             after.frames.values.get(), after.frames.count, after.capture);
    } else {
        // The temporary vectors may go after this, as the comparer has its own; the frames they
        // point to must stay.
        judgingRuns = std::make_unique<RunSetComparer>(MeasuredRuns(kept[0]), MeasuredRuns(kept[1]));
    }
}

// Draws resamples for up to a part's time; whether every resample is drawn.
template <typename Comparison> bool DrawPart(Comparison& comparison) {
    // The clock is read between batches of ten, so a part can overrun its time by one batch. The
    // count caps it at 25 batches, 250 resamples.
    const uint64_t start = os::TickCount();
    bool done = false;
    for (int drawn = 0; !done && drawn < kVerdictPartResamples && os::TickCount() - start < kVerdictPartMs;
         drawn += 10) {
        done = comparison.Draw(10);
    }
    return done;
}

} // namespace

FrameImportResult MeasureKeepingOrder(FrameIntervals* intervals, FrameCapture* capture,
                                      FramesInOrder* order) {
    const size_t bytes = sizeof(double) * static_cast<size_t>(intervals->count);
    // malloc(0) may return null, which would look like a lack of memory, so an empty reading asks
    // for one byte.
    order->values.reset(static_cast<double*>(std::malloc(bytes == 0 ? 1 : bytes)));
    order->count = intervals->count;
    if (!order->values) {
        return FrameImportResult::FormatRefused;
    }
    std::memcpy(order->values.get(), intervals->values, bytes);
    return ComputeFrameFigures(intervals, capture);
}

FrameCapture SideOfRuns(const std::vector<ReadRun>& runs) {
    // Needs at least one run. Starting from a copy of the first keeps its name and the fields that
    // are not recalculated below.
    FrameCapture side = runs.front().capture;
    if (runs.size() == 1) {
        return side;
    }
    side.averageFps = 0.0;
    side.onePercentLowFps = 0.0;
    side.percentile99FrameMs = 0.0;
    side.durationSeconds = 0.0;
    side.intervalCount = 0;
    for (const ReadRun& run : runs) {
        side.averageFps += run.capture.averageFps;
        side.onePercentLowFps += run.capture.onePercentLowFps;
        side.percentile99FrameMs += run.capture.percentile99FrameMs;
        side.durationSeconds += run.capture.durationSeconds;
        side.intervalCount += run.capture.intervalCount;
        if (run.capture.generatedMultiplier > side.generatedMultiplier) {
            side.generatedMultiplier = run.capture.generatedMultiplier; // any run's generated frames
        }
    }
    // The mean is not weighted by length: runs of 60 and 90 FPS give 75 even if one lasted twice
    // as long. Intervals and seconds stay sums.
    const double count = static_cast<double>(runs.size());
    side.averageFps /= count;
    side.onePercentLowFps /= count;
    side.percentile99FrameMs /= count;
    return side;
}

void KeepImportedRuns(int slot, std::vector<ReadRun> runs, const FrameCapture& side,
                      const ChartSeries* chart) {
    // Comes first because a running comparison still points into the runs replaced below.
    StopJudging();
    kept[slot].runs = std::move(runs);
    kept[slot].capture = side;
    kept[slot].chartMeasured = chart != nullptr;
    if (chart != nullptr) {
        kept[slot].chart = *chart;
    }
    // Counting up before the assignment means no keeping gets number 0, which ImportedFramesOf
    // returns for nothing held.
    keptNumbers[slot] = ++keepings;
    judged = false;
}

const double* ImportedFramesOf(int slot, int32_t* count, uint64_t* keptNumber) {
    const bool held = KeptForSlot(slot);
    // KeptForSlot rules out an empty list, so front() is reached only when there is a first run.
    const FramesInOrder* first = held ? &kept[slot].runs.front().frames : nullptr;
    *count = held ? first->count : 0;
    *keptNumber = held ? keptNumbers[slot] : 0;
    return held ? first->values.get() : nullptr;
}

const ChartSeries* ImportedChartSeries(int slot) {
    return KeptForSlot(slot) && kept[slot].chartMeasured ? &kept[slot].chart : nullptr;
}

void ForgetImportedFrames(int slot) {
    StopJudging();
    // Empty runs alone make KeptForSlot false, so the old capture can stay in place.
    kept[slot].runs.clear();
    kept[slot].chartMeasured = false;
    keptNumbers[slot] = ++keepings;
    judged = false;
}

int ImportedRunCount(int slot) {
    return KeptForSlot(slot) ? static_cast<int>(kept[slot].runs.size()) : 0;
}

RunSpread ImportedRunSpread(int slot) {
    if (!KeptForSlot(slot)) {
        return RunSpread{false, 0.0, 0.0, 0.0};
    }
    return SpreadOfRuns(MeasuredRuns(kept[slot]));
}

// Only arms the timer; no comparing happens in this call. The old verdict is gone even when the
// slots do not match.
void JudgeImportedFrames() {
    StopJudging();
    judged = false;
    if (!KeptForSlot(0) || !KeptForSlot(1)) {
        return;
    }
    pending = true;
    os::StartWindowTimer(appState.mainWindow, kVerdictTimerId, kVerdictTimerPeriodMs);
}

bool ImportedFramesVerdictPending() {
    return pending;
}

bool ContinueImportedFramesVerdict() {
    if (!pending) {
        return false;
    }
    // Building the comparer takes a part of its own, and drawing starts with a later tick.
    if (!judgingPair && !judgingRuns) {
        BeginJudging();
        return true;
    }
    if (judgingRuns && !runsPrepared) {
        runsPrepared = judgingRuns->PrepareNext();
        return true;
    }
    if (judgingPair) {
        if (!DrawPart(*judgingPair)) {
            return true;
        }
        verdict = judgingPair->Judge();
        // One run a side has no spread between runs to estimate from, so the count of an earlier
        // comparison is cleared.
        runsNeeded = 0;
    } else {
        if (!DrawPart(*judgingRuns)) {
            return true;
        }
        const RunSetComparison runs = judgingRuns->Judge();
        verdict = runs.figures;
        runsNeeded = runs.runsNeeded;
    }
    // The results are copied out by now, so StopJudging may destroy the comparers; it also stops
    // the timer and clears pending.
    judged = true;
    StopJudging();
    return false;
}

const CaptureComparison* ImportedFramesVerdict() {
    // The slots are checked again here, so a capture replaced after judging hides the verdict
    // without anyone having to clear it.
    return judged && KeptForSlot(0) && KeptForSlot(1) ? &verdict : nullptr;
}

int ImportedRunsNeeded() {
    return ImportedFramesVerdict() != nullptr ? runsNeeded : 0;
}
