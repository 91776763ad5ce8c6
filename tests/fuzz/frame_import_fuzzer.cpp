// The whole frame-time import on any bytes: no crash, no leak, sane figures,
// the same outcome whether the bytes arrive at once or a few at a time (lines
// inside one read are split where they lie, others are copied first), the same
// on every scan path the processor has, and the same figures when the rows of the
// application read are selected.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bench/csv_scan.h"
#include "bench/frame_csv.h"

namespace {

struct Trickle {
    const char* data;
    size_t size;
    size_t position;
    size_t step;
};

size_t ReadTrickle(void* context, char* buffer, size_t capacity, bool* /*failed*/) {
    Trickle& trickle = *static_cast<Trickle*>(context);
    const size_t take = std::min({capacity, trickle.step, trickle.size - trickle.position});
    std::memcpy(buffer, trickle.data + trickle.position, take);
    trickle.position += take;
    return take;
}

bool Same(const FrameCapture& left, const FrameCapture& right) {
    return left.averageFps == right.averageFps && left.onePercentLowFps == right.onePercentLowFps &&
           left.percentile99FrameMs == right.percentile99FrameMs &&
           left.durationSeconds == right.durationSeconds && left.intervalCount == right.intervalCount &&
           std::strcmp(left.applicationName, right.applicationName) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    MemoryBytes memory{bytes, size, 0};
    FrameCapture whole;
    const FrameImportResult result = ReadFrameCapture(MemoryByteSource(&memory), &whole);

    const size_t step = size == 0 ? 1 : 1 + static_cast<size_t>(data[size - 1] % 29);
    Trickle trickle{bytes, size, 0, step};
    FrameCapture pieces;
    if (ReadFrameCapture(ByteSource{ReadTrickle, &trickle}, &pieces) != result) {
        __builtin_trap();
    }
    const CsvScanPath widest = WidestCsvScanPath();
    for (CsvScanPath path : {CsvScanPath::Bytes, CsvScanPath::Sse2}) {
        if (path != widest && UseCsvScanPath(path)) {
            MemoryBytes again{bytes, size, 0};
            FrameCapture other;
            const FrameImportResult otherResult = ReadFrameCapture(MemoryByteSource(&again), &other);
            UseCsvScanPath(widest);
            if (otherResult != result || (result == FrameImportResult::Accepted && !Same(whole, other))) {
                __builtin_trap();
            }
        }
    }
    if (result != FrameImportResult::Accepted) {
        return 0;
    }
    if (!Same(whole, pieces) || whole.intervalCount < kFrameIntervalMinimum ||
        whole.intervalCount > kFrameIntervalLimit || std::strlen(whole.applicationName) > 255) {
        __builtin_trap();
    }
    // Every row already has the application read, so selecting it changes nothing.
    MemoryBytes again{bytes, size, 0};
    const FrameRowFilter filter{whole.applicationName, nullptr, nullptr};
    FrameIntervals intervals;
    FrameCapture selected;
    if (whole.applicationName[0] != '\0' &&
        (ReadFrameIntervals(MemoryByteSource(&again), &filter, &intervals) != FrameImportResult::Accepted ||
         ComputeFrameFigures(&intervals, &selected) != FrameImportResult::Accepted ||
         !Same(whole, selected))) {
        __builtin_trap();
    }
    const double figures[] = {whole.averageFps, whole.onePercentLowFps, whole.percentile99FrameMs,
                              whole.durationSeconds};
    for (double figure : figures) {
        if (!std::isfinite(figure) || figure <= 0.0) {
            __builtin_trap();
        }
    }
    // The slowest 1% is no faster than the average, and every interval is 0.001 to 60,000 ms.
    if (whole.onePercentLowFps > whole.averageFps * (1.0 + 1e-9) || whole.percentile99FrameMs < 0.001 ||
        whole.percentile99FrameMs > 60000.0) {
        __builtin_trap();
    }
    return 0;
}
