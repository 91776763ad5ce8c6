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
#include <memory>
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

// One side's runs, each made ready for its moving blocks one at a time.
class RunSetResampler {
  public:
    explicit RunSetResampler(const std::vector<MeasuredRun>& runs) : runs_(runs) {}
    RunSetResampler(const RunSetResampler&) = delete;
    RunSetResampler& operator=(const RunSetResampler&) = delete;

    // Makes the next run ready; whether every run is.
    bool PrepareNext();
    // Draws as many runs as the side has, with replacement, and blocks within
    // each; every run must be ready.
    ResampledFigures Draw(SplitMix64& random);
    int32_t ShortestBlock() const;
    int32_t LongestBlock() const;

  private:
    std::vector<MeasuredRun> runs_;
    std::vector<std::unique_ptr<BlockResampler>> resamplers_;
};

struct RunSetDraw {
    RunSetResampler* side;
    ResampledFigures operator()(SplitMix64& random) const { return side->Draw(random); }
};

// A resampled difference of side means: the measured one, moved by how far each
// side's draw strayed from its measured mean, scaled and widened as above.
struct RunSetDifference {
    double beforeCorrection;
    double afterCorrection;
    double widening;
    double operator()(double beforeDraw, double beforeFigure, double afterDraw, double afterFigure) const {
        const double straying =
            (afterDraw - afterFigure) * afterCorrection - (beforeDraw - beforeFigure) * beforeCorrection;
        return afterFigure - beforeFigure + widening * straying;
    }
};

// The comparison of several runs a side a part at a time, so the window can
// answer between parts: the runs made ready one per part, then the
// resamples. The runs' values must outlive it and are not copied; drawn in
// parts it gives the numbers of CompareRunSets.
class RunSetComparer {
  public:
    RunSetComparer(const std::vector<MeasuredRun>& before, const std::vector<MeasuredRun>& after,
                   int resamples = kResamples, uint64_t seed = kBootstrapSeed);
    RunSetComparer(const RunSetComparer&) = delete;
    RunSetComparer& operator=(const RunSetComparer&) = delete;

    // Makes one more run ready; whether every run of both sides is.
    bool PrepareNext() { return beforeResampler_.PrepareNext() && afterResampler_.PrepareNext(); }
    // Draws up to count more resamples once every run is ready; whether every resample is drawn.
    bool Draw(int count) { return resampling_.Draw(count); }
    // The comparison, once every resample is drawn.
    RunSetComparison Judge();

  private:
    std::vector<MeasuredRun> before_;
    std::vector<MeasuredRun> after_;
    RunSetResampler beforeResampler_;
    RunSetResampler afterResampler_;
    Resampling<RunSetDraw, RunSetDraw, RunSetDifference> resampling_;
};

RunSetComparison CompareRunSets(const std::vector<MeasuredRun>& before, const std::vector<MeasuredRun>& after,
                                int resamples = kResamples, uint64_t seed = kBootstrapSeed);
