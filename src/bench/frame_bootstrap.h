// The verdict of two captures, the window's and framestats compare's: the
// differences of average FPS, 1% low FPS and the 99th percentile frame time, each with an interval from a
// moving-block bootstrap; the three intervals hold together with 95% confidence. Frames are not independent
// (a slow frame is often followed by another), so a resample is made of runs of consecutive frames:
// ceil(n^(1/3)) of them per block, block starts drawn uniformly, the last block cut to give n frames again.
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

// The resampling of every comparison, a part at a time: resamples draws of
// each side from one generator seeded with seed (Before first), each figure's
// resampled difference as difference(beforeDraw, beforeFigure, afterDraw,
// afterFigure) gives it, judged around the measured figures. The draws come in
// the same order however many each Draw takes, so a comparison drawn in parts
// gives the numbers of one drawn at once.
template <class DrawBefore, class DrawAfter, class Difference> class Resampling {
  public:
    Resampling(DrawBefore drawBefore, DrawAfter drawAfter, const ResampledFigures& before,
               const ResampledFigures& after, int resamples, uint64_t seed, Difference difference)
        : drawBefore_(drawBefore), drawAfter_(drawAfter), difference_(difference), before_(before),
          after_(after), random_(seed), resamples_(resamples), seed_(seed) {
        averages_.reserve(static_cast<size_t>(resamples));
        lows_.reserve(static_cast<size_t>(resamples));
        percentiles_.reserve(static_cast<size_t>(resamples));
    }

    // Draws up to count more resamples; whether every resample is drawn.
    bool Draw(int count) {
        for (int i = 0; i < count && drawn_ < resamples_; ++i, ++drawn_) {
            const ResampledFigures first = drawBefore_(random_);
            const ResampledFigures second = drawAfter_(random_);
            averages_.push_back(
                difference_(first.averageFps, before_.averageFps, second.averageFps, after_.averageFps));
            lows_.push_back(difference_(first.onePercentLowFps, before_.onePercentLowFps,
                                        second.onePercentLowFps, after_.onePercentLowFps));
            percentiles_.push_back(difference_(first.percentile99FrameMs, before_.percentile99FrameMs,
                                               second.percentile99FrameMs, after_.percentile99FrameMs));
        }
        return drawn_ >= resamples_;
    }

    int Drawn() const { return drawn_; }

    // The verdicts, once every resample is drawn (it sorts the differences).
    // The block lengths are the caller's to fill in.
    CaptureComparison Judge() {
        CaptureComparison comparison{};
        comparison.averageFps = JudgeDifferences(before_.averageFps, after_.averageFps, averages_, true);
        comparison.onePercentLowFps =
            JudgeDifferences(before_.onePercentLowFps, after_.onePercentLowFps, lows_, true);
        comparison.percentile99FrameMs =
            JudgeDifferences(before_.percentile99FrameMs, after_.percentile99FrameMs, percentiles_, false);
        comparison.resamples = resamples_;
        comparison.seed = seed_;
        return comparison;
    }

  private:
    DrawBefore drawBefore_;
    DrawAfter drawAfter_;
    Difference difference_;
    ResampledFigures before_;
    ResampledFigures after_;
    SplitMix64 random_;
    int resamples_;
    uint64_t seed_;
    int drawn_ = 0;
    std::vector<double> averages_;
    std::vector<double> lows_;
    std::vector<double> percentiles_;
};

// The resampling at once.
template <class DrawBefore, class DrawAfter, class Difference>
CaptureComparison CompareByResampling(DrawBefore drawBefore, DrawAfter drawAfter,
                                      const ResampledFigures& before, const ResampledFigures& after,
                                      int resamples, uint64_t seed, Difference difference) {
    Resampling<DrawBefore, DrawAfter, Difference> resampling(drawBefore, drawAfter, before, after, resamples,
                                                             seed, difference);
    resampling.Draw(resamples);
    return resampling.Judge();
}

// One draw of a capture's resampler.
struct ResamplerDraw {
    BlockResampler* resampler;
    ResampledFigures operator()(SplitMix64& random) const { return resampler->Draw(random); }
};

// One run a side: the difference of the two draws.
struct DrawnDifference {
    double operator()(double beforeDraw, double /*beforeFigure*/, double afterDraw,
                      double /*afterFigure*/) const {
        return afterDraw - beforeDraw;
    }
};

// The comparison of two captures, drawn a part at a time, so the window can
// answer between parts. before and after are in file order, must outlive it
// and are not copied; the pages are their figures.
class PairComparison {
  public:
    PairComparison(const double* before, int32_t beforeCount, const FrameCapture& beforePage,
                   const double* after, int32_t afterCount, const FrameCapture& afterPage,
                   int resamples = kResamples, uint64_t seed = kBootstrapSeed);
    PairComparison(const PairComparison&) = delete;
    PairComparison& operator=(const PairComparison&) = delete;

    // Draws up to count more resamples; whether every resample is drawn.
    bool Draw(int count) { return resampling_.Draw(count); }
    int Drawn() const { return resampling_.Drawn(); }
    // The comparison, once every resample is drawn.
    CaptureComparison Judge();

  private:
    BlockResampler beforeResampler_;
    BlockResampler afterResampler_;
    VerdictBasis beforeBasis_;
    VerdictBasis afterBasis_;
    Resampling<ResamplerDraw, ResamplerDraw, DrawnDifference> resampling_;
};

// before and after are in file order; the pages are their figures.
CaptureComparison CompareCaptures(const double* before, int32_t beforeCount, const FrameCapture& beforePage,
                                  const double* after, int32_t afterCount, const FrameCapture& afterPage,
                                  int resamples = kResamples, uint64_t seed = kBootstrapSeed);
