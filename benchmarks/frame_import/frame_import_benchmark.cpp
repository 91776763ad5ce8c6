// The frame-time import on a generated 500,000-row capture, from memory and
// from a file through the C library, from memory on each scan path of the
// splitter, and as framestats reads it, as a player's capture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/csv_scan.h"
#include "bench/frame_csv.h"
#include "bench/player_capture.h"
#include "capture_generator.h"

namespace {

const std::string& Capture() {
    static const std::string capture = GenerateCapture(500000);
    return capture;
}

void ImportFromMemory(benchmark::State& state) {
    const std::string& capture = Capture();
    for (auto _ : state) {
        MemoryBytes bytes{capture.data(), capture.size(), 0};
        FrameCapture figures;
        const FrameImportResult result = ReadFrameCapture(MemoryByteSource(&bytes), &figures);
        if (result != FrameImportResult::Accepted || figures.intervalCount != 500000) {
            state.SkipWithError("the generated capture was refused");
            break;
        }
        benchmark::DoNotOptimize(figures);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * capture.size()));
}
BENCHMARK(ImportFromMemory)->Unit(benchmark::kMillisecond);

// The argument is the CsvScanPath; a path the processor lacks is skipped.
void ImportOnScanPath(benchmark::State& state) {
    const CsvScanPath path = static_cast<CsvScanPath>(state.range(0));
    const CsvScanPath widest = WidestCsvScanPath();
    if (!UseCsvScanPath(path)) {
        state.SkipWithError("this processor lacks the scan path");
        return;
    }
    const std::string& capture = Capture();
    for (auto _ : state) {
        MemoryBytes bytes{capture.data(), capture.size(), 0};
        FrameCapture figures;
        if (ReadFrameCapture(MemoryByteSource(&bytes), &figures) != FrameImportResult::Accepted) {
            state.SkipWithError("the generated capture was refused");
            break;
        }
        benchmark::DoNotOptimize(figures);
    }
    UseCsvScanPath(widest);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * capture.size()));
}
BENCHMARK(ImportOnScanPath)
    ->ArgName("path")
    ->Arg(static_cast<int>(CsvScanPath::Bytes))
    ->Arg(static_cast<int>(CsvScanPath::Sse2))
    ->Arg(static_cast<int>(CsvScanPath::Avx2))
    ->Unit(benchmark::kMillisecond);

void ImportFromFile(benchmark::State& state) {
    std::FILE* file = std::tmpfile();
    const std::string& capture = Capture();
    std::fwrite(capture.data(), 1, capture.size(), file);
    for (auto _ : state) {
        std::rewind(file);
        FrameCapture figures;
        if (ReadFrameCapture(StdioByteSource(file), &figures) != FrameImportResult::Accepted) {
            state.SkipWithError("the generated capture was refused");
            break;
        }
        benchmark::DoNotOptimize(figures);
    }
    std::fclose(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * capture.size()));
}
BENCHMARK(ImportFromFile)->Unit(benchmark::kMillisecond);

// framestats' reading of the same plain capture, as a player's capture: it
// looks for metadata, short rows and a frame-generation column besides.
void ImportAsPlayerCapture(benchmark::State& state) {
    const std::string& capture = Capture();
    for (auto _ : state) {
        MemoryBytes bytes{capture.data(), capture.size(), 0};
        PlayerCaptureReading reading{false, nullptr, nullptr, nullptr, nullptr, 0.0};
        FrameIntervals intervals;
        FrameCapture figures;
        if (ReadPlayerCapture(MemoryByteSource(&bytes), nullptr, &reading, &intervals) !=
                FrameImportResult::Accepted ||
            ComputeFrameFigures(&intervals, &figures) != FrameImportResult::Accepted) {
            state.SkipWithError("the generated capture was refused");
            break;
        }
        benchmark::DoNotOptimize(figures);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * capture.size()));
}
BENCHMARK(ImportAsPlayerCapture)->Unit(benchmark::kMillisecond);

void SplitOneRow(benchmark::State& state) {
    const std::string& capture = Capture();
    const size_t start = capture.find('\n') + 1;
    const std::string row = capture.substr(start, capture.find('\n', start) - start + 1);
    char line[kCsvLineBytes];
    char* fields[kCsvFieldCapacity];
    for (auto _ : state) {
        row.copy(line, row.size());
        line[row.size()] = '\0';
        benchmark::DoNotOptimize(SplitCsvLine(line, fields));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * row.size()));
}
BENCHMARK(SplitOneRow);

} // namespace

BENCHMARK_MAIN();
