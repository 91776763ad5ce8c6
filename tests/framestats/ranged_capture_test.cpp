// framestats' reading split across threads at line feeds, held to the
// one-thread reading of the same bytes: outcome, every interval to the bit,
// their sum, the application, the metadata and the reading's columns and
// multiplier, with ranges of a few bytes so every capture is cut in many
// places (CRLF, quoted fields, blank lines, a refusal or a second application
// in a later range, a first row with extra fields).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ranged_capture.h"
#include "support/capture_text.h"

namespace {

using namespace capture_text;

using Metadata = std::vector<std::pair<std::string, std::string>>;

void KeepPair(void* context, const char* name, const char* value) {
    static_cast<Metadata*>(context)->emplace_back(name, value);
}

struct Outcome {
    FrameImportResult result;
    Metadata metadata;
    std::vector<double> intervals;
    double sum;
    std::string application;
    std::string valueColumn;
    std::string frameGenColumn;
    double multiplier;
};

bool operator==(const Outcome& left, const Outcome& right) {
    if (left.result != right.result || left.metadata != right.metadata) {
        return false;
    }
    if (left.result != FrameImportResult::Accepted) {
        return true;
    }
    // Bit for bit: memcmp also tells a NaN or -0 apart.
    return left.intervals.size() == right.intervals.size() &&
           std::memcmp(left.intervals.data(), right.intervals.data(),
                       left.intervals.size() * sizeof(double)) == 0 &&
           std::memcmp(&left.sum, &right.sum, sizeof left.sum) == 0 &&
           left.application == right.application && left.valueColumn == right.valueColumn &&
           left.frameGenColumn == right.frameGenColumn && left.multiplier == right.multiplier;
}

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << "result " << static_cast<int>(outcome.result) << ", " << outcome.intervals.size()
               << " intervals, sum " << outcome.sum << ", " << outcome.metadata.size()
               << " metadata, multiplier " << outcome.multiplier;
}

Outcome Taken(FrameImportResult result, Metadata metadata, const PlayerCaptureReading& reading,
              const FrameIntervals& intervals) {
    Outcome outcome{result, std::move(metadata), {}, 0.0, {}, {}, {}, 0.0};
    if (result == FrameImportResult::Accepted) {
        outcome.intervals.assign(intervals.values, intervals.values + intervals.count);
        outcome.sum = intervals.sum;
        outcome.application = intervals.applicationName;
        outcome.valueColumn = reading.valueColumn;
        outcome.frameGenColumn = reading.frameGenColumn != nullptr ? reading.frameGenColumn : "";
        outcome.multiplier = reading.frameGenMultiplier;
    }
    return outcome;
}

Outcome ReadInOneThread(const std::string& bytes, bool displayed) {
    Metadata metadata;
    PlayerCaptureReading reading{displayed, KeepPair, &metadata, nullptr, nullptr, -1.0};
    MemoryBytes memory{bytes.data(), bytes.size(), 0};
    FrameIntervals intervals;
    const FrameImportResult result =
        ReadPlayerCapture(MemoryByteSource(&memory), nullptr, &reading, &intervals);
    return Taken(result, std::move(metadata), reading, intervals);
}

Outcome ReadSplit(const std::string& bytes, bool displayed, RangeSplit split, RangedReading* how,
                  const FrameRowFilter* filter = nullptr) {
    Metadata metadata;
    PlayerCaptureReading reading{displayed, KeepPair, &metadata, nullptr, nullptr, -1.0};
    MemoryCaptureBytes memory(bytes.data(), bytes.size());
    FrameIntervals intervals;
    const FrameImportResult result =
        ReadPlayerCaptureInRanges(memory, filter, &reading, &intervals, split, how);
    return Taken(result, std::move(metadata), reading, intervals);
}

// Frames of a few lengths, so a misplaced or lost interval shows.
std::string Frames(int count, const std::string& before = "game.exe,4120,0x1A2B,") {
    std::string rows;
    for (int i = 0; i < count; ++i) {
        rows += before + std::to_string(10 + i % 7) + "." + std::to_string(i % 1000) + "\n";
    }
    return rows;
}

std::string WithCrLf(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

// Joined: the ranges' readings joined; ReadAgain: read again in one thread;
// Either: which depends on where the cuts fall.
enum class Expect { Joined, ReadAgain, Either };

struct Case {
    const char* label;
    std::string bytes;
    bool displayed;
    FrameImportResult result;
    Expect expect; // when the capture is cut in two or more
};

std::vector<Case> Cases() {
    const std::string header = "Application,ProcessID,SwapChainAddress,MsBetweenPresents\n";
    const std::string wide = "Application,ProcessID,SwapChainAddress,MsBetweenPresents,Sensor,Comment\n";
    const std::string generated =
        "Application,ProcessID,SwapChainAddress,MsBetweenPresents,Frame Gen Multiplier\n";
    const std::string shown = "Application,ProcessID,SwapChainAddress,MsBetweenDisplayChange\n";
    return {
        {"plain", header + Frames(300), false, FrameImportResult::Accepted, Expect::Joined},
        {"CRLF line ends", WithCrLf(header + Frames(300)), false, FrameImportResult::Accepted,
         Expect::Joined},
        {"no line feed after the last row", header + Frames(299) + "game.exe,4120,0x1A2B,16.25", false,
         FrameImportResult::Accepted, Expect::Joined},
        {"a byte-order mark, metadata lines and blank lines",
         "\xEF\xBB\xBF//GameName=Ashen Reach\n//Comment=fg off,,\r\n" + header + "\n\r\n" + Frames(100) +
             "\n\n\r\n" + Frames(200),
         false, FrameImportResult::Accepted, Expect::Joined},
        {"quoted fields with commas and doubled quotes",
         header + Repeat("\"game, \"\"deluxe\"\".exe\",4120,0x1A2B,\"16.5\"\n", 150) +
             Frames(150, "\"game, \"\"deluxe\"\".exe\",4120,\"0x1A2B\","),
         false, FrameImportResult::Accepted, Expect::Joined},
        {"the first row gives no interval", header + "game.exe,4120,0x1A2B,NA\n" + Frames(300), false,
         FrameImportResult::Accepted, Expect::Joined},
        {"a first row with extra fields that only a late row reaches in part",
         wide + "game.exe,4120,0x1A2B,16.5,7,first run\n" + Frames(250) + "game.exe,4120,0x1A2B,16.5,8\n" +
             Frames(50),
         false, FrameImportResult::Accepted, Expect::Joined},
        {"a first row with extra fields no later row reaches",
         wide + "game.exe,4120,0x1A2B,16.5,7,\"a, b\"\n" + Frames(300), false, FrameImportResult::Accepted,
         Expect::Joined},
        {"the largest multiplier in the last range",
         generated + Frames(150, "game.exe,4120,0x1A2B,4,") + "game.exe,4120,0x1A2B,4,3\n" +
             Frames(140, "game.exe,4120,0x1A2B,4,") + "game.exe,4120,0x1A2B,4,4\n",
         false, FrameImportResult::Accepted, Expect::Joined},
        {"frames shown, some never shown",
         shown + Repeat("game.exe,4120,0x1A2B,0\n", 3) +
             Repeat(Frames(20) + "game.exe,4120,0x1A2B,NA\ngame.exe,4120,0x1A2B,\n", 15),
         true, FrameImportResult::Accepted, Expect::Joined},
        {"a bad value in a later range", header + Frames(250) + "game.exe,4120,0x1A2B,fast\n" + Frames(50),
         false, FrameImportResult::FormatRefused, Expect::ReadAgain},
        {"a value of 0 in a later range", header + Frames(250) + "game.exe,4120,0x1A2B,0\n" + Frames(50),
         false, FrameImportResult::FormatRefused, Expect::ReadAgain},
        {"a second application only in a later range",
         header + Frames(250) + Frames(50, "overlay.exe,4120,0x1A2B,"), false,
         FrameImportResult::MixedCapture, Expect::ReadAgain},
        {"a second process only in the last row", header + Frames(300) + "game.exe,4121,0x1A2B,16.5\n", false,
         FrameImportResult::MixedCapture, Expect::ReadAgain},
        {"a second application, then a bad row",
         header + Frames(200) + Frames(1, "overlay.exe,4120,0x1A2B,") + Frames(50) + "game.exe,4120\n" +
             Frames(50),
         false, FrameImportResult::MixedCapture, Expect::ReadAgain},
        {"a bad row, then a second application",
         header + Frames(200) + "game.exe,4120\n" + Frames(50) + Frames(50, "overlay.exe,4120,0x1A2B,"),
         false, FrameImportResult::FormatRefused, Expect::ReadAgain},
        {"an empty process id in a later range",
         header + Frames(250) + "game.exe,,0x1A2B,16.5\n" + Frames(50), false,
         FrameImportResult::FormatRefused, Expect::ReadAgain},
        {"an unterminated quote in a later range",
         header + Frames(250) + "\"game.exe,4120,0x1A2B,16.5\n" + Frames(50), false,
         FrameImportResult::FormatRefused, Expect::ReadAgain},
        {"a line too long in a later range",
         header + Frames(250) + "game.exe,4120,0x1A2B,16.5," + std::string(17000, 'x') + "\n" + Frames(50),
         false, FrameImportResult::FormatRefused, Expect::ReadAgain},
        {"a long blank line whose second piece is a row",
         header + Frames(250) + "\r" + std::string(kCsvLineRoom - 1, ' ') + "game.exe,4120,0x1A2B,16.5\n" +
             Frames(50),
         false, FrameImportResult::Accepted, Expect::Joined},
        {"a NUL inside a row",
         header + Frames(250) + std::string("game.exe,4120,0x1A2B,16.5\0junk\n", 31) + Frames(50), false,
         FrameImportResult::Accepted, Expect::Joined},
        {"a long run of blank lines, a range without rows",
         header + Frames(5) + std::string(4000, '\n') + Frames(5), false, FrameImportResult::Accepted,
         Expect::Either},
        {"a first row with extra fields, and a range without rows",
         wide + "game.exe,4120,0x1A2B,16.5,7,first run\n" + Frames(5) + "game.exe,4120,0x1A2B,16.5,8\n" +
             std::string(4000, '\n') + Frames(5),
         false, FrameImportResult::Accepted, Expect::Either},
        {"a header too long for the line buffer",
         "MsBetweenPresents," + std::string(17000, 'x') + "\n" + Frames(300, ""), false,
         FrameImportResult::FormatRefused, Expect::ReadAgain},
    };
}

TEST(RangedCapture, GivesWhatTheOneThreadReadingGivesWhereverTheCutsFall) {
    for (const Case& test : Cases()) {
        const Outcome one = ReadInOneThread(test.bytes, test.displayed);
        ASSERT_EQ(one.result, test.result) << test.label;
        for (int threads = 2; threads <= 12; ++threads) {
            for (uint64_t rangeBytes : {1, 40, 1000}) {
                RangedReading how{};
                const Outcome split =
                    ReadSplit(test.bytes, test.displayed, RangeSplit{threads, rangeBytes}, &how);
                EXPECT_EQ(split, one)
                    << test.label << ", " << threads << " threads, ranges of " << rangeBytes;
                if (how.ranges > 1 && test.expect != Expect::Either) {
                    EXPECT_EQ(how.joined, test.expect == Expect::Joined)
                        << test.label << ", " << threads << " threads, ranges of " << rangeBytes;
                }
            }
        }
        // With small ranges every capture of many rows is cut at least once.
        RangedReading how{};
        ReadSplit(test.bytes, test.displayed, RangeSplit{4, 1}, &how);
        EXPECT_TRUE(how.ranges > 1 || test.expect != Expect::Joined) << test.label;
    }
}

TEST(RangedCapture, ReadsSmallCapturesFiltersAndOneThreadInOneRange) {
    const std::string bytes = kHeader + Frames(300);
    const FrameRowFilter game{"game.exe", nullptr, nullptr};
    struct OneRange {
        const char* label;
        RangeSplit split;
        const FrameRowFilter* filter;
    };
    const OneRange cases[] = {
        {"ranges larger than half the capture", RangeSplit{4, bytes.size() / 2 + 1}, nullptr},
        {"one thread", RangeSplit{1, 1}, nullptr},
        {"a row filter", RangeSplit{4, 1}, &game},
    };
    for (const OneRange& test : cases) {
        RangedReading how{};
        const Outcome split = ReadSplit(bytes, false, test.split, &how, test.filter);
        EXPECT_EQ(split, ReadInOneThread(bytes, false)) << test.label;
        EXPECT_EQ(how.ranges, 1) << test.label;
    }
}

} // namespace
