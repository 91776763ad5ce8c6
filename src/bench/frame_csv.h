// Per-frame CSV captures: the line splitter, the column lookup and the strict
// reader that reduces one capture to its four figures. It reads bytes from a
// ByteSource, so the program (the file port), framestats (the C library), the
// benchmark and the fuzzers (memory) share one implementation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/app_state.h"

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
};

// Reads a whole capture. On Accepted, *capture holds the four figures, the
// interval count and the application name; otherwise it is left undefined.
// The interval array is allocated after the header is accepted and freed
// before returning.
FrameImportResult ReadFrameCapture(ByteSource source, FrameCapture* capture);

// The refusal texts, UTF-16 for the message boxes and UTF-8 for framestats.
extern const wchar_t kFrameFormatMessage[];
extern const wchar_t kFrameMixedMessage[];
extern const char kFrameFormatMessageUtf8[];
extern const char kFrameMixedMessageUtf8[];
