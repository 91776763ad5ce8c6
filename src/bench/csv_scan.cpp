#include "bench/csv_scan.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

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

// The splitter looks at a line 64 bytes at a time, as bit masks of the bytes
// that matter: bit i stands for byte i of the window. How the masks are made
// (byte by byte, SSE2 or AVX2) is the only difference between the scan paths,
// so every path takes the same decisions.
constexpr int kWindowBytes = 64;
// The line reader keeps a window's bytes readable after a line's end.
static_assert(kCsvReadAhead == kWindowBytes, "a window past the line's end is readable");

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

using FieldLocator = CsvLineLocator;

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

} // namespace

int SplitCsvLine(char* text, char* fields[kCsvFieldCapacity]) {
    char* seps[kCsvFieldCapacity];
    const int count = ChosenScan().locate(text, text + std::strlen(text), kCsvFieldCapacity, false, seps);
    for (int i = 0; i < count; ++i) {
        fields[i] = CsvFieldText(text, seps, i);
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

CsvLineLocator ChosenCsvLineLocator() {
    return ChosenScan().locateLine;
}
