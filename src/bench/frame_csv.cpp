#include "bench/frame_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "bench/csv_scan.h"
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

// The splitter looks at a line 64 bytes at a time, as bit masks of the bytes
// that matter: bit i stands for byte i of the window. How the masks are made
// (byte by byte, SSE2 or AVX2) is the only difference between the scan paths,
// so every path takes the same decisions.
constexpr int kWindowBytes = 64;
// The bytes after the NUL that ends a line in the chunk or the line buffer,
// there so that every window of the line can be looked at in place.
constexpr size_t kReadAhead = kWindowBytes;

struct Window {
    uint64_t commas;
    uint64_t quotes;
    uint64_t ends; // CR, LF and NUL
};

#define QM_INLINE inline __attribute__((always_inline))
// Each path is one function with every step inlined into it, so the AVX2
// steps are compiled for the AVX2 path alone.
#define QM_FLATTEN __attribute__((flatten))

// Inside quotes only a quote and a NUL stop the text, and an LF when the text
// is a line read by lines.
struct ByteScan {
    static QM_INLINE Window Fields(const char* at) {
        Window window{0, 0, 0};
        for (int i = 0; i < kWindowBytes; ++i) {
            const uint64_t bit = uint64_t{1} << i;
            const char byte = at[i];
            window.commas |= byte == ',' ? bit : 0;
            window.quotes |= byte == '"' ? bit : 0;
            window.ends |= byte == '\r' || byte == '\n' || byte == '\0' ? bit : 0;
        }
        return window;
    }
    static QM_INLINE uint64_t QuotedStops(const char* at, bool lineFeedEnds) {
        uint64_t stops = 0;
        for (int i = 0; i < kWindowBytes; ++i) {
            const char byte = at[i];
            const bool stop = byte == '"' || byte == '\0' || (byte == '\n' && lineFeedEnds);
            stops |= stop ? uint64_t{1} << i : 0;
        }
        return stops;
    }
    static QM_INLINE int Count(uint64_t bits) {
        // The set bits, without relying on a popcount instruction.
        bits = bits - ((bits >> 1) & 0x5555555555555555u);
        bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<int>((bits * 0x0101010101010101u) >> 56);
    }
    // The place of the lowest set bit; bits is never 0.
    static QM_INLINE uint64_t Lowest(uint64_t bits) { return static_cast<uint64_t>(__builtin_ctzll(bits)); }
};

#if defined(__SSE2__)
#define QM_VECTOR_SCANS 1

struct Sse2Scan {
    struct Blocks {
        __m128i block[4];
    };
    static QM_INLINE Blocks Load(const char* at) {
        Blocks blocks;
        for (int i = 0; i < 4; ++i) {
            blocks.block[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
        }
        return blocks;
    }
    static QM_INLINE uint64_t Bits(const __m128i* masks) {
        uint64_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(masks[i]))} << (16 * i);
        }
        return bits;
    }
    static QM_INLINE uint64_t Matches(const Blocks& blocks, char byte) {
        const __m128i wanted = _mm_set1_epi8(byte);
        __m128i masks[4];
        for (int i = 0; i < 4; ++i) {
            masks[i] = _mm_cmpeq_epi8(blocks.block[i], wanted);
        }
        return Bits(masks);
    }
    // Quotes and line ends are rare: their masks are made only for a window
    // that has one.
    static QM_INLINE Window Fields(const char* at) {
        const Blocks blocks = Load(at);
        Window window{Matches(blocks, ','), 0, 0};
        __m128i quotes[4];
        __m128i anyQuote = _mm_setzero_si128();
        __m128i low = _mm_setzero_si128(); // bytes up to 13 take in CR, LF and NUL
        for (int i = 0; i < 4; ++i) {
            const __m128i block = blocks.block[i];
            quotes[i] = _mm_cmpeq_epi8(block, _mm_set1_epi8('"'));
            anyQuote = _mm_or_si128(anyQuote, quotes[i]);
            low = _mm_or_si128(low, _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(13)), block));
        }
        if (_mm_movemask_epi8(anyQuote) != 0) {
            window.quotes = Bits(quotes);
        }
        if (_mm_movemask_epi8(low) != 0) {
            __m128i ends[4];
            for (int i = 0; i < 4; ++i) {
                const __m128i block = blocks.block[i];
                ends[i] = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                                                    _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
                                       _mm_cmpeq_epi8(block, _mm_setzero_si128()));
            }
            window.ends = Bits(ends);
        }
        return window;
    }
    static QM_INLINE uint64_t QuotedStops(const char* at, bool lineFeedEnds) {
        const Blocks blocks = Load(at);
        return Matches(blocks, '"') | Matches(blocks, '\0') | (lineFeedEnds ? Matches(blocks, '\n') : 0);
    }
    static QM_INLINE int Count(uint64_t bits) { return ByteScan::Count(bits); }
    static QM_INLINE uint64_t Lowest(uint64_t bits) { return ByteScan::Lowest(bits); }
};

#define QM_AVX2 __attribute__((target("avx2,popcnt,bmi")))

struct Avx2Scan {
    static QM_AVX2 uint64_t Bits(__m256i low, __m256i high) {
        return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(low))} |
               uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32;
    }
    static QM_AVX2 uint64_t Matches(__m256i low, __m256i high, char byte) {
        const __m256i wanted = _mm256_set1_epi8(byte);
        return Bits(_mm256_cmpeq_epi8(low, wanted), _mm256_cmpeq_epi8(high, wanted));
    }
    // CR, LF and NUL in one look-up: the table holds 0, 10 and 13 at their own
    // places and 0xFF elsewhere, so only those bytes find themselves (a byte
    // with its top bit set looks up 0).
    static QM_AVX2 __m256i Ends(__m256i bytes) {
        const __m256i table = _mm256_setr_epi8(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, 10, -1, -1, 13, -1, -1,
                                               0, -1, -1, -1, -1, -1, -1, -1, -1, -1, 10, -1, -1, 13, -1, -1);
        return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
    }
    static QM_AVX2 Window Fields(const char* at) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        return Window{Matches(low, high, ','), Matches(low, high, '"'), Bits(Ends(low), Ends(high))};
    }
    static QM_AVX2 uint64_t QuotedStops(const char* at, bool lineFeedEnds) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        return Matches(low, high, '"') | Matches(low, high, '\0') |
               (lineFeedEnds ? Matches(low, high, '\n') : 0);
    }
    static QM_AVX2 int Count(uint64_t bits) { return __builtin_popcountll(bits); }
    static QM_AVX2 uint64_t Lowest(uint64_t bits) { return _tzcnt_u64(bits); }
};
#endif

// The masks of the window at at. With kReadAhead the 64 bytes after the NUL at
// limit are readable too (the chunk and the line buffer have them), so the
// window is always looked at in place. Otherwise near the limit the bytes up
// to it are copied into a window of NULs first, so nothing past the text is
// read.
template <class Scanner, bool kReadAhead> QM_INLINE Window FieldsAt(const char* at, const char* limit) {
    if (kReadAhead || limit - at >= kWindowBytes) {
        return Scanner::Fields(at);
    }
    char padded[kWindowBytes] = {};
    std::memcpy(padded, at, static_cast<size_t>(limit - at));
    return Scanner::Fields(padded);
}

template <class Scanner, bool kReadAhead>
QM_INLINE uint64_t QuotedStopsAt(const char* at, const char* limit, bool lineFeedEnds) {
    if (kReadAhead || limit - at >= kWindowBytes) {
        return Scanner::QuotedStops(at, lineFeedEnds);
    }
    char padded[kWindowBytes] = {};
    std::memcpy(padded, at, static_cast<size_t>(limit - at));
    return Scanner::QuotedStops(padded, lineFeedEnds);
}

QM_INLINE uint64_t BelowLowestBit(uint64_t bits) {
    return (bits & (0 - bits)) - 1; // all bits when there is none
}

// A quoted field from just after its opening quote: a doubled quote is one,
// and commas, CR and LF are ordinary, except that an LF ends the text when
// lineFeedEndsText. Returns the byte after the closing quote (which must end the
// field) with the text unquoted and NUL-terminated in place, or null when the
// quote is not closed or text follows it.
template <class Scanner, bool kReadAhead>
inline char* TakeQuotedField(char* read, const char* limit, bool lineFeedEndsText) {
    char* write = read;
    char* base = read;
    uint64_t stops = 0; // the quotes and text ends of the window at base, from read on
    for (;;) {
        while (stops == 0) {
            stops = QuotedStopsAt<Scanner, kReadAhead>(base, limit, lineFeedEndsText);
            if (read > base) {
                stops &= ~uint64_t{0} << (read - base);
            }
            if (stops == 0) {
                base += kWindowBytes;
            }
        }
        char* stop = base + Scanner::Lowest(stops);
        if (*stop != '"') {
            return nullptr; // the text ends inside the quotes
        }
        const size_t run = static_cast<size_t>(stop - read);
        if (write != read) {
            std::memmove(write, read, run); // close up over a dropped quote
        }
        write += run;
        if (stop[1] != '"') {
            read = stop + 1;
            break;
        }
        *write++ = '"';
        read = stop + 2;
        // Go on in the same window while read lies in it.
        if (read - base >= kWindowBytes) {
            base = read;
            stops = 0;
        } else {
            stops &= ~uint64_t{0} << (read - base);
        }
    }
    if (!EndsField(*read)) {
        return nullptr;
    }
    *write = '\0'; // at the latest where the closing quote was
    return read;
}

// Writes the positions of the first `wanted` commas to seps.
template <class Scanner> QM_INLINE void RecordCommas(char* base, uint64_t commas, int wanted, char** seps) {
    char** const end = seps + wanted;
    do {
        *seps++ = base + Scanner::Lowest(commas);
        commas &= commas - 1;
    } while (seps < end);
}

// Finds the separators of a line and unquotes its quoted fields in place.
// Returns the number of fields, or -1. seps[i] gets the comma after field i,
// or for the last field the CR, LF or NUL that ends the line; only the first
// `recorded` and the line's end (seps[count - 1]) are sure to be there, later
// commas are only counted. The bytes up to the NUL at limit are readable; the
// line ends at its first CR, LF or NUL outside quotes. With lineFeedEndsText an
// LF inside quotes ends the text too, which is what it does in a line read by
// lines, where it can only be the last byte.
//
// The line is looked at one window after the other from its start. A quoted
// field that closes in its window, with no doubled quote and no CR, LF or NUL
// inside, is taken from the window's masks; any other goes to
// TakeQuotedField, and the windows start again after it.
template <class Scanner, bool kReadAhead>
inline int LocateFieldsWith(char* text, const char* limit, int recorded, bool lineFeedEndsText,
                            char* seps[kCsvFieldCapacity]) {
    int count = 0;
    char* base = text;
    int from = 0;            // where the window at base is looked at from
    bool fieldBegins = true; // whether a field begins at base + from
    for (;;) {
        const Window window = FieldsAt<Scanner, kReadAhead>(base, limit);
        char* next = base + kWindowBytes; // where the next window starts
        for (;;) {
            const uint64_t onward = ~uint64_t{0} << from;
            if (fieldBegins && base[from] == '"') {
                const uint64_t inside = onward << 1;
                const uint64_t quotes = window.quotes & inside;
                const uint64_t closing = quotes & (0 - quotes);
                if (closing != 0 && (closing >> 63) == 0 && (window.ends & inside & (closing - 1)) == 0 &&
                    (window.quotes & (closing << 1)) == 0) {
                    const uint64_t after = closing << 1;
                    if ((after & (window.commas | window.ends)) == 0) {
                        return -1; // text after the closing quote
                    }
                    const int at = static_cast<int>(Scanner::Lowest(closing));
                    base[at] = '\0'; // the unquoted text ends where the closing quote was
                    seps[count++] = base + at + 1;
                    if ((after & window.ends) != 0) {
                        return count; // CR, LF or the end: the rest of the line is ignored
                    }
                    if (count == kCsvFieldCapacity) {
                        return -1; // the 129th field would begin
                    }
                    from = at + 2;
                    if (from < kWindowBytes) {
                        continue;
                    }
                    break;
                }
                char* afterQuote =
                    TakeQuotedField<Scanner, kReadAhead>(base + from + 1, limit, lineFeedEndsText);
                if (afterQuote == nullptr) {
                    return -1;
                }
                seps[count++] = afterQuote;
                if (*afterQuote != ',') {
                    return count;
                }
                if (count == kCsvFieldCapacity) {
                    return -1;
                }
                next = afterQuote + 1;
                break;
            }
            // An unquoted run of fields up to the line's end or to a quote
            // right after a comma, which begins a quoted field.
            const uint64_t ends = window.ends & onward;
            uint64_t commas = window.commas & onward & BelowLowestBit(ends);
            const uint64_t quotedStarts = (commas << 1) & window.quotes;
            if (quotedStarts != 0) {
                commas &= BelowLowestBit(quotedStarts);
            }
            const int found = Scanner::Count(commas);
            if (count < recorded && found != 0) {
                RecordCommas<Scanner>(base, commas, std::min(found, recorded - count), seps + count);
            }
            count += found;
            if (count >= kCsvFieldCapacity) {
                return -1; // the 129th field would begin
            }
            if (quotedStarts != 0) {
                from = static_cast<int>(Scanner::Lowest(quotedStarts));
                fieldBegins = true;
                continue;
            }
            if (ends != 0) {
                seps[count++] = base + Scanner::Lowest(ends);
                return count;
            }
            // The field goes on into the next window, or begins there after a
            // comma in the last byte.
            fieldBegins = (commas >> 63) != 0;
            break;
        }
        base = next;
        from = 0;
    }
}

using FieldLocator = int (*)(char* text, const char* limit, int recorded, bool lineFeedEndsText,
                             char* seps[kCsvFieldCapacity]);

// Each path twice: for any NUL-terminated text, and for a line in the chunk or
// the line buffer, which have the 64 bytes after the text.
QM_FLATTEN int LocateFieldsByBytes(char* text, const char* limit, int recorded, bool lineFeedEndsText,
                                   char* seps[kCsvFieldCapacity]) {
    return LocateFieldsWith<ByteScan, false>(text, limit, recorded, lineFeedEndsText, seps);
}

QM_FLATTEN int LocateLineByBytes(char* text, const char* limit, int recorded, bool lineFeedEndsText,
                                 char* seps[kCsvFieldCapacity]) {
    return LocateFieldsWith<ByteScan, true>(text, limit, recorded, lineFeedEndsText, seps);
}

#if defined(QM_VECTOR_SCANS)
QM_FLATTEN int LocateFieldsSse2(char* text, const char* limit, int recorded, bool lineFeedEndsText,
                                char* seps[kCsvFieldCapacity]) {
    return LocateFieldsWith<Sse2Scan, false>(text, limit, recorded, lineFeedEndsText, seps);
}

QM_FLATTEN int LocateLineSse2(char* text, const char* limit, int recorded, bool lineFeedEndsText,
                              char* seps[kCsvFieldCapacity]) {
    return LocateFieldsWith<Sse2Scan, true>(text, limit, recorded, lineFeedEndsText, seps);
}

QM_AVX2 QM_FLATTEN int LocateFieldsAvx2(char* text, const char* limit, int recorded, bool lineFeedEndsText,
                                        char* seps[kCsvFieldCapacity]) {
    return LocateFieldsWith<Avx2Scan, false>(text, limit, recorded, lineFeedEndsText, seps);
}

QM_AVX2 QM_FLATTEN int LocateLineAvx2(char* text, const char* limit, int recorded, bool lineFeedEndsText,
                                      char* seps[kCsvFieldCapacity]) {
    return LocateFieldsWith<Avx2Scan, true>(text, limit, recorded, lineFeedEndsText, seps);
}
#endif

struct ScanChoice {
    CsvScanPath path;
    FieldLocator locate;     // any NUL-terminated text
    FieldLocator locateLine; // a line with kReadAhead readable bytes after it
};

ScanChoice ScanChoiceFor(CsvScanPath path) {
    switch (path) {
#if defined(QM_VECTOR_SCANS)
    case CsvScanPath::Avx2:
        return ScanChoice{path, LocateFieldsAvx2, LocateLineAvx2};
    case CsvScanPath::Sse2:
        return ScanChoice{path, LocateFieldsSse2, LocateLineSse2};
#endif
    default:
        return ScanChoice{CsvScanPath::Bytes, LocateFieldsByBytes, LocateLineByBytes};
    }
}

// Chosen at the first import. A plain variable rather than a function-local
// static: imports run on one thread, and a guarded static would pull the
// runtime's thread support into the executable.
ScanChoice chosenScan{CsvScanPath::Bytes, nullptr, nullptr};

ScanChoice& ChosenScan() {
    if (chosenScan.locate == nullptr) {
        chosenScan = ScanChoiceFor(WidestCsvScanPath());
    }
    return chosenScan;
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
    char chunk[kChunkBytes + kReadAhead]; // NULs after the bytes read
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
    std::memset(reader.chunk + got, 0, kReadAhead);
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
QM_INLINE double ParseValue(const char* text, const char** end) {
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

// The first selected row's bytes from its first identity field to the end of
// its last, and where each field between them ends. A later row with the same
// bytes and field ends has the same identity values, so one wide compare
// spares looking at each field.
constexpr size_t kIdentitySpanBytes = 256;
constexpr int kIdentitySpanFields = 8;

struct IdentitySpan {
    int first; // the lowest identity column; -1 when there is none
    int last;
    bool known;
    size_t length;
    size_t ends[kIdentitySpanFields]; // from the span's start, for columns first to last
    char bytes[kIdentitySpanBytes];
};

// What a reading of a player's capture keeps beyond the program's reading.
struct PlayerRows {
    PlayerCaptureReading* reading;
    bool undisplayedGiveNoInterval;
    int needed;                   // the fields a row must have: up to the last column it needs
    int frameGenColumn;           // -1 when the header has none
    int firstRowCount;            // the fields of the first data row
    int laterWidth;               // the most fields of a later data row
    char header[kCsvLineBytes];   // the header line as it was read
    char firstRow[kCsvLineBytes]; // the first data row as it was read
};

struct NoPlayerRows {};

// The rules a data row is read by: the program's; a player's capture's; and a
// player's capture's with a frame-generation column or the frames shown
// measured, which look at every row. Each is its own instance of the row
// loop, so that a plain capture pays for no rule it does not need.
enum class RowRules { Program, Player, PlayerFrameDetails };

struct RowReader {
    LineReader* lines;
    char* line;
    char* text; // the row being read
    char** seps;
    int headerCount;
    int recorded; // the fields up to the last column read
    int valueColumn;
    IdentityColumn* identity;
    IdentitySpan* identitySpan;
    bool filtered; // some identity column selects rows
    int32_t selectedRows;
    double* intervals;
    int32_t intervalCount;
    double sum;
    PlayerRows* player; // null in the program's reading
    int count;          // the fields of the row being read, for a player's capture
};

uint64_t LoadWord(const char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

uint32_t LoadHalfWord(const char* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Compares eight bytes at a time; the last eight (or four) may overlap ones
// already compared, which spares a loop over the bytes left.
bool SameBytes(const char* left, const char* right, size_t length) {
    if (length >= 8) {
        for (size_t at = 0; at + 8 < length; at += 8) {
            if (LoadWord(left + at) != LoadWord(right + at)) {
                return false;
            }
        }
        return LoadWord(left + length - 8) == LoadWord(right + length - 8);
    }
    if (length >= 4) {
        return LoadHalfWord(left) == LoadHalfWord(right) &&
               LoadHalfWord(left + length - 4) == LoadHalfWord(right + length - 4);
    }
    for (size_t at = 0; at < length; ++at) {
        if (left[at] != right[at]) {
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

const char* FieldStart(const char* text, char* const* seps, int index) {
    return index == 0 ? text : seps[index - 1] + 1;
}

// Whether the first length bytes are the same, 16 at a time where SSE2 is;
// the last 16 may overlap ones already compared.
bool SameSpanBytes(const char* left, const char* right, size_t length) {
#if defined(__SSE2__)
    if (length >= 16) {
        __m128i same = _mm_set1_epi8(-1);
        for (size_t at = 0; at + 16 < length; at += 16) {
            same = _mm_and_si128(
                same, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + at)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + at))));
        }
        const size_t last = length - 16;
        same = _mm_and_si128(same,
                             _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + last)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + last))));
        return _mm_movemask_epi8(same) == 0xFFFF;
    }
#endif
    return SameBytes(left, right, length);
}

QM_INLINE bool SameIdentitySpan(const RowReader& rows) {
    const IdentitySpan& span = *rows.identitySpan;
    if (!span.known) {
        return false;
    }
    const char* start = FieldStart(rows.text, rows.seps, span.first);
    if (static_cast<size_t>(rows.seps[span.last] - start) != span.length ||
        !SameSpanBytes(start, span.bytes, span.length)) {
        return false;
    }
    for (int column = span.first; column < span.last; ++column) {
        if (static_cast<size_t>(rows.seps[column] - start) != span.ends[column - span.first]) {
            return false;
        }
    }
    return true;
}

void RememberIdentitySpan(const RowReader& rows) {
    IdentitySpan& span = *rows.identitySpan;
    if (span.first < 0 || span.last - span.first >= kIdentitySpanFields) {
        return;
    }
    const char* start = FieldStart(rows.text, rows.seps, span.first);
    span.length = static_cast<size_t>(rows.seps[span.last] - start);
    span.known = span.length <= kIdentitySpanBytes;
    if (span.known) {
        std::memcpy(span.bytes, start, span.length);
        for (int column = span.first; column <= span.last; ++column) {
            span.ends[column - span.first] = static_cast<size_t>(rows.seps[column] - start);
        }
    }
}

// row counts the selected rows only.
QM_INLINE FrameImportResult CheckIdentity(RowReader& rows, int32_t row) {
    if (row > 0 && SameIdentitySpan(rows)) {
        return FrameImportResult::Accepted;
    }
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
            // Chosen rows are measured together, also when they come from
            // several processes or swap chains of the application chosen.
            if (rows.filtered) {
                continue;
            }
            return FrameImportResult::MixedCapture;
        }
        std::memcpy(identity.remembered, value, length);
        identity.remembered[length] = '\0';
        identity.rememberedLength = length;
    }
    if (row == 0) {
        RememberIdentitySpan(rows);
    }
    return FrameImportResult::Accepted;
}

// The value column of one data row: no interval (the first row may say "NA",
// nothing or 0, and so may every row of a frame never shown), one interval, or
// a refusal.
template <RowRules kRules> QM_INLINE FrameImportResult TakeValue(RowReader& rows, int32_t row) {
    const char* text = FieldText(rows.text, rows.seps, rows.valueColumn);
    const bool mayGiveNone =
        row == 0 || (kRules == RowRules::PlayerFrameDetails && rows.player->undisplayedGiveNoInterval);
    if (mayGiveNone && (text[0] == '\0' || std::strcmp(text, "NA") == 0)) {
        return FrameImportResult::Accepted;
    }
    const char* end = nullptr;
    const double value = ParseValue(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > 60000.0) {
        return FrameImportResult::FormatRefused;
    }
    if (mayGiveNone && value == 0.0) {
        return FrameImportResult::Accepted;
    }
    if (value < 0.001 || rows.intervalCount >= kFrameIntervalLimit) {
        return FrameImportResult::FormatRefused;
    }
    rows.intervals[rows.intervalCount++] = value;
    rows.sum += value;
    return FrameImportResult::Accepted;
}

// The frame-generation multiplier of a selected row of a player's capture,
// where the row has the column and a number in it.
void NoteFrameGeneration(RowReader& rows) {
    const PlayerRows& player = *rows.player;
    if (player.frameGenColumn < 0 || rows.count <= player.frameGenColumn) {
        return;
    }
    const char* text = FieldText(rows.text, rows.seps, player.frameGenColumn);
    char* end = nullptr;
    const double multiplier = std::strtod(text, &end);
    if (end != text && *end == '\0' && std::isfinite(multiplier) &&
        multiplier > player.reading->frameGenMultiplier && multiplier > 1.0) {
        player.reading->frameGenMultiplier = multiplier;
    }
}

// A well-formed data row: nothing when the filter passes it by, otherwise the
// identity checks and its value.
// The row steps are inlined into each instance of the row loop, as they were
// into the one loop there was before the player's rules had instances of their own.
template <RowRules kRules> QM_INLINE FrameImportResult TakeRow(RowReader& rows) {
    if (rows.filtered && !IsSelected(rows)) {
        return FrameImportResult::Accepted;
    }
    const int32_t row = rows.selectedRows++;
    FrameImportResult result = CheckIdentity(rows, row);
    if (result == FrameImportResult::Accepted) {
        result = TakeValue<kRules>(rows, row);
    }
    if (kRules == RowRules::PlayerFrameDetails && result == FrameImportResult::Accepted) {
        NoteFrameGeneration(rows); // after the identity checks, which look at the bytes as read
    }
    return result;
}

// Keeps the first data row of a player's capture as it was read, before the
// split changes it: its fields past every later row's are metadata.
void KeepFirstRow(PlayerRows& player, const char* text, size_t length) {
    const size_t kept = std::min(length, sizeof player.firstRow - 1);
    std::memcpy(player.firstRow, text, kept);
    player.firstRow[kept] = '\0';
}

// How many fields a data row may have: exactly the header's in the program's
// reading; in a player's capture at most the header's and at least the ones
// the reading needs.
template <RowRules kRules> bool FieldCountFits(const RowReader& rows, int count) {
    if (kRules == RowRules::Program) {
        return count == rows.headerCount;
    }
    return count == rows.headerCount || (count < rows.headerCount && count >= rows.player->needed);
}

template <RowRules kRules> void NoteRowWidth(RowReader& rows, int32_t row, int count) {
    if (kRules == RowRules::Program) {
        return;
    }
    if (kRules == RowRules::PlayerFrameDetails) {
        rows.count = count;
    }
    PlayerRows& player = *rows.player;
    if (row == 0) {
        player.firstRowCount = count;
    } else {
        player.laterWidth = std::max(player.laterWidth, count);
    }
}

// A line whose LF lies in the chunk is split where it lies, and the split
// tells where it ends. fgets would hand out a line longer than 16,383 bytes in
// pieces, but a piece that long is refused unless it is blank, so only blank
// lines need cutting. The other lines are copied into the line buffer first.
template <RowRules kRules> FrameImportResult ReadDataRows(RowReader& rows) {
    LineReader& lines = *rows.lines;
    const FieldLocator locate = ChosenScan().locateLine;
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
            if (kRules != RowRules::Program && row == 0) {
                const void* end = std::memchr(text, '\n', lines.end - lines.begin);
                KeepFirstRow(*rows.player, text,
                             static_cast<size_t>(static_cast<const char*>(end) - text) + 1);
            }
            count = locate(text, chunkEnd, rows.recorded, true, rows.seps);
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
            if (kRules != RowRules::Program && row == 0) {
                KeepFirstRow(*rows.player, text, length);
            }
            count = locate(text, text + TerminateLine(text, length), rows.recorded, true, rows.seps);
        }
        if (length > kCsvLongestLine || !FieldCountFits<kRules>(rows, count)) {
            return FrameImportResult::FormatRefused;
        }
        NoteRowWidth<kRules>(rows, row, count);
        rows.text = text;
        const FrameImportResult result = TakeRow<kRules>(rows);
        if (result != FrameImportResult::Accepted) {
            return result;
        }
        ++row;
    }
}

} // namespace

// --- figures -----------------------------------------------------------------------

void SortedSamples(const double* values, int32_t n, double* samples, int32_t count) {
    for (int32_t j = 0; j < count; ++j) {
        samples[j] = values[static_cast<int64_t>(j) * n / count];
    }
    std::sort(samples, samples + count);
}

namespace {

// Puts the element that belongs at index of an ascending order there, with
// the larger ones after it. Evenly spaced samples give a bound that the slowest
// elements lie above almost surely; one pass moves those above it to the end,
// where a selection over them alone finishes. When the samples miss, a
// selection over everything does.
constexpr int32_t kTailSamples = 1024;
constexpr int32_t kTailSampleMargin = 32; // over six standard deviations of a sample rank near the top

void SelectTail(double* values, int32_t n, int32_t index) {
    if (n < 16 * kTailSamples) {
        std::nth_element(values, values + index, values + n);
        return;
    }
    double samples[kTailSamples];
    SortedSamples(values, n, samples, kTailSamples);
    const int32_t rank = static_cast<int32_t>(static_cast<int64_t>(index) * kTailSamples / n);
    const double low = samples[std::max(0, rank - kTailSampleMargin)];
    int32_t begin = n; // values[begin, n) are at least low, the others below it
    for (int32_t i = n - 1; i >= 0; --i) {
        const double value = values[i];
        if (value >= low) {
            values[i] = values[--begin];
            values[begin] = value;
        }
    }
    std::nth_element(values + (index < begin ? 0 : begin), values + index, values + n);
}

// The figures of an ascending sort of the intervals, from a partial one: only
// the slowest 1% and the element just below it are put in their sorted places.
FrameImportResult ComputeFigures(double* intervals, int32_t n, double sum, FrameCapture* capture) {
    if (n < kFrameIntervalMinimum) {
        return FrameImportResult::FormatRefused;
    }
    const int32_t h = (n + 99) / 100; // the slowest 1%, rounded up
    const int32_t belowSlowest = n - h - 1;
    const int32_t percentileIndex = (99 * n + 99) / 100 - 1; // belowSlowest or the one after it
    SelectTail(intervals, n, belowSlowest);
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
    char* seps[kCsvFieldCapacity];
    const int count = ChosenScan().locate(text, text + std::strlen(text), kCsvFieldCapacity, false, seps);
    for (int i = 0; i < count; ++i) {
        fields[i] = FieldText(text, seps, i);
    }
    return count;
}

bool CsvScanPathAvailable(CsvScanPath path) {
    switch (path) {
    case CsvScanPath::Bytes:
        return true;
#if defined(QM_VECTOR_SCANS)
    case CsvScanPath::Sse2:
        return true;
    case CsvScanPath::Avx2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
               __builtin_cpu_supports("bmi");
#endif
    default:
        return false;
    }
}

CsvScanPath WidestCsvScanPath() {
    for (CsvScanPath path : {CsvScanPath::Avx2, CsvScanPath::Sse2}) {
        if (CsvScanPathAvailable(path)) {
            return path;
        }
    }
    return CsvScanPath::Bytes;
}

CsvScanPath CurrentCsvScanPath() {
    return ChosenScan().path;
}

bool UseCsvScanPath(CsvScanPath path) {
    if (!CsvScanPathAvailable(path)) {
        return false;
    }
    ChosenScan() = ScanChoiceFor(path);
    return true;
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

const char* const kFrameValueColumns[4] = {"MsBetweenPresents", "FrameTime", "MsBetweenDisplayChange",
                                           "DisplayedTime"};
const char* const kFrameGenColumns[4] = {"Frame Gen Multiplier", "FrameGenMultiplier",
                                         "Frame Generation Multiplier", "FG Multiplier"};

namespace {

bool StartsWithByteOrderMark(const char* text, size_t length) {
    return length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
           static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF;
}

// A "//name=value" line before the header, after its "//", NUL-terminated
// where its LF was: the CR and the commas that pad it to the header's width
// are dropped. False when it has no name or no "=".
bool KeepMetadataLine(char* text, const PlayerCaptureReading& reading) {
    size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '\r') {
        --length;
    }
    while (length > 0 && text[length - 1] == ',') {
        --length;
    }
    text[length] = '\0';
    char* equals = std::strchr(text, '=');
    if (equals == nullptr || equals == text) {
        return false;
    }
    *equals = '\0';
    if (reading.keepMetadata != nullptr) {
        reading.keepMetadata(reading.metadataContext, text, equals + 1);
    }
    return true;
}

// The first column of names the header has, with the name it was found by.
int FindFirstColumn(char* const* fields, int count, const char* const* names, int nameCount,
                    const char** found) {
    for (int i = 0; i < nameCount; ++i) {
        const int column = FindCsvColumn(fields, count, names[i]);
        if (column >= 0) {
            *found = names[i];
            return column;
        }
    }
    return -1;
}

// The fields of a first data row longer than every later row, past the later
// rows' width, as metadata under their header names.
void KeepFirstRowExtras(PlayerRows& player) {
    if (player.laterWidth == 0 || player.firstRowCount <= player.laterWidth ||
        player.reading->keepMetadata == nullptr) {
        return;
    }
    char* names[kCsvFieldCapacity];
    char* values[kCsvFieldCapacity];
    const int nameCount = SplitCsvLine(player.header, names);
    const int valueCount = SplitCsvLine(player.firstRow, values);
    for (int i = player.laterWidth; i < valueCount && i < nameCount; ++i) {
        player.reading->keepMetadata(player.reading->metadataContext, names[i], values[i]);
    }
}

// The whole reading; kPlayer adds the rules of a player's capture
// (PlayerCaptureReading), and without it the reading is the program's, with no
// step of its own.
template <bool kPlayer>
FrameImportResult ReadIntervals(ByteSource source, const FrameRowFilter* filter,
                                PlayerCaptureReading* reading, FrameIntervals* intervals) {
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
    char line[kCsvLineBytes + kReadAhead] = {};
    char* fields[kCsvFieldCapacity];

    size_t length = 0;
    char* header = NextLine(lines, line, &length);
    if (header == nullptr) {
        return FrameImportResult::FormatRefused; // an empty file
    }
    TerminateLine(header, length);
    if (StartsWithByteOrderMark(header, length)) {
        header += 3;
    }
    int metadataLines = 0;
    while (kPlayer && header[0] == '/' && header[1] == '/') {
        if (length > kCsvLongestLine || ++metadataLines > kMetadataLineLimit ||
            !KeepMetadataLine(header + 2, *reading)) {
            return FrameImportResult::FormatRefused;
        }
        header = NextLine(lines, line, &length);
        if (header == nullptr) {
            return FrameImportResult::FormatRefused;
        }
        TerminateLine(header, length);
    }
    // Nothing of it in the program's reading.
    std::conditional_t<kPlayer, PlayerRows, NoPlayerRows> player;
    if constexpr (kPlayer) {
        // The header's names are split again for the first row's extra fields.
        const size_t kept = std::min(std::strlen(header), sizeof player.header - 1);
        std::memcpy(player.header, header, kept);
        player.header[kept] = '\0';
    }
    const int headerCount = SplitCsvLine(header, fields);
    const char* valueName = nullptr;
    const bool displayed = kPlayer && reading->measureDisplayed;
    int valueColumn =
        FindFirstColumn(fields, headerCount, kFrameValueColumns + (displayed ? 2 : 0), 2, &valueName);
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
    IdentitySpan identitySpan{-1, -1, false, 0, {}, {}};
    for (IdentityColumn& column : identity) {
        column.column = FindCsvColumn(fields, headerCount, column.name);
        if (column.column >= 0) {
            identitySpan.first =
                identitySpan.first < 0 ? column.column : std::min(identitySpan.first, column.column);
            identitySpan.last = std::max(identitySpan.last, column.column);
        }
    }

    intervals->storage.reset(static_cast<double*>(std::malloc(sizeof(double) * kFrameIntervalLimit)));
    double* values = intervals->storage.get();
    if (values == nullptr) {
        return FrameImportResult::FormatRefused;
    }
    char* seps[kCsvFieldCapacity];
    int recorded = valueColumn + 1;
    for (const IdentityColumn& column : identity) {
        recorded = std::max(recorded, column.column + 1);
    }
    const bool filtered =
        selection.application != nullptr || selection.processId != nullptr || selection.swapChain != nullptr;
    RowReader rows{&lines,        line,     nullptr, seps,   headerCount, recorded, valueColumn, identity,
                   &identitySpan, filtered, 0,       values, 0,           0.0,      nullptr,     0};
    if constexpr (kPlayer) {
        reading->valueColumn = valueName;
        reading->frameGenColumn = nullptr;
        reading->frameGenMultiplier = 0.0;
        const int frameGenColumn =
            FindFirstColumn(fields, headerCount, kFrameGenColumns, 4, &reading->frameGenColumn);
        player.reading = reading;
        player.undisplayedGiveNoInterval = displayed;
        player.needed = recorded;
        player.frameGenColumn = frameGenColumn;
        player.firstRowCount = 0;
        player.laterWidth = 0;
        player.firstRow[0] = '\0';
        rows.recorded = std::max(recorded, frameGenColumn + 1);
        rows.player = &player;
    }
    FrameImportResult result;
    if constexpr (kPlayer) {
        const bool frameDetails = displayed || player.frameGenColumn >= 0;
        result = frameDetails ? ReadDataRows<RowRules::PlayerFrameDetails>(rows)
                              : ReadDataRows<RowRules::Player>(rows);
    } else {
        result = ReadDataRows<RowRules::Program>(rows);
    }
    if (result != FrameImportResult::Accepted) {
        return result;
    }
    if (lines.failed) {
        return FrameImportResult::FormatRefused;
    }
    if (filtered && rows.selectedRows == 0) {
        return FrameImportResult::NoRowSelected;
    }
    if constexpr (kPlayer) {
        KeepFirstRowExtras(player);
    }
    intervals->values = values;
    intervals->count = rows.intervalCount;
    intervals->sum = rows.sum;
    return FrameImportResult::Accepted;
}

} // namespace

FrameImportResult ReadFrameIntervals(ByteSource source, const FrameRowFilter* filter,
                                     FrameIntervals* intervals) {
    return ReadIntervals<false>(source, filter, nullptr, intervals);
}

FrameImportResult ReadPlayerCapture(ByteSource source, const FrameRowFilter* filter,
                                    PlayerCaptureReading* reading, FrameIntervals* intervals) {
    return ReadIntervals<true>(source, filter, reading, intervals);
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
