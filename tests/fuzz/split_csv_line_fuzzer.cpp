// SplitCsvLine on any line that fits the line buffer, on every scan path the
// processor has, against a plain reading of the quoting rules.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/csv_scan.h"
#include "bench/frame_csv.h"

namespace {

// The rules, one character at a time, on a copy: the fields, or false.
bool ReferenceSplit(const std::string& text, std::vector<std::string>* fields) {
    size_t at = 0;
    for (;;) {
        if (fields->size() == kCsvFieldCapacity) {
            return false;
        }
        std::string field;
        if (at < text.size() && text[at] == '"') {
            ++at;
            for (;;) {
                if (at >= text.size()) {
                    return false; // the end before the closing quote
                }
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += text[at++];
            }
            if (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
                return false; // text after the closing quote
            }
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
                field += text[at++];
            }
        }
        fields->push_back(field);
        if (at >= text.size() || text[at] != ',') {
            return true;
        }
        ++at;
    }
}

// Splits a copy of the input and traps unless it agrees with the reference.
void CheckSplit(const uint8_t* data, size_t size) {
    char line[kCsvLineBytes];
    std::memcpy(line, data, size);
    line[size] = '\0';
    const std::string text(line); // up to the first NUL, as the splitter sees it
    char* fields[kCsvFieldCapacity];
    const int count = SplitCsvLine(line, fields);

    std::vector<std::string> expected;
    const bool wellFormed = ReferenceSplit(text, &expected);
    if (count != (wellFormed ? static_cast<int>(expected.size()) : -1)) {
        __builtin_trap();
    }
    for (int i = 0; i < count; ++i) {
        if (fields[i] < line || fields[i] > line + size || fields[i] + std::strlen(fields[i]) > line + size ||
            expected[static_cast<size_t>(i)] != fields[i]) {
            __builtin_trap();
        }
        const int found = FindCsvColumn(fields, count, fields[i]);
        if (found < 0 || found > i) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= kCsvLineBytes) {
        return 0;
    }
    const CsvScanPath widest = WidestCsvScanPath();
    for (CsvScanPath path : {CsvScanPath::Bytes, CsvScanPath::Sse2, CsvScanPath::Avx2}) {
        if (UseCsvScanPath(path)) {
            CheckSplit(data, size);
        }
    }
    UseCsvScanPath(widest);
    return 0;
}
