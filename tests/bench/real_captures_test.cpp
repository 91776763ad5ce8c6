// Every real capture kept in tests/data/captures imports with its figures or is
// refused with the right message.
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

#include "bench/frame_import.h"
#include "support/capture_text.h"
#include "support/frame_reading.h"
#include "support/sim_test.h"

namespace {

std::string CapturePath(const std::string& name) {
    return capture_text::TestFilePath("data/captures/" + name);
}

std::string ReadCapture(const std::string& name) {
    return capture_text::ReadTestFile("data/captures/" + name);
}

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

struct RealCase {
    const char* file;
    const wchar_t* refusal; // null when accepted
    int intervals;
    const char* averageFps;
    const char* onePercentLowFps;
    const char* percentile99Ms;
    const char* durationSeconds;
    const char* application;
};

const wchar_t kTooFew[] = L"Too few frames: 11 found, at least 100 needed. Record a longer capture.";
const wchar_t kMixed17[] = L"Mixed capture, frames by application: dwm.exe 362, PresentBench.exe 267, "
                           L"steamwebhelper.exe 25. Export one game and swap chain per file.";
const wchar_t kMixed2[] = L"Mixed capture, frames by application: dwm.exe 358, PresentBench.exe 265, "
                          L"steamwebhelper.exe 24. Export one game and swap chain per file.";

class RealCaptureTest : public SimTest, public ::testing::WithParamInterface<RealCase> {};

TEST_P(RealCaptureTest, ImportsOrIsRefusedWithTheRightMessage) {
    const RealCase& c = GetParam();
    const std::string bytes = ReadCapture(c.file);
    ASSERT_FALSE(bytes.empty()) << CapturePath(c.file);
    machine().fileSystem.files[L"C:\\captures\\capture.csv"] = sim::File{bytes};
    machine().fileSystem.openFileChoices.push_back(L"C:\\captures\\capture.csv");
    ImportAndRead(0);

    const FrameCapture& before = appState.frameCaptures[0];
    if (c.refusal != nullptr) {
        ASSERT_EQ(machine().dialogs.messageBoxes.size(), 1u);
        EXPECT_EQ(machine().dialogs.messageBoxes[0].text, c.refusal);
        EXPECT_EQ(before.intervalCount, 0);
        return;
    }
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
    EXPECT_EQ(before.intervalCount, c.intervals);
    EXPECT_EQ(Fixed(before.averageFps), c.averageFps);
    EXPECT_EQ(Fixed(before.onePercentLowFps), c.onePercentLowFps);
    EXPECT_EQ(Fixed(before.percentile99FrameMs), c.percentile99Ms);
    EXPECT_EQ(Fixed(before.durationSeconds), c.durationSeconds);
    EXPECT_STREQ(before.applicationName, c.application);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealCaptureTest,
    ::testing::Values(RealCase{"csgo-presentmon1x.csv", nullptr, 4265, "117.9206", "88.9960", "10.5750",
                               "36.1684", "csgo.exe"},
                      RealCase{"doom-vulkan-presentmon1x.csv", nullptr, 5829, "97.1840", "69.3314", "13.3710",
                               "59.9790", "DOOMx64vk.exe"},
                      RealCase{"apex-short-presentmon1x.csv", kTooFew, 0, "", "", "", "", ""},
                      RealCase{"presentmon-gold-v1_7.csv", kMixed17, 0, "", "", "", "", ""},
                      RealCase{"presentmon-gold-v2_1.csv", kMixed2, 0, "", "", "", "", ""},
                      RealCase{"presentmon-gold-v2_3_1.csv", kMixed2, 0, "", "", "", "", ""},
                      // Players' captures, read as framestats reads them (its figures, to four places):
                      // metadata lines, a first row of system information, and generated frames
                      // measured by the frames shown (framestats --displayed).
                      RealCase{"re2-capframex-metadata.csv", nullptr, 125, "285.6529", "259.4707", "3.8050",
                               "0.4376", "re2.exe"},
                      RealCase{"metro-exodus-ocat-system-row.csv", nullptr, 112, "98.3897", "65.2699",
                               "12.6970", "1.1383", "MetroExodus.exe"},
                      RealCase{"pbz-frameview-frame-generation.csv", nullptr, 114, "281.4870", "242.3655",
                               "3.9400", "0.4050", "PBZ.exe"}),
    [](const ::testing::TestParamInfo<RealCase>& test) {
        std::string name = test.param.file;
        std::string clean;
        for (char c : name.substr(0, name.size() - 4)) {
            clean += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return clean;
    });

// The header and the rows of one swap chain of a mixed file.
std::string OneSwapChain(const std::string& bytes, const std::string& swapChain) {
    std::istringstream lines(bytes);
    std::string line;
    std::getline(lines, line);
    std::string kept = line + "\n";
    while (std::getline(lines, line)) {
        if (line.find("," + swapChain + ",") != std::string::npos) {
            kept += line + "\n";
        }
    }
    return kept;
}

struct SwapChainCase {
    const char* file;
    const char* swapChain;
    int intervals;
    const char* averageFps;
    const char* onePercentLowFps;
    const char* percentile99Ms;
};

class RealSwapChainTest : public SimTest, public ::testing::WithParamInterface<SwapChainCase> {};

// The mixed files are refused as a whole; one game's swap chain cut out of each
// (with its byte-order mark and its format's value column) is accepted.
TEST_P(RealSwapChainTest, OneGameCutOutOfAMixedFileIsAccepted) {
    const SwapChainCase& c = GetParam();
    const std::string bytes = OneSwapChain(ReadCapture(c.file), c.swapChain);
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    machine().fileSystem.files[L"C:\\captures\\one.csv"] = sim::File{bytes};
    machine().fileSystem.openFileChoices.push_back(L"C:\\captures\\one.csv");
    ImportAndRead(0);

    const FrameCapture& before = appState.frameCaptures[0];
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
    EXPECT_EQ(before.intervalCount, c.intervals);
    EXPECT_EQ(Fixed(before.averageFps), c.averageFps);
    EXPECT_EQ(Fixed(before.onePercentLowFps), c.onePercentLowFps);
    EXPECT_EQ(Fixed(before.percentile99FrameMs), c.percentile99Ms);
    EXPECT_STREQ(before.applicationName, "PresentBench.exe");
}

INSTANTIATE_TEST_SUITE_P(Files, RealSwapChainTest,
                         ::testing::Values(SwapChainCase{"presentmon-gold-v1_7.csv", "0x000002A70D2CAC00",
                                                         259, "88.8934", "82.3997", "12.1318"},
                                           SwapChainCase{"presentmon-gold-v2_1.csv", "0x2A70D2CAC00", 258,
                                                         "88.8861", "82.5307", "12.0915"},
                                           SwapChainCase{"presentmon-gold-v2_3_1.csv", "0x2A70D2CAC00", 258,
                                                         "88.8859", "82.3997", "12.1318"}));

} // namespace
