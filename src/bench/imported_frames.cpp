#include "bench/imported_frames.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/app_state.h"
#include "core/scoped_memory.h"
#include "os/desktop.h"
#include "os/window.h"

namespace {

struct KeptFrames {
    ScopedMemory<double> values;
    int32_t count;
    FrameCapture capture; // the capture they were kept for
};

KeptFrames kept[2];
uint64_t keepings = 0; // numbers each keeping and forgetting
uint64_t keptNumbers[2] = {};
CaptureComparison verdict;
bool judged = false;
bool pending = false;
std::unique_ptr<PairComparison> judging; // made by the first part: it reads the kept frames

void StopJudging() {
    if (pending) {
        os::StopWindowTimer(appState.mainWindow, kVerdictTimerId);
    }
    judging.reset();
    pending = false;
}

// The slot still holds the capture its frames were kept for.
bool KeptForSlot(int slot) {
    const KeptFrames& frames = kept[slot];
    const FrameCapture& held = appState.frameCaptures[slot];
    return frames.values && frames.count == held.intervalCount &&
           frames.capture.averageFps == held.averageFps &&
           frames.capture.onePercentLowFps == held.onePercentLowFps &&
           frames.capture.percentile99FrameMs == held.percentile99FrameMs &&
           frames.capture.durationSeconds == held.durationSeconds &&
           std::strcmp(frames.capture.applicationName, held.applicationName) == 0;
}

} // namespace

FrameImportResult MeasureKeepingOrder(FrameIntervals* intervals, FrameCapture* capture,
                                      FramesInOrder* order) {
    const size_t bytes = sizeof(double) * static_cast<size_t>(intervals->count);
    order->values.reset(static_cast<double*>(std::malloc(bytes == 0 ? 1 : bytes)));
    order->count = intervals->count;
    if (!order->values) {
        return FrameImportResult::FormatRefused;
    }
    std::memcpy(order->values.get(), intervals->values, bytes);
    return ComputeFrameFigures(intervals, capture);
}

void KeepImportedFrames(int slot, FramesInOrder frames, const FrameCapture& capture) {
    StopJudging();
    kept[slot].values = std::move(frames.values);
    kept[slot].count = frames.count;
    kept[slot].capture = capture;
    keptNumbers[slot] = ++keepings;
    judged = false;
}

const double* ImportedFramesOf(int slot, int32_t* count, uint64_t* keptNumber) {
    const bool held = KeptForSlot(slot);
    *count = held ? kept[slot].count : 0;
    *keptNumber = held ? keptNumbers[slot] : 0;
    return held ? kept[slot].values.get() : nullptr;
}

void ForgetImportedFrames(int slot) {
    StopJudging();
    kept[slot].values.reset();
    kept[slot].count = 0;
    keptNumbers[slot] = ++keepings;
    judged = false;
}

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
    if (!judging) {
        judging = std::make_unique<PairComparison>(kept[0].values.get(), kept[0].count, kept[0].capture,
                                                   kept[1].values.get(), kept[1].count, kept[1].capture);
        return true;
    }
    const uint64_t start = os::TickCount();
    bool done = false;
    for (int drawn = 0; !done && drawn < kVerdictPartResamples && os::TickCount() - start < kVerdictPartMs;
         drawn += 10) {
        done = judging->Draw(10);
    }
    if (!done) {
        return true;
    }
    verdict = judging->Judge();
    judged = true;
    StopJudging();
    return false;
}

const CaptureComparison* ImportedFramesVerdict() {
    return judged && KeptForSlot(0) && KeptForSlot(1) ? &verdict : nullptr;
}
