#include "bench/frame_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/scoped_memory.h"

const wchar_t kFrameFormatMessage[] =
    L"Use a comma-separated per-frame CSV with MsBetweenPresents or FrameTime in "
    L"milliseconds and 100 to 500,000 valid intervals.";
const wchar_t kFrameMixedMessage[] =
    L"Multiple applications, process IDs or swap chains found. Export one game and swap chain per file.";
const char kFrameFormatMessageUtf8[] =
    "Use a comma-separated per-frame CSV with MsBetweenPresents or FrameTime in "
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

// The splitter finds where each field ends before it terminates any: seps[i]
// is the comma after field i, or for the last field the CR, LF or NUL that
// ends the line. Field i begins right after seps[i - 1] (at the text for the
// first); if it begins with a quote, its unquoted text starts one byte later
// and is already NUL-terminated, so terminating it at seps[i] changes nothing.
// Finding first lets the reader terminate only the columns it reads. The
// table has room for a block's commas beyond the 128 fields.
constexpr int kSeparatorCapacity = kCsvFieldCapacity + 16;

enum class Taken { Next, AtQuote, LineEnd, Malformed };

// Records the comma at comma as the end of the current field; a new field
// begins after it.
Taken TakeComma(char* comma, char** seps, int& count, char** next) {
    seps[count++] = comma;
    if (comma[1] == '"') {
        *next = comma + 1;
        return Taken::AtQuote; // the caller checks the field limit first
    }
    return count == kCsvFieldCapacity ? Taken::Malformed : Taken::Next;
}

#if defined(__SSE2__)
// The set bits of a 16-bit mask, without relying on a popcount instruction.
int CountBits(uint32_t bits) {
    bits = bits - ((bits >> 1) & 0x5555u);
    bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
    bits = (bits + (bits >> 4)) & 0x0F0Fu;
    return static_cast<int>((bits + (bits >> 8)) & 0x1Fu);
}

uint32_t BlockMask(__m128i bytes, char byte) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
}
#endif

// The first double quote, LF or NUL at or after at; the NUL at limit ends the
// search.
char* FindQuoteOrEnd(char* at, const char* limit) {
#if defined(__SSE2__)
    for (; limit - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const uint32_t found = BlockMask(bytes, '"') | BlockMask(bytes, '\n') | BlockMask(bytes, '\0');
        if (found != 0) {
            return at + __builtin_ctz(found);
        }
    }
#endif
    (void)limit;
    while (*at != '"' && *at != '\n' && *at != '\0') {
        ++at;
    }
    return at;
}

// A quoted field from just after its opening quote: a doubled quote is one,
// and commas, CR and LF are ordinary, except that an LF ends the text when
// lineFeedEndsText. Returns the byte after the closing quote (which must end the
// field) with the text unquoted and NUL-terminated in place, or null when the
// quote is not closed or text follows it.
char* TakeQuotedField(char* read, const char* limit, bool lineFeedEndsText) {
    char* write = read;
    for (;;) {
        char* stop = FindQuoteOrEnd(read, limit);
        if (*stop == '\0' || (*stop == '\n' && lineFeedEndsText)) {
            return nullptr;
        }
        const bool quote = *stop == '"';
        const size_t run = static_cast<size_t>(stop - read) + (quote ? 0 : 1); // an LF is kept
        if (write != read) {
            std::memmove(write, read, run); // close up over a dropped quote
        }
        write += run;
        if (!quote) {
            read = stop + 1;
        } else if (stop[1] == '"') {
            *write++ = '"';
            read = stop + 2;
        } else {
            read = stop + 1;
            break;
        }
    }
    if (!EndsField(*read)) {
        return nullptr;
    }
    *write = '\0'; // at the latest where the closing quote was
    return read;
}

#if defined(__SSE2__)
// Bit i of each mask stands for byte i of a block of 16 bytes.
struct BlockMasks {
    uint32_t commas;
    uint32_t quotes;
    uint32_t ends; // CR, LF and NUL
};

BlockMasks MaskBlock(const char* base) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base));
    BlockMasks masks{BlockMask(bytes, ','), BlockMask(bytes, '"'), 0};
    // Bytes up to 13 take in CR, LF and NUL; only a block with one is looked at closer.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(13)), bytes)) != 0) {
        masks.ends = BlockMask(bytes, '\r') | BlockMask(bytes, '\n') | BlockMask(bytes, '\0');
    }
    return masks;
}

// The fields that end in the 16 bytes at base (base[16] is readable). Once the
// first `recorded` separators are known, later ones are only counted.
Taken TakeBlock(char* base, BlockMasks masks, int recorded, char** seps, int& count, char** next) {
    uint32_t commas = masks.commas;
    if (masks.ends != 0) {
        commas &= (masks.ends & (0u - masks.ends)) - 1; // only the commas before the line's end
    }
    if (((commas << 1) & masks.quotes) != 0 || ((commas >> 15) != 0 && base[16] == '"')) {
        // A quote right after one of them begins a quoted field.
        for (; commas != 0; commas &= commas - 1) {
            const Taken taken = TakeComma(base + __builtin_ctz(commas), seps, count, next);
            if (taken != Taken::Next) {
                return taken;
            }
        }
    } else if (count >= recorded) {
        count += CountBits(commas);
    } else {
        for (; commas != 0; commas &= commas - 1) {
            seps[count++] = base + __builtin_ctz(commas); // at most 16 past the 128
        }
    }
    if (count >= kCsvFieldCapacity) {
        return Taken::Malformed; // the 129th field would begin
    }
    if (masks.ends != 0) {
        seps[count++] = base + __builtin_ctz(masks.ends);
        return Taken::LineEnd;
    }
    return Taken::Next;
}
#endif

// Unquoted fields from at, which begins one, until the line ends or a field
// begins with a quote (*next then points at that quote). With SSE2, 16 bytes
// at a time while the NUL at limit lies beyond the block; the rest goes byte by
// byte.
Taken TakeUnquotedFields(char* at, const char* limit, int recorded, char** seps, int& count, char** next) {
    char* base = at;
#if defined(__SSE2__)
    for (; limit - base >= 16; base += 16) {
        const Taken taken = TakeBlock(base, MaskBlock(base), recorded, seps, count, next);
        if (taken != Taken::Next) {
            return taken;
        }
    }
#endif
    (void)limit;
    (void)recorded;
    for (char* byte = base;; ++byte) {
        if (!EndsField(*byte)) {
            continue;
        }
        if (*byte != ',') {
            seps[count++] = byte;
            return Taken::LineEnd;
        }
        const Taken taken = TakeComma(byte, seps, count, next);
        if (taken != Taken::Next) {
            return taken;
        }
    }
}

// Finds the separators of a line and unquotes its quoted fields in place.
// Returns the number of fields, or -1. Only the separators of the first
// `recorded` fields are sure to be in seps. The bytes up to the NUL at limit
// are readable; the line ends at its first CR, LF or NUL. With
// lineFeedEndsText an LF inside quotes ends the text too, which is what it
// does in a line read by lines, where it can only be the last byte.
int LocateFields(char* text, const char* limit, int recorded, bool lineFeedEndsText,
                 char* seps[kSeparatorCapacity]) {
    int count = 0;
    char* at = text;
    for (;;) {
        // A field begins at at.
        if (count == kCsvFieldCapacity) {
            return -1;
        }
        if (*at == '"') {
            char* after = TakeQuotedField(at + 1, limit, lineFeedEndsText);
            if (after == nullptr) {
                return -1;
            }
            seps[count++] = after;
            if (*after != ',') {
                return count; // CR, LF or the end: the rest of the line is ignored
            }
            at = after + 1;
            continue;
        }
        const Taken taken = TakeUnquotedFields(at, limit, recorded, seps, count, &at);
        if (taken != Taken::AtQuote) {
            return taken == Taken::LineEnd ? count : -1;
        }
    }
}

// Where the text of field index of a located line begins and how long it is,
// without terminating it.
const char* FieldSpan(const char* text, char* const* seps, int index, size_t* length) {
    const char* start = index == 0 ? text : seps[index - 1] + 1;
    if (*start == '"') {
        // Unquoting ended the text with a NUL: over the closing quote when no
        // doubled quote was closed up, otherwise earlier.
        ++start;
        const char* closingQuote = seps[index] - 1;
        *length = *closingQuote == '\0' ? static_cast<size_t>(closingQuote - start) : std::strlen(start);
    } else {
        *length = static_cast<size_t>(seps[index] - start);
    }
    return start;
}

// Terminates field index of a located line and returns its text.
char* FieldText(char* text, char* const* seps, int index) {
    char* start = index == 0 ? text : seps[index - 1] + 1;
    if (*start == '"') {
        ++start; // already terminated when it was unquoted
    }
    *seps[index] = '\0';
    return start;
}

// --- lines -------------------------------------------------------------------------

constexpr size_t kChunkBytes = 65536;
constexpr size_t kLineRoom = kCsvLineBytes - 1; // what fgets puts in the line buffer

// Hands out lines the way fgets does into the 16,384-byte line buffer, from a
// fixed chunk of the source.
struct LineReader {
    ByteSource source;
    size_t begin;
    size_t end;
    size_t lineFeedsEnd; // just past the chunk's last LF; 0 when it has none
    bool atEnd;
    bool failed;
    char chunk[kChunkBytes + 1]; // a NUL after the bytes read
};

bool Refill(LineReader& reader) {
    reader.begin = 0;
    reader.end = 0;
    reader.lineFeedsEnd = 0;
    if (reader.atEnd) {
        return false;
    }
    bool failed = false;
    const size_t got = reader.source.read(reader.source.context, reader.chunk, kChunkBytes, &failed);
    if (failed || got == 0) {
        // A read error ends the reading and refuses the file; the lines of the
        // failed read are not looked at.
        reader.failed = failed;
        reader.atEnd = true;
        return false;
    }
    reader.end = got;
    reader.chunk[got] = '\0';
    for (size_t at = got; at > 0; --at) {
        if (reader.chunk[at - 1] == '\n') {
            reader.lineFeedsEnd = at;
            break;
        }
    }
    return true;
}

// Copies the bytes up to and including the next LF, or 16,383 bytes when the
// line is longer, and a NUL. Returns how many bytes it copied; 0 at the end of
// the source or after a read error.
size_t CopyLine(LineReader& reader, char* line) {
    size_t length = 0;
    while (length < kLineRoom) {
        if (reader.begin == reader.end && !Refill(reader)) {
            break;
        }
        const char* start = reader.chunk + reader.begin;
        size_t take = std::min(reader.end - reader.begin, kLineRoom - length);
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

// The next line exactly as fgets would put it into the line buffer: *length
// bytes from the returned pointer, the LF included when there is one; null at
// the end of the source or after a read error. A line that lies wholly in the
// chunk is handed out where it is, the others are copied into line.
char* NextLine(LineReader& reader, char* line, size_t* length) {
    if (reader.begin < reader.end) {
        char* start = reader.chunk + reader.begin;
        const size_t window = std::min(reader.end - reader.begin, kLineRoom);
        const void* lineFeed = std::memchr(start, '\n', window);
        if (lineFeed != nullptr) {
            *length = static_cast<size_t>(static_cast<const char*>(lineFeed) - start) + 1;
            reader.begin += *length;
            return start;
        }
    }
    *length = CopyLine(reader, line);
    return *length > 0 ? line : nullptr;
}

// Makes a line NUL-terminated for splitting: a final LF becomes the NUL, which
// ends the line for SplitCsvLine just as the LF and the NUL after it would.
// Returns where the NUL is.
size_t TerminateLine(char* text, size_t length) {
    if (text[length - 1] == '\n') {
        text[length - 1] = '\0';
        return length - 1;
    }
    return length; // a copied line, already terminated
}

// --- values ------------------------------------------------------------------------

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kExactMantissaLimit = uint64_t{1} << 53;

// strtod in the C locale. Captures hold plain decimals, and one of at most 19
// digits, 22 of them after the point, whose digits form a number up to 2^53 is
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
    size_t rememberedLength;
    int column;
    const char* selected; // the value a row must have to count; null: any
};

constexpr int kIdentityColumnCount = 3;

struct RowReader {
    LineReader* lines;
    char* line;
    char* text; // the row being read
    char** seps;
    int headerCount;
    int recorded; // the fields up to the last column read
    int valueColumn;
    IdentityColumn* identity;
    bool filtered; // some identity column selects rows
    int32_t selectedRows;
    double* intervals;
    int32_t intervalCount;
    double sum;
};

bool SameBytes(const char* left, const char* right, size_t length) {
    for (; length >= 8; left += 8, right += 8, length -= 8) {
        uint64_t a;
        uint64_t b;
        std::memcpy(&a, left, 8);
        std::memcpy(&b, right, 8);
        if (a != b) {
            return false;
        }
    }
    for (; length > 0; ++left, ++right, --length) {
        if (*left != *right) {
            return false;
        }
    }
    return true;
}

bool SameIgnoringCase(const char* value, size_t length, const char* wanted) {
    for (size_t at = 0; at < length; ++at) {
        if (wanted[at] == '\0' || LowerAscii(value[at]) != LowerAscii(wanted[at])) {
            return false;
        }
    }
    return wanted[length] == '\0';
}

bool IsSelected(const RowReader& rows) {
    for (int i = 0; i < kIdentityColumnCount; ++i) {
        const IdentityColumn& identity = rows.identity[i];
        if (identity.selected == nullptr) {
            continue;
        }
        if (identity.column < 0) {
            return false;
        }
        size_t length = 0;
        const char* value = FieldSpan(rows.text, rows.seps, identity.column, &length);
        if (!SameIgnoringCase(value, length, identity.selected)) {
            return false;
        }
    }
    return true;
}

// row counts the selected rows only.
FrameImportResult CheckIdentity(RowReader& rows, int32_t row) {
    for (int i = 0; i < kIdentityColumnCount; ++i) {
        IdentityColumn& identity = rows.identity[i];
        if (identity.column < 0) {
            continue;
        }
        size_t length = 0;
        const char* value = FieldSpan(rows.text, rows.seps, identity.column, &length);
        if (row > 0 && length == identity.rememberedLength && SameBytes(value, identity.remembered, length)) {
            continue; // the remembered value already passed the checks below
        }
        if (length == 0 || length >= identity.limit) {
            return FrameImportResult::FormatRefused;
        }
        if (row > 0) {
            return FrameImportResult::MixedCapture;
        }
        std::memcpy(identity.remembered, value, length);
        identity.remembered[length] = '\0';
        identity.rememberedLength = length;
    }
    return FrameImportResult::Accepted;
}

// The value column of one data row: no interval (the first row may say "NA",
// nothing or 0), one interval, or a refusal.
FrameImportResult TakeValue(RowReader& rows, int32_t row) {
    const char* text = FieldText(rows.text, rows.seps, rows.valueColumn);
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

// A well-formed data row: nothing when the filter passes it by, otherwise the
// identity checks and its value.
FrameImportResult TakeRow(RowReader& rows) {
    if (rows.filtered && !IsSelected(rows)) {
        return FrameImportResult::Accepted;
    }
    const int32_t row = rows.selectedRows++;
    const FrameImportResult result = CheckIdentity(rows, row);
    return result == FrameImportResult::Accepted ? TakeValue(rows, row) : result;
}

// A line whose LF lies in the chunk is split where it lies, and the split
// tells where it ends. fgets would hand out a line longer than 16,383 bytes in
// pieces, but a piece that long is refused unless it is blank, so only blank
// lines need cutting. The other lines are copied into the line buffer first.
FrameImportResult ReadDataRows(RowReader& rows) {
    LineReader& lines = *rows.lines;
    int32_t row = 0;
    for (;;) {
        char* text;
        size_t length;
        int count;
        if (lines.begin < lines.lineFeedsEnd) {
            text = lines.chunk + lines.begin;
            const char* chunkEnd = lines.chunk + lines.end;
            if (text[0] == '\n' || text[0] == '\r') {
                const char* lineFeed =
                    static_cast<const char*>(std::memchr(text, '\n', lines.end - lines.begin));
                lines.begin += std::min(static_cast<size_t>(lineFeed - text) + 1, kLineRoom);
                continue; // blank, and not counted
            }
            if (row == kFrameRowLimit) {
                return FrameImportResult::FormatRefused;
            }
            count = LocateFields(text, chunkEnd, rows.recorded, true, rows.seps);
            if (count < 0) {
                return FrameImportResult::FormatRefused;
            }
            // The CR, LF or NUL that ended the split: never past the LF that ends the line.
            const char* stop = rows.seps[count - 1];
            const size_t rest = static_cast<size_t>(chunkEnd - stop);
            const char* lineFeed =
                *stop == '\n' ? stop : static_cast<const char*>(std::memchr(stop, '\n', rest));
            length = static_cast<size_t>(lineFeed - text) + 1;
            lines.begin += length;
        } else {
            length = CopyLine(lines, rows.line);
            if (length == 0) {
                return FrameImportResult::Accepted; // the end, or a read error
            }
            text = rows.line;
            if (text[0] == '\n' || text[0] == '\r') {
                continue; // blank, and not counted
            }
            if (row == kFrameRowLimit) {
                return FrameImportResult::FormatRefused;
            }
            count = LocateFields(text, text + TerminateLine(text, length), rows.recorded, true, rows.seps);
        }
        if (length > kCsvLongestLine || count != rows.headerCount) {
            return FrameImportResult::FormatRefused;
        }
        rows.text = text;
        const FrameImportResult result = TakeRow(rows);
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
                        std::isfinite(capture->durationSeconds) &&
                        std::isfinite(capture->percentile99FrameMs);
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
    char* seps[kSeparatorCapacity];
    const int count = LocateFields(text, text + std::strlen(text), kCsvFieldCapacity, false, seps);
    for (int i = 0; i < count; ++i) {
        fields[i] = FieldText(text, seps, i);
    }
    return count;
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

FrameImportResult ReadFrameIntervals(ByteSource source, const FrameRowFilter* filter,
                                     FrameIntervals* intervals) {
    intervals->storage.reset();
    intervals->values = nullptr;
    intervals->count = 0;
    intervals->sum = 0.0;
    intervals->applicationName[0] = '\0';
    LineReader lines;
    lines.source = source;
    lines.begin = 0;
    lines.end = 0;
    lines.lineFeedsEnd = 0;
    lines.atEnd = false;
    lines.failed = false;
    char line[kCsvLineBytes];
    char* fields[kCsvFieldCapacity];

    size_t length = 0;
    char* header = NextLine(lines, line, &length);
    if (header == nullptr) {
        return FrameImportResult::FormatRefused; // an empty file
    }
    TerminateLine(header, length);
    if (length >= 3 && static_cast<unsigned char>(header[0]) == 0xEF &&
        static_cast<unsigned char>(header[1]) == 0xBB && static_cast<unsigned char>(header[2]) == 0xBF) {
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
    const FrameRowFilter every{nullptr, nullptr, nullptr};
    const FrameRowFilter& selection = filter != nullptr ? *filter : every;
    char processId[64];
    char swapChain[128];
    IdentityColumn identity[kIdentityColumnCount] = {
        {"Application", sizeof intervals->applicationName, intervals->applicationName, 0, -1,
         selection.application},
        {"ProcessID", sizeof processId, processId, 0, -1, selection.processId},
        {"SwapChainAddress", sizeof swapChain, swapChain, 0, -1, selection.swapChain},
    };
    for (IdentityColumn& column : identity) {
        column.column = FindCsvColumn(fields, headerCount, column.name);
    }

    intervals->storage.reset(static_cast<double*>(std::malloc(sizeof(double) * kFrameIntervalLimit)));
    double* values = intervals->storage.get();
    if (values == nullptr) {
        return FrameImportResult::FormatRefused;
    }
    char* seps[kSeparatorCapacity];
    int recorded = valueColumn + 1;
    for (const IdentityColumn& column : identity) {
        recorded = std::max(recorded, column.column + 1);
    }
    const bool filtered =
        selection.application != nullptr || selection.processId != nullptr || selection.swapChain != nullptr;
    RowReader rows{&lines,   line,     nullptr, seps,   headerCount, recorded, valueColumn,
                   identity, filtered, 0,       values, 0,           0.0};
    const FrameImportResult result = ReadDataRows(rows);
    if (result != FrameImportResult::Accepted) {
        return result;
    }
    if (lines.failed) {
        return FrameImportResult::FormatRefused;
    }
    if (filtered && rows.selectedRows == 0) {
        return FrameImportResult::NoRowSelected;
    }
    intervals->values = values;
    intervals->count = rows.intervalCount;
    intervals->sum = rows.sum;
    return FrameImportResult::Accepted;
}

FrameImportResult ComputeFrameFigures(FrameIntervals* intervals, FrameCapture* capture) {
    const FrameImportResult result =
        ComputeFigures(intervals->values, intervals->count, intervals->sum, capture);
    if (result == FrameImportResult::Accepted) {
        std::memcpy(capture->applicationName, intervals->applicationName, sizeof capture->applicationName);
    }
    return result;
}

FrameImportResult ReadFrameCapture(ByteSource source, FrameCapture* capture) {
    *capture = FrameCapture{};
    FrameIntervals intervals;
    const FrameImportResult result = ReadFrameIntervals(source, nullptr, &intervals);
    return result == FrameImportResult::Accepted ? ComputeFrameFigures(&intervals, capture) : result;
}
