#include "runs.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The normal quantiles of the verdict's interval, which leaves out 1/120 of
// the resamples on each side (5% shared by three figures), and of the power.
constexpr double kVerdictQuantile = 2.3940; // 1 - 1/120
constexpr double kPowerQuantile = 0.8416;   // kDetectionPower, 0.8
static_assert(kDetectionPower == 0.8, "kPowerQuantile belongs to a power of 0.8");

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

// One side's runs, each ready for its moving blocks.
class RunSetResampler {
  public:
    explicit RunSetResampler(const std::vector<MeasuredRun>& runs) {
        for (const MeasuredRun& run : runs) {
            resamplers_.push_back(std::make_unique<BlockResampler>(run.values, run.count));
        }
    }

    // Draws as many runs as the side has, with replacement, and blocks within each.
    ResampledFigures Draw(SplitMix64& random) {
        const uint64_t runs = resamplers_.size();
        ResampledFigures mean{0.0, 0.0, 0.0};
        for (uint64_t drawn = 0; drawn < runs; ++drawn) {
            const ResampledFigures one = resamplers_[random.Below(runs)]->Draw(random);
            mean.averageFps += one.averageFps;
            mean.onePercentLowFps += one.onePercentLowFps;
            mean.percentile99FrameMs += one.percentile99FrameMs;
        }
        const double count = static_cast<double>(runs);
        return ResampledFigures{mean.averageFps / count, mean.onePercentLowFps / count,
                                mean.percentile99FrameMs / count};
    }

    int32_t ShortestBlock() const {
        int32_t shortest = resamplers_.front()->BlockLength();
        for (const auto& resampler : resamplers_) {
            shortest = std::min(shortest, resampler->BlockLength());
        }
        return shortest;
    }

    int32_t LongestBlock() const {
        int32_t longest = 0;
        for (const auto& resampler : resamplers_) {
            longest = std::max(longest, resampler->BlockLength());
        }
        return longest;
    }

  private:
    std::vector<std::unique_ptr<BlockResampler>> resamplers_;
};

} // namespace

RunSpread SpreadOfRuns(const std::vector<MeasuredRun>& runs) {
    if (runs.size() < 2) {
        return RunSpread{false, 0.0, 0.0, 0.0};
    }
    const double degrees = static_cast<double>(runs.size() - 1);
    return RunSpread{true, std::sqrt(SquaredOffsets(runs, AverageFps) / degrees),
                     std::sqrt(SquaredOffsets(runs, OnePercentLowFps) / degrees),
                     std::sqrt(SquaredOffsets(runs, Percentile99FrameMs) / degrees)};
}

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
    const double quantiles = kVerdictQuantile + kPowerQuantile;
    const double runs = 2.0 * quantiles * quantiles * spreadFps * spreadFps / (difference * difference);
    if (!(runs < 1e6)) {
        return 1000000;
    }
    return std::max(1, static_cast<int>(std::ceil(runs)));
}

RunSetComparison CompareRunSets(const std::vector<MeasuredRun>& before, const std::vector<MeasuredRun>& after,
                                int resamples, uint64_t seed) {
    RunSetResampler beforeResampler(before);
    RunSetResampler afterResampler(after);
    SplitMix64 random(seed);
    std::vector<double> averages;
    std::vector<double> lows;
    std::vector<double> percentiles;
    for (int i = 0; i < resamples; ++i) {
        const ResampledFigures first = beforeResampler.Draw(random);
        const ResampledFigures second = afterResampler.Draw(random);
        averages.push_back(second.averageFps - first.averageFps);
        lows.push_back(second.onePercentLowFps - first.onePercentLowFps);
        percentiles.push_back(second.percentile99FrameMs - first.percentile99FrameMs);
    }
    const ResampledFigures beforeMean = MeanOfRuns(before);
    const ResampledFigures afterMean = MeanOfRuns(after);
    RunSetComparison comparison{};
    CaptureComparison& figures = comparison.figures;
    figures.averageFps = JudgeDifferences(beforeMean.averageFps, afterMean.averageFps, averages, true);
    figures.onePercentLowFps =
        JudgeDifferences(beforeMean.onePercentLowFps, afterMean.onePercentLowFps, lows, true);
    figures.percentile99FrameMs =
        JudgeDifferences(beforeMean.percentile99FrameMs, afterMean.percentile99FrameMs, percentiles, false);
    figures.beforeBlockLength = beforeResampler.LongestBlock();
    figures.afterBlockLength = afterResampler.LongestBlock();
    figures.resamples = resamples;
    figures.seed = seed;
    comparison.beforeRuns = static_cast<int>(before.size());
    comparison.afterRuns = static_cast<int>(after.size());
    comparison.shortestBlock = std::min(beforeResampler.ShortestBlock(), afterResampler.ShortestBlock());
    comparison.longestBlock = std::max(beforeResampler.LongestBlock(), afterResampler.LongestBlock());
    comparison.beforeSpread = SpreadOfRuns(before);
    comparison.afterSpread = SpreadOfRuns(after);
    const double spread = PooledAverageFpsSpread(before, after);
    comparison.runsNeeded = spread < 0.0 ? 0 : RunsToDetect(spread, kDetectedShare * beforeMean.averageFps);
    return comparison;
}
