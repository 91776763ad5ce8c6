#include "bench/frame_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

const wchar_t kFrameFormatMessage[] = L"Use a comma-separated per-frame CSV with MsBetweenPresents or FrameTime in "
                                      L"milliseconds and 100 to 500,000 valid intervals.";
const wchar_t kFrameMixedMessage[] =
    L"Multiple applications, process IDs or swap chains found. Export one game and swap chain per file.";
const char kFrameFormatMessageUtf8[] = "Use a comma-separated per-frame CSV with MsBetweenPresents or FrameTime in "
                                       "milliseconds and 100 to 500,000 valid intervals.";
const char kFrameMixedMessageUtf8[] =
    "Multiple applications, process IDs or swap chains found. Export one game and swap chain per file.";

namespace {

// --- splitting -------------------------------------------------------------------

struct FieldEnds {
    bool table[256];
};

constexpr FieldEnds MakeFieldEnds() {
    FieldEnds ends{};
    ends.table[static_cast<unsigned char>(',')] = true;
    ends.table[static_cast<unsigned char>('\r')] = true;
    ends.table[static_cast<unsigned char>('\n')] = true;
    ends.table[0] = true;
    return ends;
}

// The bytes that end an unquoted field, and that may follow a closing quote.
constexpr FieldEnds kFieldEnds = MakeFieldEnds();

bool EndsField(char byte) {
    return kFieldEnds.table[static_cast<unsigned char>(byte)];
}

char LowerAscii(char byte) {
    // What tolower does in the C locale: only A to Z change.
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// --- lines -------------------------------------------------------------------------

constexpr size_t kChunkBytes = 65536;

// Hands out lines the way fgets does into the 16,384-byte line buffer, from a
// fixed chunk of the source.
struct LineReader {
    ByteSource source;
    size_t begin;
    size_t end;
    bool atEnd;
    bool failed;
    char chunk[kChunkBytes];
};

bool Refill(LineReader& reader) {
    reader.begin = 0;
    reader.end = 0;
    if (reader.atEnd) {
        return false;
    }
    bool failed = false;
    const size_t got = reader.source.read(reader.source.context, reader.chunk, kChunkBytes, &failed);
    if (failed || got == 0) {
        // Like fgets, a read error ends the reading; what it half read is dropped.
        reader.failed = failed;
        reader.atEnd = true;
        return false;
    }
    reader.end = got;
    return true;
}

// Copies the bytes up to and including the next LF, or 16,383 bytes when the
// line is longer, and a NUL. Returns how many bytes it copied; 0 at the end of
// the source or after a read error.
size_t ReadLine(LineReader& reader, char* line) {
    constexpr size_t room = kCsvLineBytes - 1;
    size_t length = 0;
    while (length < room) {
        if (reader.begin == reader.end && !Refill(reader)) {
            break;
        }
        const char* start = reader.chunk + reader.begin;
        size_t take = std::min(reader.end - reader.begin, room - length);
        const void* lineFeed = std::memchr(start, '\n', take);
        if (lineFeed != nullptr) {
            take = static_cast<size_t>(static_cast<const char*>(lineFeed) - start) + 1;
        }
        std::memcpy(line + length, start, take);
        length += take;
        reader.begin += take;
        if (lineFeed != nullptr) {
            break;
        }
    }
    if (reader.failed) {
        length = 0;
    }
    line[length] = '\0';
    return length;
}

// --- values ------------------------------------------------------------------------

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kExactMantissaLimit = uint64_t{1} << 53;

// strtod in the C locale. Captures hold plain decimals, and one of at most 19
// digits, 22 of them after the point, whose digits form a number below 2^53 is
// exactly digits / 10^k: both are exact doubles and one division rounds
// correctly, which is what strtod returns. Everything else goes to strtod.
double ParseValue(const char* text, const char** end) {
    const char* at = text;
    uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    while (*at >= '0' && *at <= '9' && digits < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(*at++ - '0');
        ++digits;
    }
    if (*at == '.') {
        ++at;
        while (*at >= '0' && *at <= '9' && digits < 19) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(*at++ - '0');
            ++digits;
            ++fractionDigits;
        }
    }
    if (*at == '\0' && digits > 0 && fractionDigits <= 22 && mantissa <= kExactMantissaLimit) {
        *end = at;
        return static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
    }
    char* stop = nullptr;
    const double value = std::strtod(text, &stop);
    *end = stop;
    return value;
}

// --- rows --------------------------------------------------------------------------

// An optional column whose value must be the same on every data row.
struct IdentityColumn {
    const char* name;
    size_t limit; // bytes with the NUL; a value must be shorter
    char* remembered;
    int column;
};

constexpr int kIdentityColumnCount = 3;

struct RowReader {
    LineReader* lines;
    char* line;
    char** fields;
    int headerCount;
    int valueColumn;
    IdentityColumn* identity;
    double* intervals;
    int32_t intervalCount;
    double sum;
};

FrameImportResult CheckIdentity(RowReader& rows, int32_t row) {
    for (int i = 0; i < kIdentityColumnCount; ++i) {
        IdentityColumn& identity = rows.identity[i];
        if (identity.column < 0) {
            continue;
        }
        const char* value = rows.fields[identity.column];
        const size_t length = std::strlen(value);
        if (length == 0 || length >= identity.limit) {
            return FrameImportResult::FormatRefused;
        }
        if (row == 0) {
            std::memcpy(identity.remembered, value, length + 1);
        } else if (std::strcmp(identity.remembered, value) != 0) {
            return FrameImportResult::MixedCapture;
        }
    }
    return FrameImportResult::Accepted;
}

// The value column of one data row: no interval (the first row may say "NA",
// nothing or 0), one interval, or a refusal.
FrameImportResult TakeValue(RowReader& rows, int32_t row) {
    const char* text = rows.fields[rows.valueColumn];
    if (row == 0 && (text[0] == '\0' || std::strcmp(text, "NA") == 0)) {
        return FrameImportResult::Accepted;
    }
    const char* end = nullptr;
    const double value = ParseValue(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > 60000.0) {
        return FrameImportResult::FormatRefused;
    }
    if (row == 0 && value == 0.0) {
        return FrameImportResult::Accepted;
    }
    if (value < 0.001 || rows.intervalCount >= kFrameIntervalLimit) {
        return FrameImportResult::FormatRefused;
    }
    rows.intervals[rows.intervalCount++] = value;
    rows.sum += value;
    return FrameImportResult::Accepted;
}

FrameImportResult ReadDataRows(RowReader& rows) {
    int32_t row = 0;
    for (;;) {
        const size_t length = ReadLine(*rows.lines, rows.line);
        if (length == 0) {
            return FrameImportResult::Accepted;
        }
        if (rows.line[0] == '\n' || rows.line[0] == '\r') {
            continue; // blank, and not counted
        }
        if (row == kFrameRowLimit || length > kCsvLongestLine ||
            SplitCsvLine(rows.line, rows.fields) != rows.headerCount) {
            return FrameImportResult::FormatRefused;
        }
        FrameImportResult result = CheckIdentity(rows, row);
        if (result == FrameImportResult::Accepted) {
            result = TakeValue(rows, row);
        }
        if (result != FrameImportResult::Accepted) {
            return result;
        }
        ++row;
    }
}

// --- figures -----------------------------------------------------------------------

// The figures of an ascending sort of the intervals, from a partial one: only
// the slowest 1% and the element just below it are put in their sorted places.
FrameImportResult ComputeFigures(double* intervals, int32_t n, double sum, FrameCapture* capture) {
    if (n < kFrameIntervalMinimum) {
        return FrameImportResult::FormatRefused;
    }
    const int32_t h = (n + 99) / 100; // the slowest 1%, rounded up
    const int32_t belowSlowest = n - h - 1;
    const int32_t percentileIndex = (99 * n + 99) / 100 - 1; // belowSlowest or the one after it
    std::nth_element(intervals, intervals + belowSlowest, intervals + n);
    std::sort(intervals + belowSlowest + 1, intervals + n);
    double slowest = 0.0;
    for (int32_t i = n - h; i < n; ++i) {
        slowest += intervals[i]; // ascending, as over the fully sorted array
    }
    capture->averageFps = 1000.0 * n / sum;
    capture->onePercentLowFps = 1000.0 * h / slowest;
    capture->durationSeconds = sum / 1000.0;
    capture->percentile99FrameMs = intervals[percentileIndex];
    capture->intervalCount = n;
    const bool finite = std::isfinite(capture->averageFps) && std::isfinite(capture->onePercentLowFps) &&
                        std::isfinite(capture->durationSeconds) && std::isfinite(capture->percentile99FrameMs);
    return finite ? FrameImportResult::Accepted : FrameImportResult::FormatRefused;
}

size_t ReadMemory(void* context, char* buffer, size_t capacity, bool* /*failed*/) {
    MemoryBytes& bytes = *static_cast<MemoryBytes*>(context);
    const size_t take = std::min(capacity, bytes.size - bytes.position);
    if (take > 0) {
        std::memcpy(buffer, bytes.data + bytes.position, take);
    }
    bytes.position += take;
    return take;
}

size_t ReadStdio(void* context, char* buffer, size_t capacity, bool* failed) {
    std::FILE* file = static_cast<std::FILE*>(context);
    const size_t got = std::fread(buffer, 1, capacity, file);
    if (std::ferror(file)) {
        *failed = true;
    }
    return got;
}

} // namespace

int SplitCsvLine(char* text, char* fields[kCsvFieldCapacity]) {
    int count = 0;
    char* read = text;
    for (;;) {
        if (count == kCsvFieldCapacity) {
            return -1;
        }
        char* write;
        if (*read == '"') {
            // Quoted: the text starts after the quote, and a doubled quote is one.
            ++read;
            fields[count++] = read;
            write = read;
            for (;;) {
                const char byte = *read;
                if (byte == '\0') {
                    return -1;
                }
                if (byte == '"') {
                    if (read[1] != '"') {
                        ++read;
                        break;
                    }
                    ++read;
                }
                *write++ = byte;
                ++read;
            }
            if (!EndsField(*read)) {
                return -1;
            }
        } else {
            fields[count++] = read;
            while (!EndsField(*read)) {
                ++read;
            }
            write = read;
        }
        const char separator = *read;
        *write = '\0';
        if (separator != ',') {
            return count; // CR, LF or the end: the rest of the line is ignored
        }
        ++read;
    }
}

int FindCsvColumn(char* const* fields, int count, const char* name) {
    for (int i = 0; i < count; ++i) {
        const char* field = fields[i];
        size_t at = 0;
        while (field[at] != '\0' && LowerAscii(field[at]) == LowerAscii(name[at])) {
            ++at;
        }
        if (field[at] == '\0' && name[at] == '\0') {
            return i;
        }
    }
    return -1;
}

ByteSource MemoryByteSource(MemoryBytes* bytes) {
    return ByteSource{ReadMemory, bytes};
}

ByteSource StdioByteSource(std::FILE* file) {
    return ByteSource{ReadStdio, file};
}

FrameImportResult ReadFrameCapture(ByteSource source, FrameCapture* capture) {
    *capture = FrameCapture{};
    LineReader lines;
    lines.source = source;
    lines.begin = 0;
    lines.end = 0;
    lines.atEnd = false;
    lines.failed = false;
    char line[kCsvLineBytes];
    char* fields[kCsvFieldCapacity];

    const size_t length = ReadLine(lines, line);
    if (length == 0) {
        return FrameImportResult::FormatRefused; // an empty file
    }
    char* header = line;
    if (length >= 3 && static_cast<unsigned char>(line[0]) == 0xEF && static_cast<unsigned char>(line[1]) == 0xBB &&
        static_cast<unsigned char>(line[2]) == 0xBF) {
        header += 3;
    }
    const int headerCount = SplitCsvLine(header, fields);
    int valueColumn = FindCsvColumn(fields, headerCount, "MsBetweenPresents");
    if (valueColumn < 0) {
        valueColumn = FindCsvColumn(fields, headerCount, "FrameTime");
    }
    if (valueColumn < 0) {
        return FrameImportResult::FormatRefused;
    }
    char processId[64];
    char swapChain[128];
    IdentityColumn identity[kIdentityColumnCount] = {
        {"Application", sizeof capture->applicationName, capture->applicationName, -1},
        {"ProcessID", sizeof processId, processId, -1},
        {"SwapChainAddress", sizeof swapChain, swapChain, -1},
    };
    for (IdentityColumn& column : identity) {
        column.column = FindCsvColumn(fields, headerCount, column.name);
    }

    double* intervals = static_cast<double*>(std::malloc(sizeof(double) * kFrameIntervalLimit));
    if (intervals == nullptr) {
        return FrameImportResult::FormatRefused;
    }
    RowReader rows{&lines, line, fields, headerCount, valueColumn, identity, intervals, 0, 0.0};
    FrameImportResult result = ReadDataRows(rows);
    if (result == FrameImportResult::Accepted) {
        result = lines.failed ? FrameImportResult::FormatRefused
                              : ComputeFigures(intervals, rows.intervalCount, rows.sum, capture);
    }
    std::free(intervals);
    return result;
}
