// The four figures the Benchmark page computes for frame times given in file order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "bench/frame_csv.h"

inline FrameCapture PageFiguresOf(const std::vector<double>& values) {
    FrameIntervals intervals;
    intervals.storage.reset(static_cast<double*>(std::malloc(sizeof(double) * values.size())));
    intervals.values = intervals.storage.get();
    std::copy(values.begin(), values.end(), intervals.values);
    intervals.count = static_cast<int32_t>(values.size());
    intervals.sum = std::accumulate(values.begin(), values.end(), 0.0);
    intervals.applicationName[0] = '\0';
    FrameCapture page;
    EXPECT_EQ(ComputeFrameFigures(&intervals, &page), FrameImportResult::Accepted);
    return page;
}
