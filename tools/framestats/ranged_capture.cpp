#include "ranged_capture.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

using Metadata = std::vector<std::pair<std::string, std::string>>;

// Below this a file of short lines cannot hold INT32_MAX rows, so no range
// and no join meets the readings' row and interval limits.
constexpr uint64_t kLargestRangedFile = uint64_t{INT32_MAX} * 2 - 2;
constexpr size_t kSeekChunk = 65536;
// More ranges than threads, so a thread the machine runs less reads fewer.
constexpr uint64_t kRangesPerThread = 4;
// Ranges no larger, so the arrays of the ranges being copied in the join, all
// the memory it needs beyond the whole, stay a few MB however long the capture.
constexpr uint64_t kLargestRangeBytes = uint64_t{16} << 20;

size_t ReadRange(void* context, char* buffer, size_t capacity, bool* failed) {
    return static_cast<CaptureBytes::Range*>(context)->Read(buffer, capacity, failed);
}

ByteSource RangeSource(CaptureBytes::Range* range) {
    return ByteSource{ReadRange, range};
}

// The header and first data row, then a range's bytes.
struct PrefixedRange {
    const std::string* prefix;
    size_t at;
    CaptureBytes::Range* range;
};

size_t ReadPrefixed(void* context, char* buffer, size_t capacity, bool* failed) {
    PrefixedRange& source = *static_cast<PrefixedRange*>(context);
    if (source.at < source.prefix->size()) {
        const size_t take = std::min(capacity, source.prefix->size() - source.at);
        std::memcpy(buffer, source.prefix->data() + source.at, take);
        source.at += take;
        return take;
    }
    return source.range->Read(buffer, capacity, failed);
}

// Counts the bytes read, so the offset a line reader has reached is known.
struct CountedRange {
    CaptureBytes::Range* range;
    uint64_t read;
};

size_t ReadCounted(void* context, char* buffer, size_t capacity, bool* failed) {
    CountedRange& source = *static_cast<CountedRange*>(context);
    const size_t got = source.range->Read(buffer, capacity, failed);
    source.read += got;
    return got;
}

bool IsWholeLine(const char* text, size_t length) {
    return length > 0 && length <= kCsvLongestLine && text[length - 1] == '\n';
}

bool StartsWithByteOrderMark(const char* text, size_t length) {
    return length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0;
}

// What comes before the rows the ranges share: the header line and the first
// data row as they are in the file, the offset just past that row and the
// count of metadata lines before the header. False when they are not whole
// lines of their own, which the one-thread reading handles.
struct DataStart {
    std::string header;
    std::string firstRow;
    uint64_t afterFirstRow;
    int metadataLines;
};

bool FindDataStart(CaptureBytes& bytes, DataStart* start) {
    std::unique_ptr<CaptureBytes::Range> range = bytes.Open(0, bytes.Size());
    if (range == nullptr) {
        return false;
    }
    CountedRange counted{range.get(), 0};
    auto lines = std::make_unique<LineReader>();
    auto line = std::make_unique<char[]>(kCsvLineBytes + kCsvReadAhead);
    StartLines(*lines, ByteSource{ReadCounted, &counted});
    size_t length = 0;
    char* text = NextLine(*lines, line.get(), &length);
    if (text != nullptr && StartsWithByteOrderMark(text, length)) {
        text += 3;
        length -= 3;
    }
    start->metadataLines = 0;
    while (text != nullptr && length >= 2 && text[0] == '/' && text[1] == '/') {
        if (length > kCsvLongestLine || ++start->metadataLines > kMetadataLineLimit) {
            return false;
        }
        text = NextLine(*lines, line.get(), &length);
    }
    // A header that begins as a byte-order mark would lose it as a range's first line.
    if (text == nullptr || !IsWholeLine(text, length) || StartsWithByteOrderMark(text, length)) {
        return false;
    }
    start->header.assign(text, length);
    do {
        text = NextLine(*lines, line.get(), &length);
    } while (text != nullptr && (text[0] == '\n' || text[0] == '\r'));
    if (text == nullptr || !IsWholeLine(text, length)) {
        return false;
    }
    start->firstRow.assign(text, length);
    start->afterFirstRow = counted.read - (lines->end - lines->begin);
    return true;
}

// The offset just past the first LF at or after from; 0 when none follows.
uint64_t NextLineStart(CaptureBytes& bytes, uint64_t from) {
    std::unique_ptr<CaptureBytes::Range> range = bytes.Open(from, bytes.Size() - from);
    if (range == nullptr) {
        return 0;
    }
    auto chunk = std::make_unique<char[]>(kSeekChunk);
    uint64_t at = from;
    for (;;) {
        bool failed = false;
        const size_t got = range->Read(chunk.get(), kSeekChunk, &failed);
        if (failed || got == 0) {
            return 0;
        }
        const void* lineFeed = std::memchr(chunk.get(), '\n', got);
        if (lineFeed != nullptr) {
            return at + static_cast<size_t>(static_cast<const char*>(lineFeed) - chunk.get()) + 1;
        }
        at += got;
    }
}

// Where each range starts: 0, then offsets just past an LF, past the first
// data row, rising. One entry means one range.
std::vector<uint64_t> CutIntoRanges(CaptureBytes& bytes, const DataStart& start, RangeSplit split) {
    std::vector<uint64_t> starts{0};
    const uint64_t size = bytes.Size();
    const uint64_t rows = size - start.afterFirstRow;
    const uint64_t count = std::min<uint64_t>(
        std::max<uint64_t>(static_cast<uint64_t>(std::max(split.threads, 1)) * kRangesPerThread,
                           (rows + kLargestRangeBytes - 1) / kLargestRangeBytes),
        rows / std::max<uint64_t>(split.rangeBytes, 1));
    for (uint64_t i = 1; i < count; ++i) {
        const uint64_t nominal = start.afterFirstRow + rows / count * i;
        const uint64_t cut = NextLineStart(bytes, nominal - 1);
        if (cut == 0 || cut >= size) {
            break;
        }
        if (cut > starts.back()) {
            starts.push_back(cut);
        }
    }
    return starts;
}

void KeepPair(void* context, const char* name, const char* value) {
    static_cast<Metadata*>(context)->emplace_back(name, value);
}

// One range's reading, in a thread of its own.
struct RangeReading {
    CaptureBytes* bytes;
    const std::string* prefix; // null for the first range, which starts the file
    uint64_t offset;
    uint64_t length;
    PlayerCaptureReading reading;
    Metadata metadata;
    FrameIntervals intervals;
    FrameImportResult result;
};

void ReadOneRange(RangeReading* range) {
    range->result = FrameImportResult::FormatRefused;
    std::unique_ptr<CaptureBytes::Range> bytes = range->bytes->Open(range->offset, range->length);
    if (bytes == nullptr) {
        return;
    }
    PrefixedRange prefixed{range->prefix, 0, bytes.get()};
    const ByteSource source =
        range->prefix != nullptr ? ByteSource{ReadPrefixed, &prefixed} : RangeSource(bytes.get());
    range->reading.keepMetadata = KeepPair;
    range->reading.metadataContext = &range->metadata;
    range->result = ReadPlayerCapture(source, nullptr, &range->reading, &range->intervals);
}

// Runs work(i) for every i below count on up to threads threads, the calling
// one among them, each taking the next i when done with its last: on a busy
// machine a thread that runs less takes fewer.
template <class Work> void SpreadOverThreads(int threads, size_t count, const Work& work) {
    std::atomic<size_t> next{0};
    const auto take = [&next, count, &work] {
        for (size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min(static_cast<size_t>(std::max(threads, 1)), count);
    for (size_t i = 1; i < wanted; ++i) {
        try {
            helpers.emplace_back(take);
        } catch (const std::system_error&) {
            break; // no more threads to be had: fewer do the work
        }
    }
    take();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

// The intervals the first data row gives alone: 0 or 1, -1 when it is refused.
int32_t FirstRowIntervals(const std::string& prefix, const PlayerCaptureReading& reading) {
    PlayerCaptureReading alone{reading.measureDisplayed, nullptr, nullptr, nullptr, nullptr, 0.0};
    MemoryBytes memory{prefix.data(), prefix.size(), 0};
    FrameIntervals intervals;
    return ReadPlayerCapture(MemoryByteSource(&memory), nullptr, &alone, &intervals) ==
                   FrameImportResult::Accepted
               ? intervals.count
               : -1;
}

// Whether the ranges' readings join into the one-thread reading's: every one
// accepted, with frames of its own beyond the first row's (a range without
// rows would hide the width of the rows that decides the first row's extra
// fields), in all not more than an int32_t counts.
bool Joinable(const std::vector<RangeReading>& ranges, int32_t firstRow) {
    int64_t total = 0;
    for (const RangeReading& range : ranges) {
        if (range.result != FrameImportResult::Accepted || range.intervals.count <= firstRow ||
            range.reading.valueColumn != ranges[0].reading.valueColumn) {
            return false;
        }
        total += range.intervals.count - firstRow;
    }
    return total + firstRow <= INT32_MAX;
}

// Makes the pages of [begin, end) at once rather than one fault at a time
// (Linux; elsewhere the copy makes them).
void MakePages(double* begin, double* end) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const uintptr_t page = 4096;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t to = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
    if (to > from) {
        static_cast<void>(madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE));
    }
#else
    static_cast<void>(begin);
    static_cast<void>(end);
#endif
}

// The first range's array grown to hold every interval, the later ranges'
// own intervals (after the first row's) copied in, in file order, by the
// threads, each range's array freed once copied. False when memory cannot
// hold the whole.
bool JoinIntervals(std::vector<RangeReading>& ranges, int32_t firstRow, int threads, FrameIntervals* joined) {
    std::vector<int64_t> at(ranges.size() + 1, 0);
    at[1] = ranges[0].intervals.count;
    for (size_t i = 1; i < ranges.size(); ++i) {
        at[i + 1] = at[i] + ranges[i].intervals.count - firstRow;
    }
    const int64_t total = at.back();
    FrameIntervals& first = ranges[0].intervals;
    void* grown = std::realloc(first.storage.get(), sizeof(double) * static_cast<size_t>(total));
    if (grown == nullptr) {
        return false;
    }
    static_cast<void>(first.storage.release());
    joined->storage.reset(static_cast<double*>(grown));
    double* values = joined->storage.get();
    SpreadOverThreads(threads, ranges.size() - 1, [&ranges, &at, values, firstRow](size_t i) {
        FrameIntervals& range = ranges[i + 1].intervals;
        double* to = values + at[i + 1];
        MakePages(to, values + at[i + 2]);
        std::memcpy(to, range.values + firstRow, sizeof(double) * static_cast<size_t>(at[i + 2] - at[i + 1]));
        range.storage.reset();
    });
    // Summed in file order, as the one-thread reading sums, so the figures
    // come out to the last bit: the first range's sum is that of its part.
    double sum = first.sum;
    for (int64_t i = first.count; i < total; ++i) {
        sum += values[i];
    }
    joined->values = values;
    joined->count = static_cast<int32_t>(total);
    joined->sum = sum;
    std::memcpy(joined->applicationName, first.applicationName, sizeof joined->applicationName);
    return true;
}

// The metadata lines (the first range's first ones), then the first row's
// extra fields: each range gives those past the widest of its own rows, a
// suffix of the same fields, so the shortest is the one of the widest row.
void JoinMetadata(const std::vector<RangeReading>& ranges, int metadataLines,
                  const PlayerCaptureReading& reading) {
    if (reading.keepMetadata == nullptr) {
        return;
    }
    const Metadata& first = ranges[0].metadata;
    size_t extras = first.size() - static_cast<size_t>(metadataLines);
    for (size_t i = 1; i < ranges.size(); ++i) {
        extras = std::min(extras, ranges[i].metadata.size());
    }
    for (int i = 0; i < metadataLines; ++i) {
        reading.keepMetadata(reading.metadataContext, first[static_cast<size_t>(i)].first.c_str(),
                             first[static_cast<size_t>(i)].second.c_str());
    }
    for (size_t i = first.size() - extras; i < first.size(); ++i) {
        reading.keepMetadata(reading.metadataContext, first[i].first.c_str(), first[i].second.c_str());
    }
}

FrameImportResult ReadInOneThread(CaptureBytes& bytes, const FrameRowFilter* filter,
                                  PlayerCaptureReading* reading, FrameIntervals* intervals) {
    std::unique_ptr<CaptureBytes::Range> range = bytes.Open(0, bytes.Size());
    if (range == nullptr) {
        return FrameImportResult::FormatRefused;
    }
    return ReadPlayerCapture(RangeSource(range.get()), filter, reading, intervals);
}

class MemoryRange : public CaptureBytes::Range {
  public:
    MemoryRange(const char* data, size_t left) : data_(data), left_(left) {}
    size_t Read(char* buffer, size_t capacity, bool* /*failed*/) override {
        const size_t take = std::min(capacity, left_);
        std::memcpy(buffer, data_, take);
        data_ += take;
        left_ -= take;
        return take;
    }

  private:
    const char* data_;
    size_t left_;
};

} // namespace

RangeSplit DefaultRangeSplit() {
    const unsigned processors = std::thread::hardware_concurrency();
    return RangeSplit{static_cast<int>(std::clamp(processors, 1u, 4u)), uint64_t{4} << 20};
}

FrameImportResult ReadPlayerCaptureInRanges(CaptureBytes& bytes, const FrameRowFilter* filter,
                                            PlayerCaptureReading* reading, FrameIntervals* intervals,
                                            RangeSplit split, RangedReading* how) {
    RangedReading ignored{};
    RangedReading& went = how != nullptr ? *how : ignored;
    went = RangedReading{1, false};
    DataStart start;
    // With a filter the first selected row may lie anywhere: one thread.
    if (filter != nullptr || split.threads < 2 || bytes.Size() / 2 < split.rangeBytes ||
        bytes.Size() > kLargestRangedFile || !FindDataStart(bytes, &start)) {
        return ReadInOneThread(bytes, filter, reading, intervals);
    }
    const std::vector<uint64_t> starts = CutIntoRanges(bytes, start, split);
    const std::string prefix = start.header + start.firstRow;
    const int32_t firstRow = starts.size() > 1 ? FirstRowIntervals(prefix, *reading) : -1;
    if (firstRow < 0) {
        return ReadInOneThread(bytes, filter, reading, intervals);
    }
    std::vector<RangeReading> ranges(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        const uint64_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.Size();
        ranges[i].bytes = &bytes;
        ranges[i].prefix = i == 0 ? nullptr : &prefix;
        ranges[i].offset = starts[i];
        ranges[i].length = end - starts[i];
        ranges[i].reading = *reading;
    }
    SpreadOverThreads(split.threads, ranges.size(), [&ranges](size_t i) { ReadOneRange(&ranges[i]); });
    went.ranges = static_cast<int>(ranges.size());
    if (!Joinable(ranges, firstRow) || !JoinIntervals(ranges, firstRow, split.threads, intervals)) {
        ranges.clear(); // their memory back before the whole is read again
        return ReadInOneThread(bytes, filter, reading, intervals);
    }
    JoinMetadata(ranges, start.metadataLines, *reading);
    double multiplier = 0.0;
    for (const RangeReading& range : ranges) {
        multiplier = std::max(multiplier, range.reading.frameGenMultiplier);
    }
    reading->valueColumn = ranges[0].reading.valueColumn;
    reading->frameGenColumn = ranges[0].reading.frameGenColumn;
    reading->frameGenMultiplier = multiplier;
    went.joined = true;
    return FrameImportResult::Accepted;
}

std::unique_ptr<CaptureBytes::Range> MemoryCaptureBytes::Open(uint64_t offset, uint64_t length) {
    if (offset > size_ || length > size_ - offset) {
        return nullptr;
    }
    return std::make_unique<MemoryRange>(data_ + offset, static_cast<size_t>(length));
}
