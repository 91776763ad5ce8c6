#include "bootstrap.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t CubeRootUp(int32_t n) {
    int32_t root = 1;
    while (static_cast<int64_t>(root) * root * root < n) {
        ++root;
    }
    return root;
}

// The percentile interval of the resampled differences. Each of the three
// figures leaves out 5% / 3 of them, half on each side, so that the three
// intervals hold together with 95% confidence (each alone with 98.3%).
FigureComparison Judge(double before, double after, std::vector<double>& differences, bool higherIsBetter) {
    std::sort(differences.begin(), differences.end());
    const size_t count = differences.size();
    const size_t outside = kComparedFigures * 2 * 20; // 1 / (5% / 3 / 2)
    FigureComparison figure{};
    figure.before = before;
    figure.after = after;
    figure.difference = after - before;
    figure.low = differences[count / outside];
    figure.high = differences[(count * (outside - 1) + outside - 1) / outside - 1];
    const bool noticeable = std::fabs(figure.difference) >= kSmallestVerdictShare * std::fabs(before);
    figure.verdict =
        noticeable ? JudgeInterval(figure.low, figure.high, higherIsBetter) : Verdict::WithinNoise;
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

BlockResampler::BlockResampler(const double* values, int32_t count, int32_t blockLength)
    : values_(values), count_(count),
      blockLength_(blockLength > 0 ? std::min(blockLength, count) : CubeRootUp(count)),
      slowestCount_(static_cast<int32_t>((int64_t{count} + 99) / 100)) {
    const int32_t percentileIndex = static_cast<int32_t>((99 * int64_t{count} + 99) / 100 - 1);
    needed_ = count - percentileIndex;
    const int32_t blocks = (count + blockLength_ - 1) / blockLength_;
    lastLength_ = count - (blocks - 1) * blockLength_;
    starts_.resize(static_cast<size_t>(blocks));
    drawn_.resize(static_cast<size_t>(blocks));

    prefixSums_.resize(static_cast<size_t>(count) + 1);
    prefixSums_[0] = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        prefixSums_[i + 1] = prefixSums_[i] + values_[i];
    }
    // The threshold: the value with 3 x needed + 64 frames at or above it.
    const int32_t slowRank = std::max(0, count - std::min(count, 3 * needed_ + 64));
    std::vector<double> ordered(values_, values_ + count);
    std::nth_element(ordered.begin(), ordered.begin() + slowRank, ordered.end());
    const double threshold = ordered[static_cast<size_t>(slowRank)];
    ordered = std::vector<double>();
    prefixSlow_.resize(static_cast<size_t>(count) + 1);
    prefixSlow_[0] = 0;
    for (int32_t i = 0; i < count; ++i) {
        const bool slow = values_[i] >= threshold;
        if (slow) {
            slowValues_.push_back(values_[i]);
        }
        prefixSlow_[i + 1] = prefixSlow_[i] + (slow ? 1 : 0);
    }
    slowestFirst_.resize(slowValues_.size());
    for (size_t i = 0; i < slowestFirst_.size(); ++i) {
        slowestFirst_[i] = static_cast<int32_t>(i);
    }
    std::sort(slowestFirst_.begin(), slowestFirst_.end(), [this](int32_t left, int32_t right) {
        return slowValues_[static_cast<size_t>(left)] > slowValues_[static_cast<size_t>(right)];
    });
    drawnTimes_.resize(slowValues_.size() + 1);
    fullBlocks_.resize(static_cast<size_t>(count - blockLength_) + 1);
    for (size_t start = 0; start < fullBlocks_.size(); ++start) {
        fullBlocks_[start] = BlockAt(static_cast<int32_t>(start), blockLength_);
    }
}

BlockResampler::Block BlockResampler::BlockAt(int32_t start, int32_t length) const {
    const size_t begin = static_cast<size_t>(start);
    const size_t end = begin + static_cast<size_t>(length);
    return Block{prefixSums_[end] - prefixSums_[begin], prefixSlow_[begin], prefixSlow_[end]};
}

ResampledFigures BlockResampler::Draw(SplitMix64& random, bool gatherEveryFrame) {
    const int32_t blocks = static_cast<int32_t>(starts_.size());
    const uint64_t startChoices = static_cast<uint64_t>(count_ - blockLength_) + 1;
    for (int32_t& start : starts_) {
        start = static_cast<int32_t>(random.Below(startChoices));
    }
    // The blocks lie anywhere in a large table: ask for them well ahead.
    constexpr int32_t kAhead = 16;
    for (int32_t b = 0; b < std::min(kAhead, blocks); ++b) {
        __builtin_prefetch(&fullBlocks_[static_cast<size_t>(starts_[static_cast<size_t>(b)])]);
    }
    double sum = 0.0;
    int32_t slow = 0;
    for (int32_t b = 0; b + 1 < blocks; ++b) {
        if (b + kAhead < blocks) {
            __builtin_prefetch(&fullBlocks_[static_cast<size_t>(starts_[static_cast<size_t>(b + kAhead)])]);
        }
        const Block& block = fullBlocks_[static_cast<size_t>(starts_[static_cast<size_t>(b)])];
        drawn_[static_cast<size_t>(b)] = block;
        sum += block.sum;
        slow += block.slowEnd - block.slowBegin;
    }
    const Block last = BlockAt(starts_.back(), lastLength_);
    drawn_.back() = last;
    sum += last.sum;
    slow += last.slowEnd - last.slowBegin;
    // With at least needed_ drawn frames at or above the threshold, the
    // slowest needed_ frames of the draw are all among them.
    if (slow >= needed_ && !gatherEveryFrame) {
        return FromSlowFrames(sum);
    }
    ++fullGathers_;
    return FromEveryFrame(sum);
}

ResampledFigures BlockResampler::FromSlowFrames(double sum) {
    // Each block adds one to the slow frames it covers: marked at both ends, then summed up.
    std::fill(drawnTimes_.begin(), drawnTimes_.end(), 0);
    for (const Block& block : drawn_) {
        ++drawnTimes_[static_cast<size_t>(block.slowBegin)];
        --drawnTimes_[static_cast<size_t>(block.slowEnd)];
    }
    int32_t running = 0;
    for (int32_t& times : drawnTimes_) {
        running += times;
        times = running;
    }
    double slowest = 0.0;
    int32_t taken = 0;
    for (const int32_t index : slowestFirst_) {
        const int32_t times = drawnTimes_[static_cast<size_t>(index)];
        if (times == 0) {
            continue;
        }
        const double value = slowValues_[static_cast<size_t>(index)];
        if (taken < slowestCount_) {
            slowest += value * std::min(times, slowestCount_ - taken);
        }
        taken += times;
        if (taken >= needed_) {
            return ResampledFigures{1000.0 * count_ / sum, 1000.0 * slowestCount_ / slowest, value};
        }
    }
    return FromEveryFrame(sum); // not reached: the draw holds needed_ of them
}

ResampledFigures BlockResampler::FromEveryFrame(double sum) {
    gathered_.clear();
    const int32_t blocks = static_cast<int32_t>(starts_.size());
    for (int32_t b = 0; b < blocks; ++b) {
        const int32_t start = starts_[static_cast<size_t>(b)];
        const int32_t end = start + (b + 1 == blocks ? lastLength_ : blockLength_);
        gathered_.insert(gathered_.end(), values_ + start, values_ + end);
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
    const auto figuresOf = [](const FrameCapture& page) {
        return ResampledFigures{page.averageFps, page.onePercentLowFps, page.percentile99FrameMs};
    };
    CaptureComparison comparison =
        CompareByResampling([&beforeResampler](SplitMix64& random) { return beforeResampler.Draw(random); },
                            [&afterResampler](SplitMix64& random) { return afterResampler.Draw(random); },
                            figuresOf(beforePage), figuresOf(afterPage), resamples, seed,
                            [](double beforeDraw, double /*beforeFigure*/, double afterDraw,
                               double /*afterFigure*/) { return afterDraw - beforeDraw; });
    comparison.beforeBlockLength = beforeResampler.BlockLength();
    comparison.afterBlockLength = afterResampler.BlockLength();
    WithholdUnsupportedVerdicts(&comparison, BasisOf(beforeCount, beforePage.durationSeconds),
                                BasisOf(afterCount, afterPage.durationSeconds));
    return comparison;
}

VerdictBasis BasisOf(int32_t shortestCount, double meanSeconds) {
    return VerdictBasis{static_cast<int32_t>((int64_t{shortestCount} + 99) / 100), meanSeconds};
}

void WithholdUnsupportedVerdicts(CaptureComparison* comparison, VerdictBasis before, VerdictBasis after) {
    comparison->beforeBasis = before;
    comparison->afterBasis = after;
    const double longer = std::max(before.seconds, after.seconds);
    const double shorter = std::min(before.seconds, after.seconds);
    const bool lengthsDiffer = !(longer <= kLengthRatioLimit * shorter);
    const bool fewFrames = std::min(before.slowFrames, after.slowFrames) < kFewestSlowFrames;
    const auto withhold = [](FigureComparison& figure, Withheld why) {
        figure.verdict = Verdict::NoVerdict;
        figure.withheld = why;
    };
    for (FigureComparison* figure :
         {&comparison->averageFps, &comparison->onePercentLowFps, &comparison->percentile99FrameMs}) {
        if (lengthsDiffer) {
            withhold(*figure, Withheld::Lengths);
        } else if (fewFrames && figure != &comparison->averageFps) {
            withhold(*figure, Withheld::FewFrames);
        }
    }
}

FigureComparison JudgeDifferences(double before, double after, std::vector<double>& differences,
                                  bool higherIsBetter) {
    return Judge(before, after, differences, higherIsBetter);
}
