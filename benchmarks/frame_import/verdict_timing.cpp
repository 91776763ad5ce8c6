// How long the Benchmark page's verdict of two 500,000-frame captures takes,
// and of three a side: the frames read once from generated captures (After 2%
// slower), then the comparison timed several times, at once and as the window
// draws it. Prints figures and judges nothing; built in both builds, so it
// also runs under Wine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/frame_bootstrap.h"
#include "bench/frame_csv.h"
#include "bench/frame_runs.h"
#include "bench/imported_frames.h"
#include "capture_generator.h"

namespace {

struct Side {
    std::vector<double> order;
    FrameCapture capture;
};

bool Read(const std::string& text, double scale, Side* side) {
    MemoryBytes bytes{text.data(), text.size(), 0};
    FrameIntervals intervals;
    if (ReadFrameIntervals(MemoryByteSource(&bytes), nullptr, &intervals) != FrameImportResult::Accepted) {
        return false;
    }
    for (int32_t i = 0; i < intervals.count; ++i) {
        intervals.values[i] *= scale;
    }
    intervals.sum *= scale;
    side->order.assign(intervals.values, intervals.values + intervals.count);
    return ComputeFrameFigures(&intervals, &side->capture) == FrameImportResult::Accepted;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Three runs a side (Before 1.0, 1.005 and 0.995; After 2% slower than each):
// CompareRunSets at once, then as the window draws it: the runs made ready one
// a part, then parts of at most kVerdictPartResamples.
void TimeThreeRunsASide(const std::string& text) {
    const double scales[2][3] = {{1.0, 1.005, 0.995}, {1.02, 1.025, 1.015}};
    std::vector<Side> sides[2];
    std::vector<MeasuredRun> runs[2];
    for (int side = 0; side < 2; ++side) {
        sides[side].resize(3);
        for (int run = 0; run < 3; ++run) {
            if (!Read(text, scales[side][run], &sides[side][static_cast<size_t>(run)])) {
                std::fprintf(stderr, "verdict_timing: the generated capture was refused\n");
                return;
            }
        }
        for (const Side& read : sides[side]) {
            runs[side].push_back(
                MeasuredRun{read.order.data(), static_cast<int32_t>(read.order.size()), &read.capture});
        }
    }
    std::vector<double> times;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        CompareRunSets(runs[0], runs[1]);
        times.push_back(MillisecondsSince(start));
    }
    std::vector<double> parts;
    const auto whole = std::chrono::steady_clock::now();
    auto start = whole;
    RunSetComparer window(runs[0], runs[1]);
    parts.push_back(MillisecondsSince(start));
    bool done = false;
    while (!done) {
        start = std::chrono::steady_clock::now();
        done = window.PrepareNext();
        parts.push_back(MillisecondsSince(start));
    }
    // The window's rule: 10 resamples at a time until kVerdictPartMs have passed or
    // kVerdictPartResamples are drawn.
    done = false;
    while (!done) {
        start = std::chrono::steady_clock::now();
        for (int drawn = 0; !done && drawn < kVerdictPartResamples &&
                            MillisecondsSince(start) < static_cast<double>(kVerdictPartMs);
             drawn += 10) {
            done = window.Draw(10);
        }
        parts.push_back(MillisecondsSince(start));
    }
    start = std::chrono::steady_clock::now();
    window.Judge();
    parts.push_back(MillisecondsSince(start));
    const double total = MillisecondsSince(whole);
    std::sort(times.begin(), times.end());
    std::printf("verdict of three 500,000-frame captures a side, %d resamples: median %.1f ms, fastest %.1f "
                "ms, slowest %.1f ms\n",
                kResamples, times[times.size() / 2], times.front(), times.back());
    std::printf("in parts: %zu parts (a run made ready a part, then resamples for up to %d ms a part), the "
                "longest %.1f ms, %.1f ms in all\n",
                parts.size(), static_cast<int>(kVerdictPartMs), *std::max_element(parts.begin(), parts.end()),
                total);
}

} // namespace

int main() {
    const std::string text = GenerateCapture(500000);
    Side before;
    Side after;
    if (!Read(text, 1.0, &before) || !Read(text, 1.02, &after)) {
        std::fprintf(stderr, "verdict_timing: the generated capture was refused\n");
        return 1;
    }
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const CaptureComparison comparison =
            CompareCaptures(before.order.data(), static_cast<int32_t>(before.order.size()), before.capture,
                            after.order.data(), static_cast<int32_t>(after.order.size()), after.capture);
        times.push_back(MillisecondsSince(start));
        if (comparison.averageFps.verdict == Verdict::NoVerdict) {
            std::fprintf(stderr, "verdict_timing: no verdict\n");
        }
    }
    // As the window draws it: the preparation, then parts of at most kVerdictPartResamples.
    std::vector<double> parts;
    const auto whole = std::chrono::steady_clock::now();
    auto start = whole;
    PairComparison window(before.order.data(), static_cast<int32_t>(before.order.size()), before.capture,
                          after.order.data(), static_cast<int32_t>(after.order.size()), after.capture);
    const double preparation = MillisecondsSince(start);
    bool done = false;
    while (!done) {
        start = std::chrono::steady_clock::now();
        done = window.Draw(kVerdictPartResamples);
        parts.push_back(MillisecondsSince(start));
    }
    start = std::chrono::steady_clock::now();
    window.Judge();
    const double judging = MillisecondsSince(start);
    const double total = MillisecondsSince(whole);
    std::sort(times.begin(), times.end());
    std::printf(
        "verdict of two 500,000-frame captures, %d resamples: median %.1f ms, fastest %.1f ms, slowest "
        "%.1f ms\n",
        kResamples, times[times.size() / 2], times.front(), times.back());
    std::printf(
        "in parts: preparation %.1f ms, %zu parts of %d resamples, the longest %.1f ms, judging %.1f ms, "
        "%.1f ms in all\n",
        preparation, parts.size(), kVerdictPartResamples, *std::max_element(parts.begin(), parts.end()),
        judging, total);
    TimeThreeRunsASide(text);
    return 0;
}
