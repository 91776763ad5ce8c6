#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bench/frame_csv.h"
#include "support/capture_text.h"

namespace {

using namespace capture_text;

FrameImportResult ReadSelected(const std::string& bytes, const FrameRowFilter& filter,
                               FrameCapture* capture) {
    MemoryBytes memory{bytes.data(), bytes.size(), 0};
    FrameIntervals intervals;
    const FrameImportResult result = ReadFrameIntervals(MemoryByteSource(&memory), &filter, &intervals);
    return result == FrameImportResult::Accepted ? ComputeFrameFigures(&intervals, capture) : result;
}

void ExpectSameFigures(const FrameCapture& left, const FrameCapture& right) {
    EXPECT_EQ(left.averageFps, right.averageFps);
    EXPECT_EQ(left.onePercentLowFps, right.onePercentLowFps);
    EXPECT_EQ(left.percentile99FrameMs, right.percentile99FrameMs);
    EXPECT_EQ(left.durationSeconds, right.durationSeconds);
    EXPECT_EQ(left.intervalCount, right.intervalCount);
    EXPECT_STREQ(left.applicationName, right.applicationName);
}

// Two applications interleaved row by row, each opening with a row without an
// interval; game.exe's frames vary so that its figures are its own.
struct Interleaved {
    std::string game;  // game.exe's rows alone
    std::string mixed; // both, interleaved
};

Interleaved MakeInterleaved() {
    Interleaved capture{kHeader + Row("NA"), kHeader + Row("5", "overlay.exe", "77", "0x9") + Row("NA")};
    for (int i = 0; i < 300; ++i) {
        const std::string value = std::to_string(10 + (i * 7) % 13);
        capture.game += Row(value);
        capture.mixed += Row("0", "overlay.exe", "77", "0x9") + Row(value);
    }
    return capture;
}

TEST(FrameRowFilter, SelectsOneApplicationAsIfItsRowsWereAlone) {
    const Interleaved capture = MakeInterleaved();
    FrameCapture alone;
    ASSERT_EQ(Read(capture.game, &alone), FrameImportResult::Accepted);
    FrameCapture mixed;
    EXPECT_EQ(Read(capture.mixed, &mixed), FrameImportResult::MixedCapture);

    const FrameRowFilter filters[] = {
        {"game.exe", nullptr, nullptr}, {"GAME.EXE", nullptr, nullptr}, // names compare ignoring ASCII case
        {nullptr, "4120", nullptr},     {nullptr, nullptr, "0x1a2b"},   {"game.exe", "4120", "0x1A2B"},
    };
    for (const FrameRowFilter& filter : filters) {
        FrameCapture selected;
        ASSERT_EQ(ReadSelected(capture.mixed, filter, &selected), FrameImportResult::Accepted);
        ExpectSameFigures(selected, alone);
    }
    EXPECT_EQ(alone.intervalCount, 300); // the NA of the first selected row gave none

    // The other application's first row had an interval, its others are 0: the
    // NA and 0 rules hold for the first row of the selection, not of the file.
    FrameCapture overlay;
    EXPECT_EQ(ReadSelected(capture.mixed, {"overlay.exe", nullptr, nullptr}, &overlay),
              FrameImportResult::FormatRefused);
}

TEST(FrameRowFilter, NullFilterReadsAsTheProgramDoes) {
    const std::string bytes = MakeInterleaved().game;
    FrameCapture program;
    ASSERT_EQ(Read(bytes, &program), FrameImportResult::Accepted);
    MemoryBytes memory{bytes.data(), bytes.size(), 0};
    FrameIntervals intervals;
    ASSERT_EQ(ReadFrameIntervals(MemoryByteSource(&memory), nullptr, &intervals),
              FrameImportResult::Accepted);
    ASSERT_EQ(intervals.count, 300);
    // In file order until the figures are computed.
    EXPECT_EQ(intervals.values[0], 10.0);
    EXPECT_EQ(intervals.values[1], 17.0);
    EXPECT_EQ(intervals.values[299], 10.0 + (299 * 7) % 13);
    EXPECT_STREQ(intervals.applicationName, "game.exe");
    FrameCapture split;
    ASSERT_EQ(ComputeFrameFigures(&intervals, &split), FrameImportResult::Accepted);
    ExpectSameFigures(split, program);
}

TEST(FrameRowFilter, ChecksTheSelectedRowsAndTheFormOfEveryRow) {
    const std::string game = Rows(150, "16");
    const std::string overlay = Row("16", "overlay.exe", "77", "0x9");
    struct Case {
        const char* name;
        std::string bytes;
        FrameRowFilter filter;
        FrameImportResult expected;
    };
    const Case cases[] = {
        {"a second swap chain of the selected application is measured with it",
         kHeader + game + Row("16", "game.exe", "4120", "0x0"),
         {"game.exe", nullptr, nullptr},
         FrameImportResult::Accepted},
        {"so is a second process of it",
         kHeader + game + Row("16", "game.exe", "4121"),
         {"game.exe", nullptr, nullptr},
         FrameImportResult::Accepted},
        {"an empty process id of it is still refused",
         kHeader + game + Row("16", "game.exe", ""),
         {"game.exe", nullptr, nullptr},
         FrameImportResult::FormatRefused},
        {"the swap chain picks one of them",
         kHeader + game + Row("16", "game.exe", "4120", "0x0"),
         {"game.exe", nullptr, "0x1A2B"},
         FrameImportResult::Accepted},
        {"an unselected row with too few fields",
         kHeader + game + "overlay.exe,77,0x9\n",
         {"game.exe", nullptr, nullptr},
         FrameImportResult::FormatRefused},
        {"an unselected row with a bad value is not read",
         kHeader + game + Row("fast", "overlay.exe"),
         {"game.exe", nullptr, nullptr},
         FrameImportResult::Accepted},
        {"an unselected row that is too long",
         kHeader + game + Row(std::string(kCsvLongestLine, '1'), "overlay.exe"),
         {"game.exe", nullptr, nullptr},
         FrameImportResult::FormatRefused},
        {"the minimum counts selected intervals only",
         kHeader + Rows(99, "16") + Repeat(overlay, 200),
         {"game.exe", nullptr, nullptr},
         FrameImportResult::FormatRefused},
        {"one more selected interval reaches it",
         kHeader + Rows(100, "16") + Repeat(overlay, 200),
         {"game.exe", nullptr, nullptr},
         FrameImportResult::Accepted},
        {"an unknown application",
         kHeader + game,
         {"other.exe", nullptr, nullptr},
         FrameImportResult::NoRowSelected},
        {"an unknown process id", kHeader + game, {nullptr, "1", nullptr}, FrameImportResult::NoRowSelected},
        {"a name that only begins like the application",
         kHeader + game,
         {"game", nullptr, nullptr},
         FrameImportResult::NoRowSelected},
        {"a capture without the column",
         "MsBetweenPresents\n" + Repeat("16\n", 150),
         {"game.exe", nullptr, nullptr},
         FrameImportResult::NoRowSelected},
        {"no row selected, but a malformed row",
         kHeader + game + "x,\"y\n",
         {"other.exe", nullptr, nullptr},
         FrameImportResult::FormatRefused},
    };
    for (const Case& test : cases) {
        FrameCapture capture;
        EXPECT_EQ(ReadSelected(test.bytes, test.filter, &capture), test.expected) << test.name;
    }
}

} // namespace
