// The frames of the imported Before and After captures, in file order, kept
// for the verdict, and the verdict of the pair: the comparison framestats
// compare gives for the same captures (its resamples and its seed).
#pragma once

#include <cstdint>
#include <memory>

#include "bench/frame_bootstrap.h"
#include "core/scoped_memory.h"

// The frames of one reading in file order.
struct FramesInOrder {
    ScopedMemory<double> values;
    int32_t count;
};

// The figures of an accepted reading into *capture (as ComputeFrameFigures),
// with a copy of its frames, taken before the figures reorder them, in *order.
// A copy that memory cannot hold refuses the capture (FormatRefused).
FrameImportResult MeasureKeepingOrder(FrameIntervals* intervals, FrameCapture* capture, FramesInOrder* order);

// Keeps the frames of the capture just stored in slot and forgets the verdict.
void KeepImportedFrames(int slot, FramesInOrder frames, const FrameCapture& capture);

// The frames kept for the capture slot holds, in file order, with their count
// and the number of their keeping (each keeping or forgetting gives a new
// one); null and 0 when none are kept for it.
const double* ImportedFramesOf(int slot, int32_t* count, uint64_t* keptNumber);

// Forgets a slot's frames and the verdict.
void ForgetImportedFrames(int slot);

// The timer that draws the verdict's parts: short, and WM_TIMER comes only
// when no input waits, so the window answers between parts.
constexpr uint32_t kVerdictTimerId = 2;
constexpr uint32_t kVerdictTimerPeriodMs = 10;
// A part stops after this long (or this many resamples, whichever comes
// first): the verdict of two 500,000-frame captures takes about 350 ms.
constexpr uint64_t kVerdictPartMs = 40;
constexpr int kVerdictPartResamples = 250;

// Starts comparing the kept frames of Before and After when both belong to
// the captures the slots hold (else forgets the verdict), and the timer that
// draws its parts.
void JudgeImportedFrames();

// Whether a verdict is being worked out.
bool ImportedFramesVerdictPending();

// Draws the next part of the verdict (the first part prepares the frames);
// stops the timer when the verdict is done. Returns whether it is still pending.
bool ContinueImportedFramesVerdict();

// The verdict of the slots as they are, or null when there is none (a slot is
// empty, or its frames were not kept for the capture it holds).
const CaptureComparison* ImportedFramesVerdict();
