// Per-frame CSV captures: the strict reader that reduces one capture to its
// four figures, the program's reading. It is a small library of its own
// (frame_capture): the splitter (csv_scan), the lines (csv_lines), the numbers
// (csv_number), the rows (frame_rows, whose hook framestats adds its rules
// through) and the figures (frame_figures). It reads bytes from a ByteSource,
// so the program (the file port), framestats (the C library), the benchmark
// and the fuzzers (memory) share one implementation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "bench/csv_lines.h"
#include "bench/csv_scan.h"
#include "core/app_state.h"
#include "core/scoped_memory.h"

constexpr int32_t kFrameRowLimit = 500001;
constexpr int32_t kFrameIntervalLimit = 500000;
constexpr int32_t kFrameIntervalMinimum = 100;
// The most data rows any reading counts: its row and interval counts are int32_t.
constexpr int32_t kFrameRowsReadable = INT32_MAX;

enum class FrameImportResult : int32_t {
    Accepted = 0,
    FormatRefused = 1, // everything but a mixed capture
    MixedCapture = 2,  // two applications, process ids or swap chains
    NoRowSelected = 3, // a row filter that matches no data row
    TooLarge = 4,      // more frames than memory holds (never in the program's reading)
};

// Which data rows count. A null member selects every value of its column; a
// set one selects the rows whose Application, ProcessID or SwapChainAddress
// field equals it, ignoring ASCII case (a capture without that column has no
// such row). The other rows are still read and must be well formed (field
// count, line length), and only the selected ones give intervals, whatever
// their other identity columns hold (a filter is never a mixed capture; the
// application name is the first selected row's); "the first data row", whose
// value may be empty, NA or 0, is the first selected one.
struct FrameRowFilter {
    const char* application;
    const char* processId;
    const char* swapChain;
};

// The intervals of an accepted reading, in file order: values[0..count),
// their sum and the application of the selected rows. storage owns the array
// (the reading's one allocation, which a reading without the program's limits
// grows as it goes).
struct FrameIntervals {
    ScopedMemory<double> storage;
    double* values;
    int32_t count;
    double sum;
    char applicationName[sizeof(FrameCapture::applicationName)];
};

// Reads and checks a whole capture; filter may be null (every row, as the
// program reads). On Accepted, *intervals holds what was read; otherwise it is
// left undefined. NoRowSelected only comes with a filter, and only when the
// capture is otherwise well formed.
FrameImportResult ReadFrameIntervals(ByteSource source, const FrameRowFilter* filter,
                                     FrameIntervals* intervals);

// count evenly spaced values of values[0, n), in ascending order: samples[j]
// estimates the element at index j * n / count of an ascending order, a bound
// for a selection over fewer elements.
void SortedSamples(const double* values, int32_t n, double* samples, int32_t count);

// The four figures, the interval count and the application name of a reading;
// refuses fewer than 100 intervals. Reorders intervals->values: the slowest
// ceil(n / 100) + 1 end up in ascending order at the end, the others, all no
// greater, before them.
FrameImportResult ComputeFrameFigures(FrameIntervals* intervals, FrameCapture* capture);

// The program's reading: ReadFrameIntervals of every row, then
// ComputeFrameFigures. On Accepted, *capture holds the four figures, the
// interval count and the application name; otherwise it is left undefined.
FrameImportResult ReadFrameCapture(ByteSource source, FrameCapture* capture);

// The refusal texts of the message boxes.
extern const wchar_t kFrameFormatMessage[];
extern const wchar_t kFrameMixedMessage[];
