#include "bootstrap.h"

#include <algorithm>

namespace {

int32_t CubeRootUp(int32_t n) {
    int32_t root = 1;
    while (static_cast<int64_t>(root) * root * root < n) {
        ++root;
    }
    return root;
}

// The percentile interval of sorted differences: the values at ranks
// floor(0.025 B) and ceil(0.975 B) - 1, 0-based.
FigureComparison Judge(double before, double after, std::vector<double>& differences, bool higherIsBetter) {
    std::sort(differences.begin(), differences.end());
    const size_t count = differences.size();
    FigureComparison figure{};
    figure.before = before;
    figure.after = after;
    figure.difference = after - before;
    figure.low = differences[count * 25 / 1000];
    figure.high = differences[(count * 975 + 999) / 1000 - 1];
    figure.verdict = JudgeInterval(figure.low, figure.high, higherIsBetter);
    return figure;
}

} // namespace

uint64_t SplitMix64::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t SplitMix64::Below(uint64_t bound) {
    return static_cast<uint32_t>(((Next() >> 32) * bound) >> 32);
}

BlockResampler::BlockResampler(const double* values, int32_t count)
    : values_(values, values + count), count_(count), blockLength_(CubeRootUp(count)),
      slowestCount_((count + 99) / 100) {
    const int32_t percentileIndex = (99 * count + 99) / 100 - 1;
    needed_ = count - percentileIndex;
    prefixSums_.resize(static_cast<size_t>(count) + 1);
    prefixSums_[0] = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        prefixSums_[i + 1] = prefixSums_[i] + values_[i];
    }
    // The threshold: the value with 3 x needed + 64 frames at or above it.
    const int32_t slowRank = std::max(0, count - std::min(count, 3 * needed_ + 64));
    gathered_ = values_;
    std::nth_element(gathered_.begin(), gathered_.begin() + slowRank, gathered_.end());
    const double threshold = gathered_[static_cast<size_t>(slowRank)];
    prefixSlow_.resize(static_cast<size_t>(count) + 1);
    prefixSlow_[0] = 0;
    for (int32_t i = 0; i < count; ++i) {
        const bool slow = values_[i] >= threshold;
        if (slow) {
            slowValues_.push_back(values_[i]);
        }
        prefixSlow_[i + 1] = prefixSlow_[i] + (slow ? 1 : 0);
    }
    starts_.resize(static_cast<size_t>((count + blockLength_ - 1) / blockLength_));
}

ResampledFigures BlockResampler::Draw(SplitMix64& random, bool gatherEveryFrame) {
    const int32_t blocks = static_cast<int32_t>(starts_.size());
    const uint64_t startChoices = static_cast<uint64_t>(count_ - blockLength_) + 1;
    const int32_t lastLength = count_ - (blocks - 1) * blockLength_;
    double sum = 0.0;
    int32_t slow = 0;
    for (int32_t b = 0; b < blocks; ++b) {
        const int32_t start = static_cast<int32_t>(random.Below(startChoices));
        const int32_t end = start + (b + 1 == blocks ? lastLength : blockLength_);
        starts_[static_cast<size_t>(b)] = start;
        sum += prefixSums_[static_cast<size_t>(end)] - prefixSums_[static_cast<size_t>(start)];
        slow += prefixSlow_[static_cast<size_t>(end)] - prefixSlow_[static_cast<size_t>(start)];
    }
    // With at least needed_ frames above the threshold, the slowest needed_
    // frames of the resample are all among them.
    const bool fromSlow = slow >= needed_ && !gatherEveryFrame;
    if (!fromSlow) {
        ++fullGathers_;
    }
    gathered_.clear();
    for (int32_t b = 0; b < blocks; ++b) {
        const int32_t start = starts_[static_cast<size_t>(b)];
        const int32_t end = start + (b + 1 == blocks ? lastLength : blockLength_);
        if (fromSlow) {
            gathered_.insert(gathered_.end(), slowValues_.begin() + prefixSlow_[static_cast<size_t>(start)],
                             slowValues_.begin() + prefixSlow_[static_cast<size_t>(end)]);
        } else {
            gathered_.insert(gathered_.end(), values_.begin() + start, values_.begin() + end);
        }
    }
    const auto lowestNeeded = gathered_.end() - needed_;
    std::nth_element(gathered_.begin(), lowestNeeded, gathered_.end());
    double slowest = 0.0;
    for (auto at = gathered_.end() - slowestCount_; at != gathered_.end(); ++at) {
        slowest += *at;
    }
    return ResampledFigures{1000.0 * count_ / sum, 1000.0 * slowestCount_ / slowest, *lowestNeeded};
}

Verdict JudgeInterval(double low, double high, bool higherIsBetter) {
    if (low > 0.0) {
        return higherIsBetter ? Verdict::Better : Verdict::Worse;
    }
    if (high < 0.0) {
        return higherIsBetter ? Verdict::Worse : Verdict::Better;
    }
    return Verdict::WithinNoise;
}

CaptureComparison CompareCaptures(const double* before, int32_t beforeCount, const FrameCapture& beforePage,
                                  const double* after, int32_t afterCount, const FrameCapture& afterPage,
                                  int resamples, uint64_t seed) {
    BlockResampler beforeResampler(before, beforeCount);
    BlockResampler afterResampler(after, afterCount);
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
    CaptureComparison comparison{};
    comparison.averageFps = Judge(beforePage.averageFps, afterPage.averageFps, averages, true);
    comparison.onePercentLowFps = Judge(beforePage.onePercentLowFps, afterPage.onePercentLowFps, lows, true);
    comparison.percentile99FrameMs =
        Judge(beforePage.percentile99FrameMs, afterPage.percentile99FrameMs, percentiles, false);
    comparison.beforeBlockLength = beforeResampler.BlockLength();
    comparison.afterBlockLength = afterResampler.BlockLength();
    comparison.resamples = resamples;
    comparison.seed = seed;
    return comparison;
}
