// framestats' reading of a capture split across threads: the data rows are
// cut into ranges at line feeds, a few for each thread, and each range is
// read by ReadPlayerCapture, as the header and the first data row followed by
// the range's rows, so every range starts from the state the one-thread
// reading has after its first row. The ranges' readings are joined into
// exactly what the one-thread reading gives; anything the join cannot show to
// be the same (a refusal in any range, a range without frames of its own, a
// row filter, a header or first row that is not a whole line) is read again
// in one thread, so a refusal is the one-thread reading's.
#pragma once

#include <cstdint>
#include <memory>

#include "bench/player_capture.h"

// The bytes of a capture, readable from any offset by several threads at once.
class CaptureBytes {
  public:
    class Range {
      public:
        virtual ~Range() = default;
        // As ByteSource::read: up to capacity bytes, 0 at the range's end.
        virtual size_t Read(char* buffer, size_t capacity, bool* failed) = 0;
    };

    virtual ~CaptureBytes() = default;
    virtual uint64_t Size() const = 0;
    // The bytes [offset, offset + length); null when they cannot be opened.
    virtual std::unique_ptr<Range> Open(uint64_t offset, uint64_t length) = 0;
};

struct RangeSplit {
    int threads;         // the most threads; there are up to four ranges for each
    uint64_t rangeBytes; // the fewest data bytes a range has
};

// The split framestats uses: up to four threads (fewer where the processor
// has fewer), ranges of at least 4 MiB, so a capture under 8 MiB stays in one.
RangeSplit DefaultRangeSplit();

// How a reading went: the ranges read at once (1: in one thread), and whether
// their readings were joined or the whole read again in one thread.
struct RangedReading {
    int ranges;
    bool joined;
};

// ReadPlayerCapture of the whole of bytes, with the same outcome, intervals,
// metadata and reading. how may be null.
FrameImportResult ReadPlayerCaptureInRanges(CaptureBytes& bytes, const FrameRowFilter* filter,
                                            PlayerCaptureReading* reading, FrameIntervals* intervals,
                                            RangeSplit split, RangedReading* how = nullptr);

// Bytes in memory, for the tests and fuzzers.
class MemoryCaptureBytes : public CaptureBytes {
  public:
    MemoryCaptureBytes(const char* data, size_t size) : data_(data), size_(size) {}
    uint64_t Size() const override { return size_; }
    std::unique_ptr<Range> Open(uint64_t offset, uint64_t length) override;

  private:
    const char* data_;
    size_t size_;
};
