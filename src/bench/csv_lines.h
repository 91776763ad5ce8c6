// The lines of a capture, handed out the way fgets hands them out into a
// 16,384-byte line buffer, from a fixed chunk of a ByteSource: the program
// reads through the file port, framestats and the benchmark through the C
// library, the tests and fuzzers from memory.
#pragma once

#include <cstddef>
#include <cstdio>

#include "bench/csv_scan.h"

constexpr size_t kCsvLineBytes = 16384;
// A line longer than this, its line end included, is refused.
constexpr size_t kCsvLongestLine = 16382;
constexpr size_t kCsvLineRoom = kCsvLineBytes - 1; // what fgets puts in the line buffer
constexpr size_t kCsvChunkBytes = 65536;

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

struct LineReader {
    ByteSource source;
    size_t begin;
    size_t end;
    size_t lineFeedsEnd; // just past the chunk's last LF; 0 when it has none
    bool atEnd;
    bool failed;
    char chunk[kCsvChunkBytes + kCsvReadAhead]; // NULs after the bytes read
};

void StartLines(LineReader& reader, ByteSource source);

// Copies the bytes up to and including the next LF, or 16,383 bytes when the
// line is longer, and a NUL. Returns how many bytes it copied; 0 at the end of
// the source or after a read error.
size_t CopyLine(LineReader& reader, char* line);

// The next line exactly as fgets would put it into the line buffer: *length
// bytes from the returned pointer, the LF included when there is one; null at
// the end of the source or after a read error. A line that lies wholly in the
// chunk is handed out where it is, the others are copied into line, which has
// kCsvLineBytes + kCsvReadAhead bytes.
char* NextLine(LineReader& reader, char* line, size_t* length);

// Makes a line NUL-terminated for splitting: a final LF becomes the NUL, which
// ends the line for SplitCsvLine just as the LF and the NUL after it would.
// Returns where the NUL is.
size_t TerminateLine(char* text, size_t length);
