// The cost of measuring one side of the chart sub-page: its figures and
// percentile curve (a sorted copy of the frames) and its time-axis columns,
// which the page does once a side each time the side's frames change, on the
// interface thread. Frames of about 7 ms with one hitch in a hundred.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/frame_chart.h"

namespace {

std::vector<double> Frames(int count) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(6.9, 0.8);
    std::vector<double> frames(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double frame = noise(random);
        frames[static_cast<size_t>(i)] = (i % 100 == 37 ? 2.5 : 1.0) * (frame < 0.5 ? 0.5 : frame);
    }
    return frames;
}

void BM_MeasureChartSide(benchmark::State& state) {
    const std::vector<double> frames = Frames(static_cast<int>(state.range(0)));
    auto series = std::make_unique<ChartSeries>();
    for (auto _ : state) {
        MeasureChartSeries(frames.data(), static_cast<int32_t>(frames.size()), series.get());
        MeasureTimeColumns(frames.data(), static_cast<int32_t>(frames.size()), series->durationSeconds,
                           series.get());
        benchmark::DoNotOptimize(series->percentileMs[0]);
    }
}
BENCHMARK(BM_MeasureChartSide)->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);

} // namespace
