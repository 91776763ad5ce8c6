// framestats' reading of the captures players have: metadata lines, a first
// row with the PC's description, rows that end early, generated frames and the
// frames shown, beside the program's reading of the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/frame_csv.h"
#include "bench/player_capture.h"
#include "support/capture_text.h"

namespace {

using namespace capture_text;

using Metadata = std::vector<std::pair<std::string, std::string>>;

void KeepPair(void* context, const char* name, const char* value) {
    static_cast<Metadata*>(context)->emplace_back(name, value);
}

struct PlayerRead {
    FrameImportResult result;
    Metadata metadata;
    PlayerCaptureReading reading;
    int32_t intervals;
    double sum;
};

PlayerRead ReadAsPlayer(const std::string& bytes, bool displayed = false,
                        const FrameRowFilter* filter = nullptr) {
    PlayerRead read{FrameImportResult::Accepted, {}, {}, 0, 0.0};
    read.reading = PlayerCaptureReading{displayed, KeepPair, &read.metadata, nullptr, nullptr, -1.0};
    MemoryBytes memory{bytes.data(), bytes.size(), 0};
    FrameIntervals intervals;
    read.result = ReadPlayerCapture(MemoryByteSource(&memory), filter, &read.reading, &intervals);
    if (read.result == FrameImportResult::Accepted) {
        read.intervals = intervals.count;
        read.sum = intervals.sum;
    }
    return read;
}

FrameImportResult ReadAsProgram(const std::string& bytes) {
    FrameCapture capture;
    return Read(bytes, &capture);
}

TEST(PlayerCapture, ReadsWhatTheProgramRefusesAndKeepsItsMetadata) {
    const std::string frames = Repeat("game.exe,4120,16.5,x,NA\n", 150);
    const std::string header = "Application,ProcessID,MsBetweenPresents,Other,Sensor\n";
    struct Case {
        const char* label;
        std::string bytes;
        Metadata metadata;
        int32_t intervals;
    };
    const Case cases[] = {
        {"metadata lines, some padded with commas to the header's width",
         "//GameName=Ashen Reach\n//Processor=Some CPU @ 3.60GHz,,,,\n//Comment=fg off, vsync on,,\r\n"
         "//Motherboard=,,,,\n" +
             header + frames,
         {{"GameName", "Ashen Reach"},
          {"Processor", "Some CPU @ 3.60GHz"},
          {"Comment", "fg off, vsync on"},
          {"Motherboard", ""}},
         150},
        {"a byte-order mark before the metadata",
         "\xEF\xBB\xBF//GameName=g\n" + header + frames,
         {{"GameName", "g"}},
         150},
        {"a first row that fills the header's last columns, quoted",
         "Application,ProcessID,MsBetweenPresents,Motherboard,Comment\n"
         "game.exe,4120,16.5,\"Board, rev. 2\",\"a \"\"quoted\"\" note\"\n" +
             Repeat("game.exe,4120,16.5\n", 149),
         {{"Motherboard", "Board, rev. 2"}, {"Comment", "a \"quoted\" note"}},
         150},
        {"rows that end after the columns read",
         header + Repeat("game.exe,4120,16.5,x\ngame.exe,4120,16.5\n", 75),
         {},
         150},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ReadAsProgram(test.bytes), FrameImportResult::FormatRefused) << test.label;
        const PlayerRead read = ReadAsPlayer(test.bytes);
        ASSERT_EQ(read.result, FrameImportResult::Accepted) << test.label;
        EXPECT_EQ(read.metadata, test.metadata) << test.label;
        EXPECT_EQ(read.intervals, test.intervals) << test.label;
        EXPECT_DOUBLE_EQ(read.sum, 16.5 * test.intervals) << test.label;
        EXPECT_STREQ(read.reading.valueColumn, "MsBetweenPresents") << test.label;
    }
}

TEST(PlayerCapture, ReadsAPlainCaptureAsTheProgramDoes) {
    const std::string bytes = kHeader + Row("NA") + Rows(40, "16") + Row("50") + Rows(59, "16");
    FrameCapture program;
    ASSERT_EQ(Read(bytes, &program), FrameImportResult::Accepted);
    const PlayerRead read = ReadAsPlayer(bytes);
    ASSERT_EQ(read.result, FrameImportResult::Accepted);
    EXPECT_EQ(read.intervals, program.intervalCount);
    EXPECT_EQ(read.sum, program.durationSeconds * 1000.0);
    EXPECT_TRUE(read.metadata.empty());
    EXPECT_EQ(read.reading.frameGenColumn, nullptr);
    EXPECT_EQ(read.reading.frameGenMultiplier, 0.0);
}

TEST(PlayerCapture, ReadsAnyNumberOfFramesThatTheProgramLimits) {
    // Past the program's limit and past several doublings of the room the
    // reading starts with; a long capture gives every frame in file order.
    for (const int rows : {kFrameIntervalLimit + 1, 3 * kFrameIntervalLimit + 7}) {
        std::string bytes = "Application,MsBetweenPresents\n";
        for (int row = 0; row < rows; ++row) {
            bytes += row % 1000 == 999 ? "game.exe,40.5\n" : "game.exe,8.25\n";
        }
        const PlayerRead read = ReadAsPlayer(bytes);
        ASSERT_EQ(read.result, FrameImportResult::Accepted) << rows;
        EXPECT_EQ(read.intervals, rows);
        const int slow = rows / 1000;
        EXPECT_DOUBLE_EQ(read.sum, 40.5 * slow + 8.25 * (rows - slow));
        EXPECT_EQ(ReadAsProgram(bytes), FrameImportResult::FormatRefused)
            << "the window's import keeps its limit";
    }
}

TEST(PlayerCapture, RefusesEverythingElseAsTheProgramDoes) {
    const std::string header = "Application,ProcessID,MsBetweenPresents,Other\n";
    const std::string frames = Repeat("game.exe,4120,16.5,x\n", 150);
    struct Case {
        const char* label;
        std::string bytes;
        FrameImportResult result;
    };
    const Case cases[] = {
        {"a metadata line without =", "//GameName\n" + header + frames, FrameImportResult::FormatRefused},
        {"a metadata line without a name", "//=value\n" + header + frames, FrameImportResult::FormatRefused},
        {"metadata and no header", "//GameName=g\n", FrameImportResult::FormatRefused},
        {"a line before the header that is no metadata", "# GameName=g\n" + header + frames,
         FrameImportResult::FormatRefused},
        {"more metadata lines than kept", Repeat("//a=b\n", kMetadataLineLimit + 1) + header + frames,
         FrameImportResult::FormatRefused},
        {"a row longer than the header", header + frames + "game.exe,4120,16.5,x,y\n",
         FrameImportResult::FormatRefused},
        {"a row that ends before the value column", header + frames + "game.exe,4120\n",
         FrameImportResult::FormatRefused},
        {"NA in the value column past the first row", header + frames + "game.exe,4120,NA,x\n",
         FrameImportResult::FormatRefused},
        {"two processes", header + frames + "game.exe,4121,16.5,x\n", FrameImportResult::MixedCapture},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ReadAsPlayer(test.bytes).result, test.result) << test.label;
    }
    // As many metadata lines as kept are read.
    EXPECT_EQ(ReadAsPlayer(Repeat("//a=b\n", kMetadataLineLimit) + header + frames).result,
              FrameImportResult::Accepted);
}

TEST(PlayerCapture, KeepsTheFirstRowsExtraFieldsOnlyWhenNoLaterRowFillsThem) {
    const std::string header = "Application,MsBetweenPresents,Sensor,Comment\n";
    struct Case {
        const char* label;
        std::string rows;
        Metadata metadata;
    };
    const Case cases[] = {
        {"no later row reaches the comment",
         "game.exe,16.5,7,first run\n" + Repeat("game.exe,16.5,8\ngame.exe,16.5\n", 75),
         {{"Comment", "first run"}}},
        {"no later row reaches the sensor either",
         "game.exe,16.5,7,first run\n" + Repeat("game.exe,16.5\n", 150),
         {{"Sensor", "7"}, {"Comment", "first run"}}},
        {"a later row as long as the first",
         "game.exe,16.5,7,first run\n" + Repeat("game.exe,16.5,8,x\n", 150),
         {}},
    };
    for (const Case& test : cases) {
        const PlayerRead read = ReadAsPlayer(header + test.rows);
        ASSERT_EQ(read.result, FrameImportResult::Accepted) << test.label;
        EXPECT_EQ(read.metadata, test.metadata) << test.label;
    }
}

TEST(PlayerCapture, FindsGeneratedFramesOnTheRowsItMeasures) {
    struct Case {
        const char* label;
        std::string header;
        std::string rows;
        const char* column;
        double multiplier;
    };
    const Case cases[] = {
        {"a multiplier of 4", "Application,MsBetweenPresents,Frame Gen Multiplier\n",
         Repeat("game.exe,4,4\n", 150), "Frame Gen Multiplier", 4.0},
        {"the largest, other spellings, NA and rows without the column",
         "Application,MsBetweenPresents,x,fg multiplier\n",
         Repeat("game.exe,4,x,NA\n", 50) + Repeat("game.exe,4,x,2\n", 50) + Repeat("game.exe,4\n", 50) +
             "game.exe,4,x,3\n",
         "FG Multiplier", 3.0},
        {"a multiplier of 1 generates nothing", "Application,MsBetweenPresents,FrameGenMultiplier\n",
         Repeat("game.exe,4,1\n", 150), "FrameGenMultiplier", 0.0},
        {"only the selected rows count", "Application,MsBetweenPresents,Frame Gen Multiplier\n",
         Repeat("game.exe,4,1\noverlay.exe,4,3\n", 150), "Frame Gen Multiplier", 0.0},
    };
    const FrameRowFilter game{"game.exe", nullptr, nullptr};
    for (const Case& test : cases) {
        const PlayerRead read = ReadAsPlayer(test.header + test.rows, false, &game);
        ASSERT_EQ(read.result, FrameImportResult::Accepted) << test.label;
        EXPECT_STREQ(read.reading.frameGenColumn, test.column) << test.label;
        EXPECT_EQ(read.reading.frameGenMultiplier, test.multiplier) << test.label;
    }
}

TEST(PlayerCapture, MeasuresTheFramesShownWhenAsked) {
    // Every third frame is never shown: 0 or NA in the display column.
    std::string presentMon1 = "Application,MsBetweenPresents,MsBetweenDisplayChange\n";
    std::string presentMon2 = "Application,FrameTime,DisplayedTime\n";
    for (int i = 0; i < 150; ++i) {
        const char* shown = i % 3 == 2 ? (i % 2 == 0 ? "0.000" : "NA") : "12.5";
        presentMon1 += std::string("game.exe,6.25,") + shown + "\n";
        presentMon2 += std::string("game.exe,6.25,") + shown + "\n";
    }
    struct Case {
        const std::string* bytes;
        const char* column;
    };
    const Case cases[] = {{&presentMon1, "MsBetweenDisplayChange"}, {&presentMon2, "DisplayedTime"}};
    for (const Case& test : cases) {
        const PlayerRead presented = ReadAsPlayer(*test.bytes);
        ASSERT_EQ(presented.result, FrameImportResult::Accepted) << test.column;
        EXPECT_EQ(presented.intervals, 150) << test.column;
        const PlayerRead shown = ReadAsPlayer(*test.bytes, true);
        ASSERT_EQ(shown.result, FrameImportResult::Accepted) << test.column;
        EXPECT_STREQ(shown.reading.valueColumn, test.column);
        EXPECT_EQ(shown.intervals, 100) << test.column;
        EXPECT_DOUBLE_EQ(shown.sum, 1250.0) << test.column;
    }
    // A capture without a display column cannot be measured by it; a value below
    // the import's smallest is still refused.
    EXPECT_EQ(ReadAsPlayer(Capture(150), true).result, FrameImportResult::FormatRefused);
    EXPECT_EQ(ReadAsPlayer(presentMon1 + "game.exe,6.25,0.0005\n", true).result,
              FrameImportResult::FormatRefused);
}

TEST(PlayerCapture, ReadsTheRealCapturesOfEachKind) {
    struct Case {
        const char* file;
        int32_t intervals;
        size_t metadata;
        double multiplier;
    };
    const Case cases[] = {
        {"re2-capframex-metadata.csv", 125, 17, 0.0},
        {"metro-exodus-ocat-system-row.csv", 112, 12, 0.0},
        {"pbz-frameview-frame-generation.csv", 114, 0, 6.0},
    };
    for (const Case& test : cases) {
        const PlayerRead read = ReadAsPlayer(ReadTestFile(std::string("data/captures/") + test.file));
        ASSERT_EQ(read.result, FrameImportResult::Accepted) << test.file;
        EXPECT_EQ(read.intervals, test.intervals) << test.file;
        EXPECT_EQ(read.metadata.size(), test.metadata) << test.file;
        EXPECT_EQ(read.reading.frameGenMultiplier, test.multiplier) << test.file;
    }
}

} // namespace
