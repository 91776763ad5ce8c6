// The scan paths of the CSV field splitter. Each path makes the same bit masks
// of a line in its own way, so every path gives the same fields and the same
// refusals; the widest one the processor has is used unless a test chooses.
#pragma once

#include <cstdint>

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
