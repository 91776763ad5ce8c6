// compare: the differences of average FPS, 1% low FPS and the 99th percentile
// frame time between two captures, each with an interval from a moving-block
// bootstrap; the three intervals hold together with 95% confidence. Frames are
// not independent (a slow frame is often followed by another), so a resample
// is made of runs of consecutive frames: ceil(n^(1/3)) of them per block, block
// starts drawn uniformly, the last block cut to give n frames again.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/frame_csv.h"

constexpr int kResamples = 2000;
constexpr size_t kComparedFigures = 3;
constexpr uint64_t kBootstrapSeed = 20240607;
// A difference smaller than this share of the Before figure is within noise
// whatever its interval: one setting measured twice differs by more than the
// frames of one capture show.
constexpr double kSmallestVerdictShare = 0.01;

// SplitMix64: small, and the same numbers from every compiler.
class SplitMix64 {
  public:
    explicit SplitMix64(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // A whole number below bound (at most 2^32), from the high 32 bits.
    uint32_t Below(uint64_t bound);

  private:
    uint64_t state_;
};

// The three compared figures, as ComputeFrameFigures defines them.
struct ResampledFigures {
    double averageFps;
    double onePercentLowFps;
    double percentile99FrameMs;
};

// One capture's intervals, in file order, made ready for resampling. The
// average comes from prefix sums over the blocks. The slowest 1% and the 99th
// percentile come from the frames at or above a threshold found once (about
// three times as many as a slowest 1% needs, put in order once): each draw
// counts how often each of them was drawn and walks them from the slowest.
// When a draw holds too few of them, every frame it drew is gathered instead.
class BlockResampler {
  public:
    // blockLength 0: the default, ceil(n^(1/3)). values must outlive the
    // resampler (it keeps no copy: a long capture is large).
    BlockResampler(const double* values, int32_t count, int32_t blockLength = 0);
    int32_t BlockLength() const { return blockLength_; }
    ResampledFigures Draw(SplitMix64& random, bool gatherEveryFrame = false);
    // How many draws had too few frames above the threshold.
    int32_t FullGathers() const { return fullGathers_; }

  private:
    ResampledFigures FromSlowFrames(double sum);
    ResampledFigures FromEveryFrame(double sum);

    // A block from each start: its sum and its slow frames, in one place for
    // a draw's one random access per block.
    struct Block {
        double sum;
        int32_t slowBegin;
        int32_t slowEnd;
    };
    Block BlockAt(int32_t start, int32_t length) const;

    const double* values_;
    std::vector<double> prefixSums_;    // of values_, n + 1
    std::vector<int32_t> prefixSlow_;   // frames at or above the threshold before each index, n + 1
    std::vector<Block> fullBlocks_;     // per start, blockLength_ long
    std::vector<double> slowValues_;    // those frames, in file order
    std::vector<int32_t> slowestFirst_; // their indices into slowValues_, the slowest first
    std::vector<int32_t> drawnTimes_;   // per slow frame: how often the current draw holds it
    std::vector<int32_t> starts_;       // the blocks of the current draw
    std::vector<Block> drawn_;
    std::vector<double> gathered_; // every frame of a draw, made only when a draw needs them
    int32_t count_;
    int32_t blockLength_;
    int32_t lastLength_;
    int32_t slowestCount_; // ceil(n / 100)
    int32_t needed_;       // the slowest frames down to the 99th percentile
    int32_t fullGathers_ = 0;
};

// NoVerdict: the captures cannot support one (see Withheld).
enum class Verdict { Better, Worse, WithinNoise, NoVerdict };

// Why a figure has no verdict.
enum class Withheld {
    None,
    FewFrames, // the slowest 1% of a side's capture is fewer than kFewestSlowFrames frames
    Lengths,   // one side's captures last more than kLengthRatioLimit times as long as the other's
};

// The 1% low and the 99th percentile rest on the slowest 1% of frames alone:
// below this many, one frame more or less moves them by more than any setting
// (a capture of 125 frames has 2).
constexpr int32_t kFewestSlowFrames = 10;
// Two runs of one scene last about as long; when one side lasts over twice as
// long as the other, it holds moments (loading, a fight, a menu) the other has
// no part of, and their figures describe different play.
constexpr double kLengthRatioLimit = 2.0;

struct FigureComparison {
    double before;
    double after;
    double difference; // after - before
    double low;        // the 95% interval of the difference
    double high;
    Verdict verdict;
    Withheld withheld;
};

// What the verdicts rest on: per side, the slowest 1% of its shortest capture
// (in frames) and how long its captures last on average.
struct VerdictBasis {
    int32_t slowFrames;
    double seconds;
};

struct CaptureComparison {
    FigureComparison averageFps;
    FigureComparison onePercentLowFps;
    FigureComparison percentile99FrameMs; // lower is better
    int32_t beforeBlockLength;
    int32_t afterBlockLength;
    int resamples;
    uint64_t seed;
    VerdictBasis beforeBasis;
    VerdictBasis afterBasis;
};

// The basis of a side whose shortest capture has shortestCount frames.
VerdictBasis BasisOf(int32_t shortestCount, double meanSeconds);

// Withholds the verdicts the bases cannot support: every figure's when the
// sides' lengths differ by more than kLengthRatioLimit, the slowest-frame
// figures' when a side has fewer than kFewestSlowFrames of them.
void WithholdUnsupportedVerdicts(CaptureComparison* comparison, VerdictBasis before, VerdictBasis after);

// The figure, its difference, the percentile interval of the resampled
// differences (sorted in place) at compare's level, and the verdict.
FigureComparison JudgeDifferences(double before, double after, std::vector<double>& differences,
                                  bool higherIsBetter);

// The verdict of an interval: better when it lies wholly on the good side of 0.
Verdict JudgeInterval(double low, double high, bool higherIsBetter);

// The resampling loop of every comparison: resamples draws of each side from
// one generator seeded with seed (Before first), each figure's resampled
// difference as difference(beforeDraw, beforeFigure, afterDraw, afterFigure)
// gives it, judged around the measured figures. The block lengths are the
// caller's to fill in.
template <class DrawBefore, class DrawAfter, class Difference>
CaptureComparison CompareByResampling(DrawBefore drawBefore, DrawAfter drawAfter,
                                      const ResampledFigures& before, const ResampledFigures& after,
                                      int resamples, uint64_t seed, Difference difference) {
    SplitMix64 random(seed);
    std::vector<double> averages;
    std::vector<double> lows;
    std::vector<double> percentiles;
    for (int i = 0; i < resamples; ++i) {
        const ResampledFigures first = drawBefore(random);
        const ResampledFigures second = drawAfter(random);
        averages.push_back(
            difference(first.averageFps, before.averageFps, second.averageFps, after.averageFps));
        lows.push_back(difference(first.onePercentLowFps, before.onePercentLowFps, second.onePercentLowFps,
                                  after.onePercentLowFps));
        percentiles.push_back(difference(first.percentile99FrameMs, before.percentile99FrameMs,
                                         second.percentile99FrameMs, after.percentile99FrameMs));
    }
    CaptureComparison comparison{};
    comparison.averageFps = JudgeDifferences(before.averageFps, after.averageFps, averages, true);
    comparison.onePercentLowFps =
        JudgeDifferences(before.onePercentLowFps, after.onePercentLowFps, lows, true);
    comparison.percentile99FrameMs =
        JudgeDifferences(before.percentile99FrameMs, after.percentile99FrameMs, percentiles, false);
    comparison.resamples = resamples;
    comparison.seed = seed;
    return comparison;
}

// before and after are in file order; the pages are their figures.
CaptureComparison CompareCaptures(const double* before, int32_t beforeCount, const FrameCapture& beforePage,
                                  const double* after, int32_t afterCount, const FrameCapture& afterPage,
                                  int resamples = kResamples, uint64_t seed = kBootstrapSeed);
