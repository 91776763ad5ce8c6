// compare and report with several runs a side: one setting is rarely measured
// well by one run of a scene, so each side may hold several captures of it.
// The interval comes from a two-level bootstrap: each resample draws the
// side's runs with replacement, then moving blocks within each drawn run (as
// one run a side does), so the spread between runs counts as well as the
// frames within them. A side's figure is the mean of its runs' figures.
//
// A few runs show less of their spread than there is: drawing R of R runs
// spreads their mean by (R - 1) / R of the spread of means of R new runs, and
// a spread measured from few runs is itself uncertain. So each side's
// straying from its mean is scaled back by sqrt(R / (R - 1)), and the
// resampled differences are widened around the measured one by Student's t
// quantile over the normal one at the verdict's level, with the runs' degrees
// of freedom (R - 1 of each side of two runs or more).
#pragma once

#include <cstdint>
#include <vector>

#include "bench/frame_bootstrap.h"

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

// The runs a side for the verdict's interval to leave out 0 with
// kDetectionPower, for runs whose average FPS spreads by spreadFps: the least
// n with n >= 2 (t + t_power)^2 spread^2 / difference^2, t at the verdict's
// level and t_power at the power, both with 2n - 2 degrees of freedom; at least 2.
int RunsToDetect(double spreadFps, double difference);

// P(|T| < t) for Student's t with a whole number of degrees of freedom.
double StudentCentralProbability(double t, int degrees);
// The p quantile of Student's t, for p above one half.
double StudentQuantile(double p, int degrees);
// The p quantile of the standard normal distribution, for p above one half.
double NormalQuantile(double p);

// The pooled standard deviation of average FPS between runs, over both sides;
// negative when no side has two runs.
double PooledAverageFpsSpread(const std::vector<MeasuredRun>& before, const std::vector<MeasuredRun>& after);

RunSetComparison CompareRunSets(const std::vector<MeasuredRun>& before, const std::vector<MeasuredRun>& after,
                                int resamples = kResamples, uint64_t seed = kBootstrapSeed);
