// The splitter's scan paths as the MinGW build chooses and runs them under
// Wine: each available path splits and imports like the byte-by-byte one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/csv_scan.h"
#include "bench/frame_csv.h"
#include "support/csv_window_lines.h"

namespace {

std::vector<std::string> SplitWith(CsvScanPath path, const std::string& text, int* count) {
    EXPECT_TRUE(UseCsvScanPath(path));
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    char* fields[kCsvFieldCapacity];
    *count = SplitCsvLine(line.data(), fields);
    std::vector<std::string> split;
    for (int i = 0; i < *count; ++i) {
        split.emplace_back(fields[i]);
    }
    return split;
}

FrameImportResult ImportWith(CsvScanPath path, const std::string& bytes, FrameCapture* capture) {
    EXPECT_TRUE(UseCsvScanPath(path));
    MemoryBytes memory{bytes.data(), bytes.size(), 0};
    return ReadFrameCapture(MemoryByteSource(&memory), capture);
}

TEST(Win32CsvScanPaths, EveryAvailablePathSplitsAndImportsAsByteByByte) {
    const CsvScanPath widest = WidestCsvScanPath();
    RecordProperty("widest_scan_path", static_cast<int>(widest));
    std::vector<std::string> lines = csv_window_lines::WindowLines();
    const std::vector<std::string> counts = csv_window_lines::FieldCountLines();
    lines.insert(lines.end(), counts.begin(), counts.end());

    std::string capture = "Application,ProcessID,SwapChainAddress,MsBetweenPresents\r\n";
    for (int i = 0; i < 300; ++i) {
        capture += "\"Big, \"\"Bad\"\" Game.exe\",4120,0x1A2B," + std::to_string(10 + i % 7) + ".125\r\n";
    }
    for (CsvScanPath path : {CsvScanPath::Sse2, CsvScanPath::Avx2}) {
        if (!CsvScanPathAvailable(path)) {
            continue;
        }
        SCOPED_TRACE(static_cast<int>(path));
        for (const std::string& line : lines) {
            int referenceCount = 0;
            int count = 0;
            const std::vector<std::string> reference = SplitWith(CsvScanPath::Bytes, line, &referenceCount);
            EXPECT_EQ(SplitWith(path, line, &count), reference) << ::testing::PrintToString(line);
            EXPECT_EQ(count, referenceCount) << ::testing::PrintToString(line);
        }
        FrameCapture reference{};
        FrameCapture figures{};
        ASSERT_EQ(ImportWith(CsvScanPath::Bytes, capture, &reference), FrameImportResult::Accepted);
        ASSERT_EQ(ImportWith(path, capture, &figures), FrameImportResult::Accepted);
        // The same bits in each figure.
        EXPECT_EQ(std::memcmp(&figures, &reference, 4 * sizeof(double)), 0);
        EXPECT_EQ(figures.intervalCount, reference.intervalCount);
        EXPECT_STREQ(figures.applicationName, "Big, \"Bad\" Game.exe");
    }
    UseCsvScanPath(widest);
    EXPECT_EQ(CurrentCsvScanPath(), widest);
}

} // namespace
