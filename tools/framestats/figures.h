// The figures framestats prints for one capture: the four of the Benchmark
// page, exactly as the program computes them, and the ones a player who tests
// settings also asks for. Definitions in words are in --help and the README.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/frame_csv.h"

// A frame is a stutter when it is longer than kStutterFactor times the median
// of up to kStutterNeighbours frames on each side of it.
constexpr int kStutterNeighbours = 5;
constexpr double kStutterFactor = 2.0;

struct FrameFigures {
    FrameCapture page; // the four figures, the interval count and the application
    double medianFrameMs;
    double percentile999FrameMs;
    double pointOnePercentLowFps;
    double frameTimeDeviationMs; // of all frames, dividing by their count
    int32_t stutterFrames;
    double stutterPercent;
};

// The stutter frames of intervals in file order.
int32_t CountStutterFrames(const double* intervals, int32_t count);

// Where those stutter frames are, in file order (for drawing them).
std::vector<int32_t> StutterFrameIndices(const double* intervals, int32_t count);

// Every figure of a reading. The order-dependent ones come first, in file
// order; the rest by selection, never a full sort. Reorders intervals->values.
FrameImportResult ComputeAllFigures(FrameIntervals* intervals, FrameFigures* figures);
