// The row reading of a capture, as a loop over its data rows that the rules of
// a reading are inlined into. The program's reading (ReadFrameIntervals) is
// one instance; framestats adds the rules of the captures players have through
// the same hook, a Rules class of static members:
//
//   kProgramLimits   at most kFrameRowLimit data rows and kFrameIntervalLimit
//                    intervals; otherwise the intervals grow until memory ends
//   kKeepsFirstRow   KeepFirstRow(rows, text, length) sees the first data row as read
//   FieldCountFits(rows, count)     whether a data row may have count fields
//   NoteRowWidth(rows, row, count)  after a row's fields are counted
//   MayGiveNone(rows)               whether a later row may give no interval
//   AfterRow(rows)                  after a selected row gave its value
//
// The rules keep their own state through RowReader::rules.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bench/csv_lines.h"
#include "bench/csv_number.h"
#include "bench/csv_scan.h"
#include "bench/frame_csv.h"

#define CAPTURE_ROW_INLINE inline __attribute__((always_inline))

namespace capture_rows {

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
    int32_t intervalCapacity;
    double sum;
    ScopedMemory<double>* storage; // owns intervals
    void* rules;                   // the state of the reading's own rules; null in the program's
    int count;                     // the fields of the row being read, for rules that look at it
    int32_t intervalLimit;         // the room for intervals grows up to this; more are TooLarge
};

// A reading from its first line to its end: the buffers, the header's columns
// and the rows.
struct CaptureRead {
    LineReader lines;
    char line[kCsvLineBytes + kCsvReadAhead];
    char* fields[kCsvFieldCapacity]; // the header's names, after TakeHeader
    char* seps[kCsvFieldCapacity];
    int headerCount;
    char processId[64];
    char swapChain[128];
    IdentityColumn identity[kIdentityColumnCount];
    IdentitySpan identitySpan;
    RowReader rows;
    FrameIntervals* intervals;
};

// Starts a reading into *intervals (emptied): the first line, after a UTF-8
// byte-order mark, NUL-terminated; null for an empty file.
char* BeginCapture(CaptureRead& read, ByteSource source, FrameIntervals* intervals, size_t* length);

// The next line before the data rows, NUL-terminated; null at the end.
char* NextHeaderLine(CaptureRead& read, size_t* length);

// Splits the header (read.fields), finds the value column, the first of
// valueNames found (*valueName gets it), and the identity columns, and makes
// room for capacity intervals. FormatRefused without a value column or memory.
FrameImportResult TakeHeader(CaptureRead& read, char* header, const char* const* valueNames,
                             int valueNameCount, const char** valueName, const FrameRowFilter* filter,
                             int32_t capacity);

// The first column of names the header has, with the name it was found by.
int FindFirstColumn(char* const* fields, int count, const char* const* names, int nameCount,
                    const char** found);

// After the rows: the outcome of the whole reading, and on Accepted the
// intervals handed to *read.intervals.
FrameImportResult FinishCapture(CaptureRead& read, FrameImportResult rowsResult);

// Doubles the room for intervals, up to intervalLimit; false when memory or
// the limit ends.
bool GrowIntervals(RowReader& rows);

void RememberIdentitySpan(const RowReader& rows);

inline uint64_t LoadWord(const char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

inline uint32_t LoadHalfWord(const char* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Compares eight bytes at a time; the last eight (or four) may overlap ones
// already compared, which spares a loop over the bytes left.
inline bool SameBytes(const char* left, const char* right, size_t length) {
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

inline bool SameIgnoringCase(const char* value, size_t length, const char* wanted) {
    for (size_t at = 0; at < length; ++at) {
        if (wanted[at] == '\0' || LowerAscii(value[at]) != LowerAscii(wanted[at])) {
            return false;
        }
    }
    return wanted[length] == '\0';
}

inline bool IsSelected(const RowReader& rows) {
    for (int i = 0; i < kIdentityColumnCount; ++i) {
        const IdentityColumn& identity = rows.identity[i];
        if (identity.selected == nullptr) {
            continue;
        }
        if (identity.column < 0) {
            return false;
        }
        size_t length = 0;
        const char* value = CsvFieldSpan(rows.text, rows.seps, identity.column, &length);
        if (!SameIgnoringCase(value, length, identity.selected)) {
            return false;
        }
    }
    return true;
}

// Whether the first length bytes are the same, 16 at a time where SSE2 is;
// the last 16 may overlap ones already compared.
inline bool SameSpanBytes(const char* left, const char* right, size_t length) {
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

CAPTURE_ROW_INLINE bool SameIdentitySpan(const RowReader& rows) {
    const IdentitySpan& span = *rows.identitySpan;
    if (!span.known) {
        return false;
    }
    const char* start = CsvFieldStart(rows.text, rows.seps, span.first);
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

// row counts the selected rows only.
CAPTURE_ROW_INLINE FrameImportResult CheckIdentity(RowReader& rows, int32_t row) {
    if (row > 0 && SameIdentitySpan(rows)) {
        return FrameImportResult::Accepted;
    }
    for (int i = 0; i < kIdentityColumnCount; ++i) {
        IdentityColumn& identity = rows.identity[i];
        if (identity.column < 0) {
            continue;
        }
        size_t length = 0;
        const char* value = CsvFieldSpan(rows.text, rows.seps, identity.column, &length);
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
// nothing or 0, and so may every row where the rules allow it), one interval,
// or a refusal.
template <class Rules> CAPTURE_ROW_INLINE FrameImportResult TakeValue(RowReader& rows, int32_t row) {
    const char* text = CsvFieldText(rows.text, rows.seps, rows.valueColumn);
    const bool mayGiveNone = row == 0 || Rules::MayGiveNone(rows);
    if (mayGiveNone && (text[0] == '\0' || (text[0] == 'N' && text[1] == 'A' && text[2] == '\0'))) {
        return FrameImportResult::Accepted;
    }
    const char* end = nullptr;
    const double value = ParseCsvNumber(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > 60000.0) {
        return FrameImportResult::FormatRefused;
    }
    if (mayGiveNone && value == 0.0) {
        return FrameImportResult::Accepted;
    }
    if (value < 0.001) {
        return FrameImportResult::FormatRefused;
    }
    if (rows.intervalCount == rows.intervalCapacity) {
        if (Rules::kProgramLimits) {
            return FrameImportResult::FormatRefused;
        }
        if (!GrowIntervals(rows)) {
            return FrameImportResult::TooLarge;
        }
    }
    rows.intervals[rows.intervalCount++] = value;
    rows.sum += value;
    return FrameImportResult::Accepted;
}

// A well-formed data row: nothing when the filter passes it by, otherwise the
// identity checks and its value.
template <class Rules> CAPTURE_ROW_INLINE FrameImportResult TakeRow(RowReader& rows) {
    if (rows.filtered && !IsSelected(rows)) {
        return FrameImportResult::Accepted;
    }
    const int32_t row = rows.selectedRows++;
    FrameImportResult result = CheckIdentity(rows, row);
    if (result == FrameImportResult::Accepted) {
        result = TakeValue<Rules>(rows, row);
    }
    if (result == FrameImportResult::Accepted) {
        Rules::AfterRow(rows); // after the identity checks, which look at the bytes as read
    }
    return result;
}

// The data rows, up to the end of the source. A line whose LF lies in the
// chunk is split where it lies, and the split tells where it ends. fgets would
// hand out a line longer than 16,383 bytes in pieces, but a piece that long is
// refused unless it is blank, so only blank lines need cutting. The other
// lines are copied into the line buffer first.
template <class Rules> FrameImportResult ReadDataRows(RowReader& rows) {
    LineReader& lines = *rows.lines;
    const CsvLineLocator locate = ChosenCsvLineLocator();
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
                lines.begin += std::min(static_cast<size_t>(lineFeed - text) + 1, kCsvLineRoom);
                continue; // blank, and not counted
            }
            if (row == (Rules::kProgramLimits ? kFrameRowLimit : kFrameRowsReadable)) {
                return Rules::kProgramLimits ? FrameImportResult::FormatRefused : FrameImportResult::TooLarge;
            }
            if (Rules::kKeepsFirstRow && row == 0) {
                const void* end = std::memchr(text, '\n', lines.end - lines.begin);
                Rules::KeepFirstRow(rows, text,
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
            if (row == (Rules::kProgramLimits ? kFrameRowLimit : kFrameRowsReadable)) {
                return Rules::kProgramLimits ? FrameImportResult::FormatRefused : FrameImportResult::TooLarge;
            }
            if (Rules::kKeepsFirstRow && row == 0) {
                Rules::KeepFirstRow(rows, text, length);
            }
            count = locate(text, text + TerminateLine(text, length), rows.recorded, true, rows.seps);
        }
        if (length > kCsvLongestLine || !Rules::FieldCountFits(rows, count)) {
            return FrameImportResult::FormatRefused;
        }
        Rules::NoteRowWidth(rows, row, count);
        rows.text = text;
        const FrameImportResult result = TakeRow<Rules>(rows);
        if (result != FrameImportResult::Accepted) {
            return result;
        }
        ++row;
    }
}

} // namespace capture_rows
