#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "options.h"
#include "output.h"

namespace {

TEST(CommandLine, ReadsCommandsOptionsAndFiles) {
    struct Case {
        std::vector<std::string> arguments;
        Command command;
        OutputFormat format;
        std::string application;
        std::string processId;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{"a.csv"}, Command::Figures, OutputFormat::Text, "", "", {"a.csv"}},
        {{"--app", "game.exe", "a.csv", "b.csv"},
         Command::Figures,
         OutputFormat::Text,
         "game.exe",
         "",
         {"a.csv", "b.csv"}},
        {{"a.csv", "--pid=4120", "--format", "json"},
         Command::Figures,
         OutputFormat::Json,
         "",
         "4120",
         {"a.csv"}},
        {{"compare", "--format=csv", "a.csv", "b.csv"},
         Command::Compare,
         OutputFormat::Csv,
         "",
         "",
         {"a.csv", "b.csv"}},
        {{"--", "--app", "-"}, Command::Figures, OutputFormat::Text, "", "", {"--app", "-"}},
        {{"a.csv", "--help", "--nonsense"}, Command::Help, OutputFormat::Text, "", "", {"a.csv"}},
    };
    for (const Case& test : cases) {
        const Options options = ParseCommandLine(test.arguments);
        const std::string label = test.arguments[0] + " ... (" + std::to_string(test.arguments.size()) + ")";
        EXPECT_EQ(options.error, "") << label;
        EXPECT_EQ(options.command, test.command) << label;
        EXPECT_EQ(options.format, test.format) << label;
        EXPECT_EQ(options.application, test.application) << label;
        EXPECT_EQ(options.processId, test.processId) << label;
        EXPECT_EQ(options.files, test.files) << label;
    }
    const Options selected = ParseCommandLine({"--app", "game.exe", "--swapchain", "0x1", "a.csv"});
    EXPECT_TRUE(selected.Filtered());
    const FrameRowFilter filter = selected.Filter();
    EXPECT_STREQ(filter.application, "game.exe");
    EXPECT_EQ(filter.processId, nullptr);
    EXPECT_STREQ(filter.swapChain, "0x1");
    EXPECT_FALSE(ParseCommandLine({"a.csv"}).Filtered());
}

TEST(CommandLine, NamesWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{}, "no capture named"},
        {{"--app", "game.exe"}, "no capture named"},
        {{"a.csv", "--app"}, "--app needs a value"},
        {{"--pid=", "a.csv"}, "--pid needs a value"},
        {{"--format", "xml", "a.csv"}, "--format is text, csv or json, not xml"},
        {{"--fast", "a.csv"}, "unknown option --fast"},
        {{"compare", "a.csv"}, "compare takes two captures, BEFORE and AFTER"},
        {{"compare", "a.csv", "b.csv", "c.csv"}, "compare takes two captures, BEFORE and AFTER"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ParseCommandLine(test.arguments).error, test.error);
    }
}

// What a writer puts out, through a temporary stream.
std::string Written(OutputFormat format, const std::vector<FileResult>& results) {
    std::FILE* out = std::tmpfile();
    ResultWriter writer(out, format, results.size() > 1);
    for (const FileResult& result : results) {
        writer.Write(result);
    }
    writer.Finish();
    std::rewind(out);
    std::string text;
    for (int byte = std::fgetc(out); byte != EOF; byte = std::fgetc(out)) {
        text += static_cast<char>(byte);
    }
    std::fclose(out);
    return text;
}

FileResult Accepted(const char* path, const char* application) {
    FileResult result{path, Outcome::Accepted, "", FrameFigures{}, CaptureDetails{}};
    result.details.measuredColumn = "MsBetweenPresents";
    result.figures.page.averageFps = 120.5;
    result.figures.page.intervalCount = 4265;
    std::snprintf(result.figures.page.applicationName, sizeof result.figures.page.applicationName, "%s",
                  application);
    result.figures.stutterFrames = 3;
    return result;
}

TEST(ResultWriter, QuotesTextsAndLeavesRefusedFiguresEmpty) {
    const FileResult refused{"b.csv", Outcome::MixedCapture, "Two, or \"more\".", FrameFigures{},
                             CaptureDetails{}};
    const std::string csv = Written(OutputFormat::Csv, {Accepted("a,1.csv", "Ashen \"Reach\".exe"), refused});
    const std::string header =
        "file,status,exit_code,application,intervals,duration_s,average_fps,"
        "one_percent_low_fps,p99_frame_ms,median_frame_ms,p999_frame_ms,"
        "point_one_percent_low_fps,frame_time_sd_ms,stutter_frames,stutter_percent,value_column,"
        "frame_gen_multiplier,message\n";
    EXPECT_EQ(csv, header +
                       "\"a,1.csv\",accepted,0,\"Ashen \"\"Reach\"\".exe\",4265,0,120.5,0,0,0,0,0,0,3,0,"
                       "MsBetweenPresents,,\n" +
                       "b.csv,mixed capture,2,,,,,,,,,,,,,,,\"Two, or \"\"more\"\".\"\n");

    const std::string json = Written(OutputFormat::Json, {Accepted("C:\\a.csv", "tab\there"), refused});
    EXPECT_NE(json.find("\"file\": \"C:\\\\a.csv\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"application\": \"tab\\u0009here\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"status\": \"mixed capture\", \"exit_code\": 2, \"application\": null"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.substr(0, 5), "[\n  {");
    EXPECT_EQ(json.substr(json.size() - 4), "}\n]\n");
    EXPECT_EQ(Written(OutputFormat::Json, {}), "[]\n");
}

TEST(ResultWriter, GivesWhatACaptureSaysOfItself) {
    FileResult plain = Accepted("plain.csv", "game.exe");
    plain.details.metadata = {{"GameName", "Ashen \"Reach\""}, {"Motherboard", ""}, {"Comment", "fg off"}};
    FileResult generated = Accepted("generated.csv", "game.exe");
    generated.details.frameGenColumn = "Frame Gen Multiplier";
    generated.details.frameGenMultiplier = 3.0;
    FileResult shown = generated;
    shown.details.measuredColumn = "MsBetweenDisplayChange";
    const FileResult refused{"b.csv", Outcome::FormatRefused, "No.", FrameFigures{}, CaptureDetails{}};

    const std::string json = Written(OutputFormat::Json, {plain, generated, refused});
    EXPECT_NE(json.find("\"frame_gen_multiplier\": null, \"message\": null, \"metadata\": {\"GameName\": "
                        "\"Ashen \\\"Reach\\\"\", \"Motherboard\": \"\", \"Comment\": \"fg off\"}}"),
              std::string::npos)
        << json;
    EXPECT_NE(
        json.find("\"value_column\": \"MsBetweenPresents\", \"frame_gen_multiplier\": 3, \"message\": null, "
                  "\"metadata\": {}}"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"message\": \"No.\", \"metadata\": null}"), std::string::npos) << json;

    struct Case {
        const FileResult* result;
        std::vector<std::string> lines; // after the figures
    };
    const Case cases[] = {
        {&plain, {"Game: Ashen \"Reach\"", "Comment: fg off"}},
        {&generated,
         {"Generated frames: Frame Gen Multiplier 3, up to 3 frames shown for each frame rendered; "
          "MsBetweenPresents counts them too (--displayed measures the frames shown)"}},
        {&shown,
         {"Measured: MsBetweenDisplayChange, the frames shown",
          "Generated frames: Frame Gen Multiplier 3, up to 3 frames shown for each frame rendered; the frames "
          "shown include them"}},
    };
    for (const Case& test : cases) {
        const std::string text = Written(OutputFormat::Text, {*test.result});
        std::string expected;
        for (const std::string& line : test.lines) {
            expected += line + "\n";
        }
        const size_t stutter = text.find("Stutter: ");
        ASSERT_NE(stutter, std::string::npos) << text;
        EXPECT_EQ(text.substr(text.find('\n', stutter) + 1), expected) << test.result->path;
    }
}

TEST(CommandLine, ReadsHowToMeasureAndWhatToCompare) {
    const Options plain = ParseCommandLine({"compare", "a.csv", "b.csv"});
    EXPECT_FALSE(plain.displayed);
    EXPECT_FALSE(plain.allowGenerated);
    const Options asked = ParseCommandLine({"compare", "--displayed", "a.csv", "--allow-generated", "b.csv"});
    EXPECT_EQ(asked.error, "");
    EXPECT_TRUE(asked.displayed);
    EXPECT_TRUE(asked.allowGenerated);
    EXPECT_EQ(asked.files, (std::vector<std::string>{"a.csv", "b.csv"}));
}

TEST(ResultWriter, KeepsEveryDigitThatMatters) {
    for (double value : {0.1, 117.92057014167099, 1.0 / 3.0, 1e-300, 60000.0}) {
        EXPECT_EQ(std::strtod(FormatNumber(value).c_str(), nullptr), value) << FormatNumber(value);
    }
    EXPECT_EQ(FormatNumber(0.1), "0.1");
    EXPECT_EQ(FormatNumber(10.575), "10.575");
}

TEST(ResultWriter, WritesTheShortestTextThatReadsBack) {
    // A duration summed from frame times: 17 significant digits would say
    // 36.168414000000041, but 16 already read back to the same double.
    EXPECT_EQ(FormatNumber(36.168414000000041), "36.16841400000004");
    EXPECT_EQ(FormatNumber(88.995959997350823), "88.99595999735082");
    // Over many doubles: the text reads back, and no text with one
    // significant digit fewer does.
    uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const double value = static_cast<double>(state >> 11) / 9007199254740992.0 * 1000.0;
        const std::string text = FormatNumber(value);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        std::string digits; // the significant digits: no point, no exponent, no leading zeros
        for (char c : text.substr(0, text.find('e'))) {
            if (c >= '0' && c <= '9' && !(c == '0' && digits.empty())) {
                digits += c;
            }
        }
        char shorter[400];
        std::snprintf(shorter, sizeof shorter, "%.*g", static_cast<int>(digits.size()) - 1, value);
        if (digits.size() > 1) {
            EXPECT_NE(std::strtod(shorter, nullptr), value) << text << " against " << shorter;
        }
    }
}

} // namespace
