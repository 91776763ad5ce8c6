/*
 * Compares two sets of measured runs and judges how their mean figures differ. Each resample draws
 * whole runs with replacement, has every drawn run resampled by its own BlockResampler, and
 * averages the figures. Quantiles found by bisection widen the result for small numbers of runs
 * and estimate how many runs a given difference needs. A RunSetComparer is used in a fixed order,
 * as CompareRunSets shows: PrepareNext until it returns true, then Draw, then Judge. Neither set
 * may be empty, since means divide by its size.
 */
#include "bench/frame_runs.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The verdict's interval leaves out this share of the resamples on each side
// (5% shared by three figures, as compare's).
constexpr double kVerdictTail = 1.0 / (kComparedFigures * 2 * 20);
constexpr double kPi = 3.14159265358979323846;

// The value x with probability(x) = p for an increasing probability, by halving.
template <typename Probability> double Invert(Probability probability, double p, double low, double high) {
    // Doubles the upper bound until the range holds p, so p must be a value the probability
    // reaches. For one degree of freedom and p = 0.99 the range 0 to 4 becomes 16 to 32, around
    // the answer of about 31.8.
    while (probability(high) < p) {
        low = high;
        high *= 2.0;
    }
    // The tolerance is relative to high, and the step limit ends the search even where that
    // tolerance is not met.
    for (int step = 0; step < 200 && high - low > 1e-12 * high; ++step) {
        const double middle = (low + high) / 2.0;
        (probability(middle) < p ? low : high) = middle;
    }
    return (low + high) / 2.0;
}

// The sum of squared offsets from the mean of one figure of the runs.
template <typename Figure> double SquaredOffsets(const std::vector<MeasuredRun>& runs, Figure figure) {
    double mean = 0.0;
    for (const MeasuredRun& run : runs) {
        mean += figure(*run.page);
    }
    mean /= static_cast<double>(runs.size());
    double squares = 0.0;
    for (const MeasuredRun& run : runs) {
        const double offset = figure(*run.page) - mean;
        squares += offset * offset;
    }
    return squares;
}

double AverageFps(const FrameCapture& page) {
    return page.averageFps;
}
double OnePercentLowFps(const FrameCapture& page) {
    return page.onePercentLowFps;
}
double Percentile99FrameMs(const FrameCapture& page) {
    return page.percentile99FrameMs;
}

// Averages the runs' figures rather than pooling their intervals, so a short run weighs as much as
// a long one.
ResampledFigures MeanOfRuns(const std::vector<MeasuredRun>& runs) {
    ResampledFigures mean{0.0, 0.0, 0.0};
    for (const MeasuredRun& run : runs) {
        mean.averageFps += run.page->averageFps;
        mean.onePercentLowFps += run.page->onePercentLowFps;
        mean.percentile99FrameMs += run.page->percentile99FrameMs;
    }
    const double count = static_cast<double>(runs.size());
    return ResampledFigures{mean.averageFps / count, mean.onePercentLowFps / count,
                            mean.percentile99FrameMs / count};
}

} // namespace

// For t of at least 0, the probability that a Student variable lies between -t and t; degrees must
// be at least 1. One degree and t = 1 give theta = pi / 4 and so 0.5; two degrees and t = sqrt(2)
// give sin(pi / 4), about 0.707.
double StudentCentralProbability(double t, int degrees) {
    // The finite series of a whole number of degrees of freedom, in the angle
    // theta = atan(t / sqrt(degrees)).
    const double theta = std::atan(t / std::sqrt(static_cast<double>(degrees)));
    const double cosine = std::cos(theta);
    const double squared = cosine * cosine;
    double term = 1.0;
    double sum = 1.0;
    if (degrees % 2 == 0) {
        for (int k = 2; k < degrees; k += 2) {
            term *= squared * (k - 1) / k;
            sum += term;
        }
        return std::sin(theta) * sum;
    }
    // With one degree only the angle counts; the cosine that starts the sum below belongs to three
    // degrees and more.
    if (degrees == 1) {
        return 2.0 * theta / kPi;
    }
    term = cosine;
    sum = cosine;
    for (int k = 3; k < degrees; k += 2) {
        term *= squared * (k - 1) / k;
        sum += term;
    }
    return 2.0 / kPi * (theta + std::sin(theta) * sum);
}

double StudentQuantile(double p, int degrees) {
    // (1 + central) / 2 turns the two-sided probability into the one below t. The search starts at
    // 0, where that is 0.5, so p must not be smaller.
    return Invert([degrees](double t) { return (1.0 + StudentCentralProbability(t, degrees)) / 2.0; }, p, 0.0,
                  4.0);
}

double NormalQuantile(double p) {
    return Invert([](double x) { return 0.5 * (1.0 + std::erf(x / std::sqrt(2.0))); }, p, 0.0, 4.0);
}

// Divides by one less than the number of runs: averages of 100, 102 and 104 fps have squared
// offsets of 8 and a spread of sqrt(8 / 2) = 2.
RunSpread SpreadOfRuns(const std::vector<MeasuredRun>& runs) {
    if (runs.size() < 2) {
        return RunSpread{false, 0.0, 0.0, 0.0};
    }
    const double degrees = static_cast<double>(runs.size() - 1);
    return RunSpread{true, std::sqrt(SquaredOffsets(runs, AverageFps) / degrees),
                     std::sqrt(SquaredOffsets(runs, OnePercentLowFps) / degrees),
                     std::sqrt(SquaredOffsets(runs, Percentile99FrameMs) / degrees)};
}

// Offsets are taken from each side's own mean, so a difference between the sides does not count as
// spread. A side with a single run adds nothing; when both are like that, -1.0 says there is no
// estimate.
double PooledAverageFpsSpread(const std::vector<MeasuredRun>& before, const std::vector<MeasuredRun>& after) {
    double squares = 0.0;
    size_t degrees = 0;
    for (const std::vector<MeasuredRun>* side : {&before, &after}) {
        if (side->size() >= 2) {
            squares += SquaredOffsets(*side, AverageFps);
            degrees += side->size() - 1;
        }
    }
    return degrees == 0 ? -1.0 : std::sqrt(squares / static_cast<double>(degrees));
}

int RunsToDetect(double spreadFps, double difference) {
    const double ratio = spreadFps * spreadFps / (difference * difference);
    // Written as a negation so that NaN, from zero spread over zero difference, also ends here.
    // The bound keeps the search below from running very long.
    if (!(ratio < 1e4)) {
        return 1000000;
    }
    // The quantiles themselves depend on the number of runs, so it is searched for upwards. A
    // spread of 2 fps and a difference of 4 give a ratio of 0.25: runs must reach half the squared
    // sum of the quantiles.
    for (int runs = 2;; ++runs) {
        const int degrees = 2 * runs - 2;
        const double quantiles =
            StudentQuantile(1.0 - kVerdictTail, degrees) + StudentQuantile(kDetectionPower, degrees);
        if (runs >= 2.0 * quantiles * quantiles * ratio) {
            return runs;
        }
    }
}

namespace {

// Drawing R of R runs with replacement spreads their mean by (R - 1) / R of
// the spread of means of R new runs; this undoes it.
double DrawnSpreadCorrection(size_t runs) {
    // Five runs give sqrt(5 / 4), about 1.118. A single run is always drawn as itself, so there is
    // nothing to scale up, and runs - 1 would be zero.
    return runs < 2 ? 1.0 : std::sqrt(static_cast<double>(runs) / static_cast<double>(runs - 1));
}

int DegreesOfFreedom(size_t runs) {
    return runs < 2 ? 0 : static_cast<int>(runs) - 1;
}

// A side's shortest run and the mean length of its runs.
VerdictBasis SideBasis(const std::vector<MeasuredRun>& runs) {
    // The shortest run stands for the side, so a long run cannot make up for a short one.
    int32_t shortest = runs.front().count;
    double seconds = 0.0;
    for (const MeasuredRun& run : runs) {
        shortest = std::min(shortest, run.count);
        seconds += run.page->durationSeconds;
    }
    return BasisOf(shortest, seconds / static_cast<double>(runs.size()));
}

RunSetDifference DifferenceOfMeans(size_t beforeRuns, size_t afterRuns) {
    const int degrees = DegreesOfFreedom(beforeRuns) + DegreesOfFreedom(afterRuns);
    // Three runs on each side leave 4 degrees: about 3.96 over 2.39, so a factor near 1.65. With
    // one run per side there are no degrees to compute a quantile from, and the factor stays 1.
    const double widening =
        degrees == 0 ? 1.0
                     : StudentQuantile(1.0 - kVerdictTail, degrees) / NormalQuantile(1.0 - kVerdictTail);
    return RunSetDifference{DrawnSpreadCorrection(beforeRuns), DrawnSpreadCorrection(afterRuns), widening};
}

} // namespace

bool RunSetResampler::PrepareNext() {
    // Builds at most one resampler per call, so a caller can do other work in between. Resampler i
    // belongs to run i, and calls after the last one change nothing.
    if (resamplers_.size() < runs_.size()) {
        const MeasuredRun& run = runs_[resamplers_.size()];
        resamplers_.push_back(std::make_unique<BlockResampler>(run.values, run.count));
    }
    return resamplers_.size() == runs_.size();
}

ResampledFigures RunSetResampler::Draw(SplitMix64& random) {
    const uint64_t runs = resamplers_.size();
    ResampledFigures mean{0.0, 0.0, 0.0};
    for (uint64_t drawn = 0; drawn < runs; ++drawn) {
        // A run drawn twice is resampled afresh each time, so its two contributions can differ.
        const ResampledFigures one = resamplers_[random.Below(runs)]->Draw(random);
        mean.averageFps += one.averageFps;
        mean.onePercentLowFps += one.onePercentLowFps;
        mean.percentile99FrameMs += one.percentile99FrameMs;
    }
    const double count = static_cast<double>(runs);
    return ResampledFigures{mean.averageFps / count, mean.onePercentLowFps / count,
                            mean.percentile99FrameMs / count};
}

int32_t RunSetResampler::ShortestBlock() const {
    // Needs at least one prepared resampler, whereas LongestBlock answers 0 without any.
    int32_t shortest = resamplers_.front()->BlockLength();
    for (const auto& resampler : resamplers_) {
        shortest = std::min(shortest, resampler->BlockLength());
    }
    return shortest;
}

int32_t RunSetResampler::LongestBlock() const {
    int32_t longest = 0;
    for (const auto& resampler : resamplers_) {
        longest = std::max(longest, resampler->BlockLength());
    }
    return longest;
}

RunSetComparer::RunSetComparer(const std::vector<MeasuredRun>& before, const std::vector<MeasuredRun>& after,
                               int resamples, uint64_t seed)
    : before_(before), after_(after), beforeResampler_(before), afterResampler_(after),
      resampling_(RunSetDraw{&beforeResampler_}, RunSetDraw{&afterResampler_}, MeanOfRuns(before),
                  MeanOfRuns(after), resamples, seed, DifferenceOfMeans(before.size(), after.size())) {}

RunSetComparison RunSetComparer::Judge() {
    RunSetComparison comparison{};
    CaptureComparison& figures = comparison.figures;
    // Assigns the whole structure, so the block lengths and the withholding of verdicts have to
    // come after it.
    figures = resampling_.Judge();
    figures.beforeBlockLength = beforeResampler_.LongestBlock();
    figures.afterBlockLength = afterResampler_.LongestBlock();
    WithholdUnsupportedVerdicts(&figures, SideBasis(before_), SideBasis(after_));
    comparison.beforeRuns = static_cast<int>(before_.size());
    comparison.afterRuns = static_cast<int>(after_.size());
    comparison.shortestBlock = std::min(beforeResampler_.ShortestBlock(), afterResampler_.ShortestBlock());
    comparison.longestBlock = std::max(beforeResampler_.LongestBlock(), afterResampler_.LongestBlock());
    comparison.beforeSpread = SpreadOfRuns(before_);
    comparison.afterSpread = SpreadOfRuns(after_);
    const double spread = PooledAverageFpsSpread(before_, after_);
    // 0 means that no side has two runs to estimate a spread from. Otherwise the difference to
    // detect is a fixed share of the before side's mean fps.
    comparison.runsNeeded =
        spread < 0.0 ? 0 : RunsToDetect(spread, kDetectedShare * MeanOfRuns(before_).averageFps);
    return comparison;
}

RunSetComparison CompareRunSets(const std::vector<MeasuredRun>& before, const std::vector<MeasuredRun>& after,
                                int resamples, uint64_t seed) {
    RunSetComparer comparer(before, after, resamples, seed);
    while (!comparer.PrepareNext()) {
    }
    comparer.Draw(resamples);
    return comparer.Judge();
}
