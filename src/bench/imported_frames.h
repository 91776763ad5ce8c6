// The frames of the imported Before and After runs, in file order, kept for
// the verdict, and the verdict of the two sides: the comparison framestats
// compare gives for the same captures (its resamples and its seed): of one
// capture a side, or of several runs a side.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/frame_bootstrap.h"
#include "bench/frame_chart.h"
#include "bench/frame_runs.h"
#include "core/scoped_memory.h"

// The frames of one reading in file order.
struct FramesInOrder {
    ScopedMemory<double> values;
    int32_t count;
};

// One capture read for a side: its figures and its frames in file order.
struct ReadRun {
    FrameCapture capture;
    FramesInOrder frames;
};

// The most captures one side holds: each is kept whole (8 bytes a frame) and
// the verdict's tables take about 30 bytes a frame more.
constexpr int kMostRunsPerSide = 10;

// The figures of an accepted reading into *capture (as ComputeFrameFigures),
// with a copy of its frames, taken before the figures reorder them, in *order.
// A copy that memory cannot hold refuses the capture (FormatRefused).
FrameImportResult MeasureKeepingOrder(FrameIntervals* intervals, FrameCapture* capture, FramesInOrder* order);

// What a side of runs shows: the mean of the runs' figures, their intervals and
// seconds together, the first run's application name. One run is itself.
FrameCapture SideOfRuns(const std::vector<ReadRun>& runs);

// Keeps the runs of the side just stored in slot, with the chart's measure of
// its first run when the reading made it (else null), and forgets the verdict.
void KeepImportedRuns(int slot, std::vector<ReadRun> runs, const FrameCapture& side,
                      const ChartSeries* chart);

// The frames of the first run kept for the side slot holds, in file order,
// with their count and the number of their keeping (each keeping or forgetting
// gives a new one); null and 0 when none are kept for it.
const double* ImportedFramesOf(int slot, int32_t* count, uint64_t* keptNumber);

// The chart's measure of the side's first run, taken by the reading (its sort
// is the costly part, so the window never waits for it); null when none was.
const ChartSeries* ImportedChartSeries(int slot);

// Forgets a slot's runs and the verdict.
void ForgetImportedFrames(int slot);

// How many runs the slot holds (0 when none were kept for the capture it
// holds), and the spread between them (known with two runs or more).
int ImportedRunCount(int slot);
RunSpread ImportedRunSpread(int slot);

// The timer that draws the verdict's parts: short, and WM_TIMER comes only
// when no input waits, so the window answers between parts.
constexpr uint32_t kVerdictTimerId = 2;
constexpr uint32_t kVerdictTimerPeriodMs = 10;
// A part stops after this long (or this many resamples, whichever comes
// first): the verdict of two 500,000-frame captures takes about 350 ms.
constexpr uint64_t kVerdictPartMs = 40;
constexpr int kVerdictPartResamples = 250;

// Starts comparing the kept runs of Before and After when both belong to the
// captures the slots hold (else forgets the verdict), and the timer that draws
// its parts.
void JudgeImportedFrames();

// Whether a verdict is being worked out.
bool ImportedFramesVerdictPending();

// Draws the next part of the verdict (the first parts prepare the frames, one
// run a part when a side has several); stops the timer when the verdict is
// done. Returns whether it is still pending.
bool ContinueImportedFramesVerdict();

// The verdict of the slots as they are, or null when there is none (a slot is
// empty, or its frames were not kept for the capture it holds).
const CaptureComparison* ImportedFramesVerdict();

// About how many runs a side would show a 2% change of average FPS, from the
// spread between runs; 0 with no verdict or without two runs on any side.
int ImportedRunsNeeded();
