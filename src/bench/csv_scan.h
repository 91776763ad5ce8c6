// The CSV field splitter of the capture reading. It looks at a line 64 bytes
// at a time; the scan paths make the same bit masks of a line in their own
// way, so every path gives the same fields and the same refusals. The widest
// one the processor has is used unless a test chooses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int kCsvFieldCapacity = 128;
// The bytes after the NUL that ends a line in the line reader's chunk or line
// buffer, there so that every window of the line can be looked at in place.
constexpr size_t kCsvReadAhead = 64;

// Splits a NUL-terminated line in place. fields[i] gets the start of the i-th
// field, unquoted and NUL-terminated inside the line. Returns the number of
// fields (an empty text is one empty field), or -1 when the line is malformed:
// more than 128 fields, an unterminated quote, or text after a closing quote.
int SplitCsvLine(char* text, char* fields[kCsvFieldCapacity]);

// The index of the first field equal to name ignoring ASCII case, or -1 (also
// for a count of 0 or -1).
int FindCsvColumn(char* const* fields, int count, const char* name);

enum class CsvScanPath : int32_t {
    Bytes = 0, // one byte at a time, on every processor
    Sse2 = 1,
    Avx2 = 2,
};

bool CsvScanPathAvailable(CsvScanPath path);
CsvScanPath WidestCsvScanPath();
CsvScanPath CurrentCsvScanPath();
// Chooses the path for every later split; false (and no change) when the
// processor or the build does not have it.
bool UseCsvScanPath(CsvScanPath path);

// --- located lines, for the row reading -----------------------------------------

// Finds the separators of a line and unquotes its quoted fields in place.
// Returns the number of fields, or -1. seps[i] gets the comma after field i,
// or for the last field the CR, LF or NUL that ends the line; only the first
// `recorded` and the line's end (seps[count - 1]) are sure to be there, later
// commas are only counted. The bytes up to the NUL at limit are readable, and
// kCsvReadAhead bytes after it; the line ends at its first CR, LF or NUL
// outside quotes. With lineFeedEndsText an LF inside quotes ends the text too,
// which is what it does in a line read by lines, where it can only be the last
// byte.
using CsvLineLocator = int (*)(char* text, const char* limit, int recorded, bool lineFeedEndsText,
                               char* seps[kCsvFieldCapacity]);

// The locator of the chosen scan path.
CsvLineLocator ChosenCsvLineLocator();

inline char LowerAscii(char byte) {
    // What tolower does in the C locale: only A to Z change.
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// Where the text of field index of a located line begins and how long it is,
// without terminating it.
inline const char* CsvFieldSpan(const char* text, char* const* seps, int index, size_t* length) {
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
inline char* CsvFieldText(char* text, char* const* seps, int index) {
    char* start = index == 0 ? text : seps[index - 1] + 1;
    if (*start == '"') {
        ++start; // already terminated when it was unquoted
    }
    *seps[index] = '\0';
    return start;
}

inline const char* CsvFieldStart(const char* text, char* const* seps, int index) {
    return index == 0 ? text : seps[index - 1] + 1;
}
