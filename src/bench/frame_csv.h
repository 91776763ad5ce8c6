// Per-frame CSV captures: the line splitter, the column lookup and the strict
// reader that reduces one capture to its four figures. It reads bytes from a
// ByteSource, so the program (the file port), framestats (the C library), the
// benchmark and the fuzzers (memory) share one implementation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/app_state.h"
#include "core/scoped_memory.h"

constexpr int kCsvFieldCapacity = 128;
constexpr size_t kCsvLineBytes = 16384;
// A line longer than this, its line end included, is refused.
constexpr size_t kCsvLongestLine = 16382;
constexpr int32_t kFrameRowLimit = 500001;
constexpr int32_t kFrameIntervalLimit = 500000;
constexpr int32_t kFrameIntervalMinimum = 100;

// Splits a NUL-terminated line in place. fields[i] gets the start of the i-th
// field, unquoted and NUL-terminated inside the line. Returns the number of
// fields (an empty text is one empty field), or -1 when the line is malformed:
// more than 128 fields, an unterminated quote, or text after a closing quote.
int SplitCsvLine(char* text, char* fields[kCsvFieldCapacity]);

// The index of the first field equal to name ignoring ASCII case, or -1 (also
// for a count of 0 or -1).
int FindCsvColumn(char* const* fields, int count, const char* name);

// Where a capture's bytes come from: read copies up to capacity bytes into
// buffer and returns how many; 0 means the end, and *failed is set on a read
// error.
struct ByteSource {
    size_t (*read)(void* context, char* buffer, size_t capacity, bool* failed);
    void* context;
};

struct MemoryBytes {
    const char* data;
    size_t size;
    size_t position;
};
ByteSource MemoryByteSource(MemoryBytes* bytes);
// The C library's fread and ferror on a stream opened in binary mode.
ByteSource StdioByteSource(std::FILE* file);

enum class FrameImportResult : int32_t {
    Accepted = 0,
    FormatRefused = 1, // everything but a mixed capture
    MixedCapture = 2,  // two applications, process ids or swap chains
    NoRowSelected = 3, // a row filter that matches no data row
};

// Which data rows count. A null member selects every value of its column; a
// set one selects the rows whose Application, ProcessID or SwapChainAddress
// field equals it, ignoring ASCII case (a capture without that column has no
// such row). The other rows are still read and must be well formed (field
// count, line length), and only the selected ones give intervals, whatever
// their other identity columns hold (a filter is never a mixed capture; the
// application name is the first selected row's); "the first data row", whose
// value may be empty, NA or 0, is the first selected one.
struct FrameRowFilter {
    const char* application;
    const char* processId;
    const char* swapChain;
};

// The intervals of an accepted reading, in file order: values[0..count),
// their sum and the application of the selected rows. storage owns the array
// (the reading's one allocation).
struct FrameIntervals {
    ScopedMemory<double> storage;
    double* values;
    int32_t count;
    double sum;
    char applicationName[sizeof(FrameCapture::applicationName)];
};

// Reads and checks a whole capture; filter may be null (every row, as the
// program reads). On Accepted, *intervals holds what was read; otherwise it is
// left undefined. NoRowSelected only comes with a filter, and only when the
// capture is otherwise well formed.
FrameImportResult ReadFrameIntervals(ByteSource source, const FrameRowFilter* filter,
                                     FrameIntervals* intervals);

// count evenly spaced values of values[0, n), in ascending order: samples[j]
// estimates the element at index j * n / count of an ascending order, a bound
// for a selection over fewer elements.
void SortedSamples(const double* values, int32_t n, double* samples, int32_t count);

// The four figures, the interval count and the application name of a reading;
// refuses fewer than 100 intervals. Reorders intervals->values: the slowest
// ceil(n / 100) + 1 end up in ascending order at the end, the others, all no
// greater, before them.
FrameImportResult ComputeFrameFigures(FrameIntervals* intervals, FrameCapture* capture);

// framestats' reading of the captures players have, beyond the program's
// rules (the program never reads this way):
// - lines before the header that begin with "//" are name=value metadata,
//   trailing commas dropped (a "//" line without a name and "=" is refused);
// - a data row may end before the header does when it still holds every
//   column the reading needs; the fields of a first data row longer than
//   every later one, past the later rows' width, are metadata under their
//   header names;
// - a frame-generation column (kFrameGenColumns) is read on the selected
//   rows that have it, for the largest multiplier above 1;
// - measureDisplayed measures MsBetweenDisplayChange (or DisplayedTime), where
//   a row whose value is empty, NA or 0 (a frame never shown) gives no interval.
// Everything else is read and refused as the program reads it.
struct PlayerCaptureReading {
    bool measureDisplayed;
    // Called with each metadata name and value, in file order; may be null.
    void (*keepMetadata)(void* context, const char* name, const char* value);
    void* metadataContext;
    // Set by the reading:
    const char* valueColumn;    // the column measured, as named in kFrameValueColumns
    const char* frameGenColumn; // as named in kFrameGenColumns; null when the header has none
    double frameGenMultiplier;  // the largest value above 1 on a selected row; 0 when none
};

constexpr int kMetadataLineLimit = 256;
// The value columns, in the order they are looked for: the first two as the
// program reads, the last two for measureDisplayed.
extern const char* const kFrameValueColumns[4];
extern const char* const kFrameGenColumns[4];

FrameImportResult ReadPlayerCapture(ByteSource source, const FrameRowFilter* filter,
                                    PlayerCaptureReading* reading, FrameIntervals* intervals);

// The program's reading: ReadFrameIntervals of every row, then
// ComputeFrameFigures. On Accepted, *capture holds the four figures, the
// interval count and the application name; otherwise it is left undefined.
FrameImportResult ReadFrameCapture(ByteSource source, FrameCapture* capture);

// The refusal texts, UTF-16 for the message boxes and UTF-8 for framestats.
extern const wchar_t kFrameFormatMessage[];
extern const wchar_t kFrameMixedMessage[];
extern const char kFrameFormatMessageUtf8[];
extern const char kFrameMixedMessageUtf8[];
