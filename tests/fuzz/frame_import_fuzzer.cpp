// The whole frame-time import on any bytes: no crash, no leak, sane figures,
// the same outcome whether the bytes arrive at once or a few at a time (lines
// inside one read are split where they lie, others are copied first), the same
// on every scan path the processor has, and the same figures when the rows of the
// application read are selected. framestats' reading of players' captures
// gives the same outcome at once and a few bytes at a time, and what the
// program accepts it accepts with the same intervals, unless the first line is
// a metadata line to it; split across threads at line feeds it gives the same.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bench/csv_scan.h"
#include "bench/frame_csv.h"
#include "bench/player_capture.h"
#include "ranged_capture.h"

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

void CountMetadata(void* context, const char* name, const char* value) {
    if (name[0] == '\0' || value == nullptr) {
        __builtin_trap();
    }
    ++*static_cast<int*>(context);
}

struct PlayerOutcome {
    FrameImportResult result;
    int metadata;
    double multiplier;
    int32_t count;
    double sum;
};

void TakeOutcome(const PlayerCaptureReading& reading, const FrameIntervals& intervals,
                 PlayerOutcome& outcome) {
    if (outcome.result == FrameImportResult::Accepted) {
        outcome.multiplier = reading.frameGenMultiplier;
        outcome.count = intervals.count;
        outcome.sum = intervals.sum;
        if (reading.valueColumn == nullptr || intervals.count < 0) {
            __builtin_trap();
        }
    }
}

PlayerOutcome ReadAsPlayer(ByteSource source, bool displayed) {
    PlayerOutcome outcome{FrameImportResult::Accepted, 0, 0.0, 0, 0.0};
    PlayerCaptureReading reading{displayed, CountMetadata, &outcome.metadata, nullptr, nullptr, 0.0};
    FrameIntervals intervals;
    outcome.result = ReadPlayerCapture(source, nullptr, &reading, &intervals);
    TakeOutcome(reading, intervals, outcome);
    return outcome;
}

// The same reading split across threads, in ranges of a few bytes.
PlayerOutcome ReadInRanges(const char* bytes, size_t size, RangeSplit split) {
    PlayerOutcome outcome{FrameImportResult::Accepted, 0, 0.0, 0, 0.0};
    PlayerCaptureReading reading{false, CountMetadata, &outcome.metadata, nullptr, nullptr, 0.0};
    FrameIntervals intervals;
    MemoryCaptureBytes memory(bytes, size);
    outcome.result = ReadPlayerCaptureInRanges(memory, nullptr, &reading, &intervals, split);
    TakeOutcome(reading, intervals, outcome);
    return outcome;
}

bool Same(const PlayerOutcome& left, const PlayerOutcome& right) {
    return left.result == right.result && left.metadata == right.metadata &&
           left.multiplier == right.multiplier && left.count == right.count && left.sum == right.sum;
}

// Whether the first line, after a byte-order mark, begins with "//".
bool StartsWithMetadata(const char* bytes, size_t size) {
    const size_t start = size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    return size >= start + 2 && bytes[start] == '/' && bytes[start + 1] == '/';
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
    // The frames shown are read once, at once: they share every step but the value.
    MemoryBytes shownBytes{bytes, size, 0};
    ReadAsPlayer(MemoryByteSource(&shownBytes), true);
    MemoryBytes playerBytes{bytes, size, 0};
    const PlayerOutcome player = ReadAsPlayer(MemoryByteSource(&playerBytes), false);
    Trickle slowly{bytes, size, 0, step};
    if (!Same(player, ReadAsPlayer(ByteSource{ReadTrickle, &slowly}, false))) {
        __builtin_trap();
    }
    const RangeSplit split{2 + (size > 1 ? data[size - 2] % 5 : 0), 1 + step};
    if (!Same(player, ReadInRanges(bytes, size, split))) {
        __builtin_trap();
    }
    if (result == FrameImportResult::Accepted && !StartsWithMetadata(bytes, size)) {
        MemoryBytes program{bytes, size, 0};
        FrameIntervals intervals;
        if (ReadFrameIntervals(MemoryByteSource(&program), nullptr, &intervals) !=
                FrameImportResult::Accepted ||
            player.result != FrameImportResult::Accepted || player.count != intervals.count ||
            player.sum != intervals.sum) {
            __builtin_trap();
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
