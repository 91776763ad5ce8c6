// compare and report with several runs a side: one setting is rarely measured
// well by one run of a scene, so each side may hold several captures of it.
// The interval comes from a two-level bootstrap: each resample draws the
// side's runs with replacement, then moving blocks within each drawn run (as
// one run a side does), so the spread between runs counts as well as the
// frames within them. A side's figure is the mean of its runs' figures.
#pragma once

#include <cstdint>
#include <vector>

#include "bootstrap.h"

// The difference of average FPS that runsNeeded is about, as a share of Before.
constexpr double kDetectedShare = 0.02;
// The chance of a "better" or "worse" verdict that runsNeeded aims at for a
// real difference of kDetectedShare.
constexpr double kDetectionPower = 0.8;

// One run: its intervals in file order and its figures.
struct MeasuredRun {
    const double* values;
    int32_t count;
    const FrameCapture* page;
};

// The standard deviation between the runs of a side (dividing by runs - 1);
// known only with two runs or more.
struct RunSpread {
    bool known;
    double averageFps;
    double onePercentLowFps;
    double percentile99FrameMs;
};

struct RunSetComparison {
    CaptureComparison figures; // the side means, their differences and intervals
    int beforeRuns;
    int afterRuns;
    int32_t shortestBlock; // the moving blocks of the runs, ceil(n^(1/3)) each
    int32_t longestBlock;
    RunSpread beforeSpread;
    RunSpread afterSpread;
    // About how many runs a side detect a kDetectedShare difference of average
    // FPS with kDetectionPower; 0 when no side has two runs to measure the spread.
    int runsNeeded;
};

RunSpread SpreadOfRuns(const std::vector<MeasuredRun>& runs);

// The runs a side for a two-sided interval at the verdict's level to leave
// out 0 with kDetectionPower, for runs whose average FPS spreads by
// spreadFps: 2 (z + z_power)^2 spread^2 / difference^2, at least 1.
int RunsToDetect(double spreadFps, double difference);

// The pooled standard deviation of average FPS between runs, over both sides;
// negative when no side has two runs.
double PooledAverageFpsSpread(const std::vector<MeasuredRun>& before, const std::vector<MeasuredRun>& after);

RunSetComparison CompareRunSets(const std::vector<MeasuredRun>& before, const std::vector<MeasuredRun>& after,
                                int resamples = kResamples, uint64_t seed = kBootstrapSeed);
