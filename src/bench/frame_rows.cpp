/*
 * Reads a frame-time CSV into a FrameIntervals. ReadFrameIntervals passes the header line through
 * BeginCapture and TakeHeader, runs the ReadDataRows template over the remaining lines with
 * ProgramRules, and lets FinishCapture settle the outcome. One CaptureRead carries the state
 * between these steps; TakeHeader fills its RowReader with pointers into that same object, so it
 * must not move while rows are read. The storage belongs to the caller's FrameIntervals as soon as
 * it is allocated, but values, count and sum stay null and zero until the whole reading is
 * accepted.
 */
#include "bench/frame_rows.h"

#include <cstdlib>

const wchar_t kFrameFormatMessage[] =
    L"Use a comma-separated per-frame CSV with MsBetweenPresents or FrameTime in "
    L"milliseconds and 100 to 500,000 valid intervals.";
const wchar_t kFrameMixedMessage[] =
    L"Multiple applications, process IDs or swap chains found. Export one game and swap chain per file.";

namespace capture_rows {

namespace {

bool StartsWithByteOrderMark(const char* text, size_t length) {
    // The casts matter where char is signed: there the byte 0xEF reads as a negative number and
    // would not equal 0xEF.
    return length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
           static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF;
}

} // namespace

int FindFirstColumn(char* const* fields, int count, const char* const* names, int nameCount,
                    const char** found) {
    // The order of names decides, not the order of the columns: a header
    // "FrameTime,MsBetweenPresents" searched for MsBetweenPresents first gives column 1. *found
    // stays untouched when nothing matches.
    for (int i = 0; i < nameCount; ++i) {
        const int column = FindCsvColumn(fields, count, names[i]);
        if (column >= 0) {
            *found = names[i];
            return column;
        }
    }
    return -1;
}

char* BeginCapture(CaptureRead& read, ByteSource source, FrameIntervals* intervals, size_t* length) {
    read.intervals = intervals;
    intervals->storage.reset();
    intervals->values = nullptr;
    intervals->count = 0;
    intervals->sum = 0.0;
    intervals->applicationName[0] = '\0';
    StartLines(read.lines, source);
    std::memset(read.line, 0, sizeof read.line);
    char* first = NextHeaderLine(read, length);
    // Left in place, the mark would become part of the first column's name when names are
    // compared.
    if (first != nullptr && StartsWithByteOrderMark(first, *length)) {
        first += 3;
        *length -= 3;
    }
    return first;
}

char* NextHeaderLine(CaptureRead& read, size_t* length) {
    char* text = NextLine(read.lines, read.line, length);
    if (text != nullptr) {
        TerminateLine(text, *length);
    }
    return text;
}

FrameImportResult TakeHeader(CaptureRead& read, char* header, const char* const* valueNames,
                             int valueNameCount, const char** valueName, const FrameRowFilter* filter,
                             int32_t capacity) {
    read.headerCount = SplitCsvLine(header, read.fields);
    const int valueColumn =
        FindFirstColumn(read.fields, read.headerCount, valueNames, valueNameCount, valueName);
    if (valueColumn < 0) {
        return FrameImportResult::FormatRefused;
    }
    // The filter's strings are not copied: their pointers go into read.identity, so they must live
    // until the last row is read.
    const FrameRowFilter every{nullptr, nullptr, nullptr};
    const FrameRowFilter& selection = filter != nullptr ? *filter : every;
    FrameIntervals& intervals = *read.intervals;
    // Each limit is the size of its buffer, so a ProcessID may have at most 63 characters before
    // the NUL. The application name is written straight into the result, and so may be filled even
    // when a later row is refused.
    read.identity[0] = {
        "Application",        sizeof intervals.applicationName, intervals.applicationName, 0, -1,
        selection.application};
    read.identity[1] = {"ProcessID", sizeof read.processId, read.processId, 0, -1, selection.processId};
    read.identity[2] = {"SwapChainAddress", sizeof read.swapChain, read.swapChain, 0, -1,
                        selection.swapChain};
    read.identitySpan = IdentitySpan{-1, -1, false, 0, {}, {}};
    // One past the highest column that is looked at: with the value in column 3 and
    // SwapChainAddress in column 5 it is 6. Row splitting is given this number as the fields whose
    // ends it must record.
    int recorded = valueColumn + 1;
    for (IdentityColumn& column : read.identity) {
        column.column = FindCsvColumn(read.fields, read.headerCount, column.name);
        if (column.column >= 0) {
            IdentitySpan& span = read.identitySpan;
            span.first = span.first < 0 ? column.column : std::min(span.first, column.column);
            span.last = std::max(span.last, column.column);
        }
        recorded = std::max(recorded, column.column + 1);
    }
    // malloc, because GrowIntervals hands this block to realloc.
    intervals.storage.reset(
        static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(capacity))));
    if (intervals.storage == nullptr) {
        return FrameImportResult::FormatRefused;
    }
    // A filter on a column the header lacks still counts: IsSelected then turns down every row and
    // FinishCapture answers NoRowSelected.
    const bool filtered =
        selection.application != nullptr || selection.processId != nullptr || selection.swapChain != nullptr;
    // The values follow the order of RowReader's members. This overwrites the whole reader, so
    // rules with a state of their own must set RowReader::rules after this call.
    read.rows = RowReader{&read.lines,
                          read.line,
                          nullptr,
                          read.seps,
                          read.headerCount,
                          recorded,
                          valueColumn,
                          read.identity,
                          &read.identitySpan,
                          filtered,
                          0,
                          intervals.storage.get(),
                          0,
                          capacity,
                          0.0,
                          &intervals.storage,
                          nullptr,
                          0,
                          kFrameRowsReadable};
    return FrameImportResult::Accepted;
}

FrameImportResult FinishCapture(CaptureRead& read, FrameImportResult rowsResult) {
    if (rowsResult != FrameImportResult::Accepted) {
        return rowsResult;
    }
    // ReadDataRows returns Accepted both at the end of the source and after a read error; only
    // this flag tells them apart.
    if (read.lines.failed) {
        return FrameImportResult::FormatRefused;
    }
    if (read.rows.filtered && read.rows.selectedRows == 0) {
        return FrameImportResult::NoRowSelected;
    }
    // Taken from the reader only now, since GrowIntervals may have moved the block.
    read.intervals->values = read.rows.intervals;
    read.intervals->count = read.rows.intervalCount;
    read.intervals->sum = read.rows.sum;
    return FrameImportResult::Accepted;
}

bool GrowIntervals(RowReader& rows) {
    if (rows.intervalCapacity >= rows.intervalLimit) {
        return false;
    }
    // Doubled in 64 bits because twice a large int32_t capacity would overflow. Near the limit the
    // step is cut short: capacity 1,000 with limit 1,500 grows to 1,500.
    const int64_t doubled = std::min<int64_t>(int64_t{rows.intervalCapacity} * 2, rows.intervalLimit);
    // realloc moves a large block by remapping its pages, so growing needs
    // about the new size, not the old and the new together.
    void* grown = std::realloc(rows.storage->get(), sizeof(double) * static_cast<size_t>(doubled));
    if (grown == nullptr) {
        return false; // the old block stays owned by storage and is freed with it
    }
    // realloc has already disposed of the old block, so storage must let go of it first; reset
    // alone would free it a second time.
    static_cast<void>(rows.storage->release());
    rows.storage->reset(static_cast<double*>(grown));
    rows.intervals = rows.storage->get();
    rows.intervalCapacity = static_cast<int32_t>(doubled);
    return true;
}

void RememberIdentitySpan(const RowReader& rows) {
    IdentitySpan& span = *rows.identitySpan;
    // Without a remembered span CheckIdentity still works, comparing field by field. Eight columns
    // fit: first 2 with last 9 is kept, last 10 is not.
    if (span.first < 0 || span.last - span.first >= kIdentitySpanFields) {
        return;
    }
    const char* start = CsvFieldStart(rows.text, rows.seps, span.first);
    // For "game.exe,4120,0x1F" the length is 18 and the field ends are 8, 13 and 18.
    span.length = static_cast<size_t>(rows.seps[span.last] - start);
    span.known = span.length <= kIdentitySpanBytes;
    if (span.known) {
        std::memcpy(span.bytes, start, span.length);
        for (int column = span.first; column <= span.last; ++column) {
            span.ends[column - span.first] = static_cast<size_t>(rows.seps[column] - start);
        }
    }
}

namespace {

// The program's rules: every data row as wide as the header, at most
// kFrameRowLimit rows and kFrameIntervalLimit intervals, only the first row may
// give no interval.
struct ProgramRules {
    static constexpr bool kProgramLimits = true;
    static constexpr bool kKeepsFirstRow = false;
    static bool FieldCountFits(const RowReader& rows, int count) { return count == rows.headerCount; }
    static void NoteRowWidth(RowReader& /*rows*/, int32_t /*row*/, int /*count*/) {}
    // The first selected row needs no exception here, as TakeValue allows it by itself.
    static bool MayGiveNone(const RowReader& /*rows*/) { return false; }
    // Not called while kKeepsFirstRow is false, but ReadDataRows names it in a plain if, so it
    // must exist for the template to compile.
    static void KeepFirstRow(RowReader& /*rows*/, const char* /*text*/, size_t /*length*/) {}
    static void AfterRow(RowReader& /*rows*/) {}
};

const char* const kProgramValueColumns[2] = {"MsBetweenPresents", "FrameTime"};

} // namespace

} // namespace capture_rows

FrameImportResult ReadFrameIntervals(ByteSource source, const FrameRowFilter* filter,
                                     FrameIntervals* intervals) {
    capture_rows::CaptureRead read;
    size_t length = 0;
    char* header = capture_rows::BeginCapture(read, source, intervals, &length);
    if (header == nullptr) {
        return FrameImportResult::FormatRefused; // an empty file
    }
    const char* valueName = nullptr;
    const FrameImportResult result = capture_rows::TakeHeader(
        read, header, capture_rows::kProgramValueColumns, 2, &valueName, filter, kFrameIntervalLimit);
    if (result != FrameImportResult::Accepted) {
        return result;
    }
    return capture_rows::FinishCapture(read,
                                       capture_rows::ReadDataRows<capture_rows::ProgramRules>(read.rows));
}
