// Every scan path of the splitter against the byte-by-byte one, on the same
// lines and whole captures: the real captures, the fuzzers' seed inputs and
// lines built to put quotes, commas and line ends on every place of a window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/csv_scan.h"
#include "bench/frame_csv.h"
#include "bench/player_capture.h"
#include "support/capture_text.h"
#include "support/csv_window_lines.h"

namespace {

std::string ReadFile(const std::string& relative) {
    return capture_text::ReadTestFile(relative);
}

const char* const kCaptureFiles[] = {
    "data/captures/apex-short-presentmon1x.csv",
    "data/captures/csgo-presentmon1x.csv",
    "data/captures/doom-vulkan-presentmon1x.csv",
    "data/captures/presentmon-gold-v1_7.csv",
    "data/captures/presentmon-gold-v2_1.csv",
    "data/captures/presentmon-gold-v2_3_1.csv",
    "fuzz/corpus/frame_import/apex_short",
    "fuzz/corpus/frame_import/blank_lines",
    "fuzz/corpus/frame_import/first_row_na",
    "fuzz/corpus/frame_import/mixed",
    "fuzz/corpus/frame_import/quoted_crlf_bom",
    "data/captures/re2-capframex-metadata.csv",
    "data/captures/metro-exodus-ocat-system-row.csv",
    "data/captures/pbz-frameview-frame-generation.csv",
    "fuzz/corpus/frame_import/metadata_lines",
    "fuzz/corpus/frame_import/system_row",
    "fuzz/corpus/frame_import/frame_generation",
};

const char* const kLineFiles[] = {
    "fuzz/corpus/split_csv_line/after_quote",  "fuzz/corpus/split_csv_line/header",
    "fuzz/corpus/split_csv_line/line_ends",    "fuzz/corpus/split_csv_line/quoted",
    "fuzz/corpus/split_csv_line/unterminated",
};

// What a split gives: the count and the fields' texts and places in the line.
struct Split {
    int count;
    std::vector<std::string> fields;
    std::vector<long> offsets;
    std::string line; // the line after unquoting in place

    bool operator==(const Split& other) const {
        return count == other.count && fields == other.fields && offsets == other.offsets &&
               line == other.line;
    }
};

Split SplitWith(CsvScanPath path, const std::string& text) {
    EXPECT_TRUE(UseCsvScanPath(path));
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    char* fields[kCsvFieldCapacity];
    Split split{SplitCsvLine(line.data(), fields), {}, {}, {}};
    for (int i = 0; i < split.count; ++i) {
        split.fields.emplace_back(fields[i]);
        split.offsets.push_back(static_cast<long>(fields[i] - line.data()));
    }
    split.line.assign(line.data(), line.size());
    return split;
}

struct Imported {
    FrameImportResult result;
    FrameCapture capture;

    bool operator==(const Imported& other) const {
        if (result != other.result) {
            return false;
        }
        if (result != FrameImportResult::Accepted) {
            return true; // the figures of a refused file are left undefined
        }
        // The same bits, not merely close figures.
        return std::memcmp(&capture.averageFps, &other.capture.averageFps, sizeof(double)) == 0 &&
               std::memcmp(&capture.onePercentLowFps, &other.capture.onePercentLowFps, sizeof(double)) == 0 &&
               std::memcmp(&capture.percentile99FrameMs, &other.capture.percentile99FrameMs,
                           sizeof(double)) == 0 &&
               std::memcmp(&capture.durationSeconds, &other.capture.durationSeconds, sizeof(double)) == 0 &&
               capture.intervalCount == other.capture.intervalCount &&
               std::strcmp(capture.applicationName, other.capture.applicationName) == 0;
    }
};

Imported ImportWith(CsvScanPath path, const std::string& bytes) {
    EXPECT_TRUE(UseCsvScanPath(path));
    Imported imported{FrameImportResult::Accepted, FrameCapture{}};
    imported.result = capture_text::Read(bytes, &imported.capture);
    return imported;
}

// framestats' reading of a player's capture: the outcome, the intervals' count
// and sum, the metadata and the multiplier.
struct PlayerImported {
    FrameImportResult result;
    int32_t count;
    double sum;
    std::vector<std::string> metadata;
    double multiplier;

    bool operator==(const PlayerImported& other) const {
        return result == other.result && count == other.count &&
               std::memcmp(&sum, &other.sum, sizeof sum) == 0 && metadata == other.metadata &&
               multiplier == other.multiplier;
    }
};

void KeepNameAndValue(void* context, const char* name, const char* value) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(name) + "=" + value);
}

PlayerImported ImportAsPlayerWith(CsvScanPath path, const std::string& bytes) {
    EXPECT_TRUE(UseCsvScanPath(path));
    PlayerImported imported{FrameImportResult::Accepted, 0, 0.0, {}, 0.0};
    PlayerCaptureReading reading{false, KeepNameAndValue, &imported.metadata, nullptr, nullptr, 0.0};
    MemoryBytes memory{bytes.data(), bytes.size(), 0};
    FrameIntervals intervals;
    imported.result = ReadPlayerCapture(MemoryByteSource(&memory), nullptr, &reading, &intervals);
    if (imported.result == FrameImportResult::Accepted) {
        imported.count = intervals.count;
        imported.sum = intervals.sum;
        imported.multiplier = reading.frameGenMultiplier;
    }
    return imported;
}

const char* PathName(CsvScanPath path) {
    switch (path) {
    case CsvScanPath::Bytes:
        return "Bytes";
    case CsvScanPath::Sse2:
        return "Sse2";
    case CsvScanPath::Avx2:
        return "Avx2";
    }
    return "?";
}

std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\n', start);
        const size_t stop = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, std::min(stop - start, kCsvLineBytes - 1)));
        start = stop;
    }
    return lines;
}

class CsvScanPathTest : public ::testing::TestWithParam<CsvScanPath> {
  protected:
    void SetUp() override {
        if (!CsvScanPathAvailable(GetParam())) {
            GTEST_SKIP() << PathName(GetParam()) << " is not available on this processor";
        }
    }
    void TearDown() override { UseCsvScanPath(widest_); }

    void ExpectSameSplits(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            const Split reference = SplitWith(CsvScanPath::Bytes, line);
            const Split split = SplitWith(GetParam(), line);
            EXPECT_TRUE(split == reference)
                << "line: " << ::testing::PrintToString(line) << "\nfields: " << split.count << ", by bytes "
                << reference.count;
        }
    }

  private:
    CsvScanPath widest_ = WidestCsvScanPath();
};

TEST_P(CsvScanPathTest, SplitsLinesOnEveryPlaceOfAWindowAsByteByByte) {
    ExpectSameSplits(csv_window_lines::WindowLines());
    ExpectSameSplits(csv_window_lines::FieldCountLines());
}

TEST_P(CsvScanPathTest, SplitsTheLinesOfRealCapturesAndSeedInputsAsByteByByte) {
    for (const char* file : kCaptureFiles) {
        SCOPED_TRACE(file);
        const std::string bytes = ReadFile(file);
        ASSERT_FALSE(bytes.empty());
        ExpectSameSplits(LinesOf(bytes));
    }
    for (const char* file : kLineFiles) {
        SCOPED_TRACE(file);
        const std::string bytes = ReadFile(file);
        ASSERT_FALSE(bytes.empty());
        ExpectSameSplits({bytes.substr(0, std::min(bytes.size(), kCsvLineBytes - 1))});
    }
}

TEST_P(CsvScanPathTest, ImportsRealCapturesAndSeedInputsAsByteByByte) {
    for (const char* file : kCaptureFiles) {
        SCOPED_TRACE(file);
        const std::string bytes = ReadFile(file);
        ASSERT_FALSE(bytes.empty());
        const Imported reference = ImportWith(CsvScanPath::Bytes, bytes);
        EXPECT_TRUE(ImportWith(GetParam(), bytes) == reference);
    }
}

TEST_P(CsvScanPathTest, ReadsPlayersCapturesAsByteByByte) {
    for (const char* file : kCaptureFiles) {
        SCOPED_TRACE(file);
        const std::string bytes = ReadFile(file);
        ASSERT_FALSE(bytes.empty());
        const PlayerImported reference = ImportAsPlayerWith(CsvScanPath::Bytes, bytes);
        EXPECT_TRUE(ImportAsPlayerWith(GetParam(), bytes) == reference);
    }
}

TEST_P(CsvScanPathTest, ImportsCapturesBuiltOfWindowLinesAsByteByByte) {
    // Each built line as the application name of a capture, quoted so that
    // it is one field: accepted, refused or mixed alike on every path.
    int accepted = 0;
    for (const std::string& line : csv_window_lines::WindowLines()) {
        std::string quoted = "\"";
        for (char byte : line) {
            quoted += byte == '"' ? std::string("\"\"") : std::string(1, byte);
        }
        quoted += "\"";
        std::string named = capture_text::kHeader;
        for (int row = 0; row < 100; ++row) {
            named += capture_text::Row(row == 7 ? "33.25" : "16.5", quoted);
        }
        // And once as a line of its own at the end of a plain capture.
        const std::string ending = capture_text::Capture(100) + line;
        const std::string* captures[] = {&named, &ending};
        for (const std::string* bytes : captures) {
            const Imported reference = ImportWith(CsvScanPath::Bytes, *bytes);
            accepted += reference.result == FrameImportResult::Accepted ? 1 : 0;
            EXPECT_TRUE(ImportWith(GetParam(), *bytes) == reference) << ::testing::PrintToString(line);
        }
    }
    EXPECT_GT(accepted, 0); // the captures reach the figures, not only the refusals
}

INSTANTIATE_TEST_SUITE_P(Paths, CsvScanPathTest,
                         ::testing::Values(CsvScanPath::Bytes, CsvScanPath::Sse2, CsvScanPath::Avx2),
                         [](const ::testing::TestParamInfo<CsvScanPath>& test) {
                             return PathName(test.param);
                         });

TEST(CsvScanPathChoice, UsesTheWidestAvailablePathAndRefusesAMissingOne) {
    const CsvScanPath widest = WidestCsvScanPath();
    EXPECT_EQ(CurrentCsvScanPath(), widest);
    EXPECT_TRUE(CsvScanPathAvailable(CsvScanPath::Bytes));
    for (CsvScanPath path : {CsvScanPath::Bytes, CsvScanPath::Sse2, CsvScanPath::Avx2}) {
        if (CsvScanPathAvailable(path)) {
            EXPECT_LE(static_cast<int>(path), static_cast<int>(widest));
            EXPECT_TRUE(UseCsvScanPath(path));
            EXPECT_EQ(CurrentCsvScanPath(), path);
        } else {
            EXPECT_GT(static_cast<int>(path), static_cast<int>(widest));
            EXPECT_FALSE(UseCsvScanPath(path));
        }
    }
    UseCsvScanPath(widest);
    EXPECT_EQ(CurrentCsvScanPath(), widest);
}

} // namespace
