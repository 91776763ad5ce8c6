// The captures players save, imported through the open-file dialog: accepted
// with their figures, or refused with a text that says why.
#include <string>
#include <vector>

#include "bench/frame_import.h"
#include "os/dialogs.h"
#include "support/capture_text.h"
#include "support/frame_reading.h"
#include "support/sim_test.h"

namespace {

using namespace capture_text;

// 100 frames: 40 of 16 ms, one of 50 ms, 59 of 16 ms (average 100,000 / 1,634 FPS).
std::string HundredFramesAfter(const std::string& header, const std::string& firstRowExtra = "",
                               const std::string& rowExtra = "") {
    std::string bytes = header;
    for (int i = 0; i < 100; ++i) {
        bytes += "game.exe,4120,0x1A2B," + std::string(i == 40 ? "50" : "16") +
                 (i == 0 ? firstRowExtra : rowExtra) + "\n";
    }
    return bytes;
}

// 130 frames presented every 8 ms with frame generation at 2x; 120 of them
// shown 16 ms apart, 10 never shown (0).
std::string GeneratedFrames() {
    std::string bytes =
        "Application,ProcessID,SwapChainAddress,MsBetweenPresents,MsBetweenDisplayChange,Frame Gen Multiplier\n";
    for (int i = 0; i < 130; ++i) {
        bytes += "game.exe,4120,0x1A2B,8," + std::string(i % 13 == 5 ? "0" : "16") + ",2\n";
    }
    return bytes;
}

// Rows of two applications, interleaved as a capture of the whole desktop has them.
std::string TwoApplications() {
    std::string bytes = kHeader;
    for (int i = 0; i < 197; ++i) {
        bytes += Row("16", "dwm.exe", "900", "0x10");
        if (i < 160) {
            bytes += Row("8", "Presenter.exe", "4120", "0x20");
        }
    }
    return bytes;
}

// One frame of each of eight applications, then 100 more of the first.
std::string EightApplications() {
    std::string bytes = kHeader;
    for (int i = 0; i < 8; ++i) {
        bytes += Row("16", "app" + std::to_string(i) + ".exe", std::to_string(100 + i));
    }
    return bytes + Repeat(Row("16", "app0.exe", "100"), 100);
}

struct PlayerCase {
    const char* name;
    int slot; // 1: imported as After of a Before from game.exe
    std::string bytes;
    // Refused: the box's caption and text. Accepted: both empty.
    std::wstring caption;
    std::wstring text;
    int intervals;
    double averageFps;
    double onePercentLowFps;
    double percentile99Ms;
    double generatedMultiplier;
};

PlayerCase Refused(const char* name, int slot, const std::string& bytes, const std::wstring& caption,
                   const std::wstring& text) {
    return PlayerCase{name, slot, bytes, caption, text, 0, 0.0, 0.0, 0.0, 0.0};
}

const std::string kSystemInfoHeader =
    "Application,ProcessID,SwapChainAddress,MsBetweenPresents,Motherboard,OS\n";
const std::string kSensorHeader =
    "Application,ProcessID,SwapChainAddress,MsBetweenPresents,GPU Temp,CPU Power\n";
const std::wstring kMixedEnd = L". Export one game and swap chain per file.";

const PlayerCase kPlayerCases[] = {
    {"MetadataLines", 0, "//GameName=game.exe\n//Comment=Test scene,,,\n" + HundredFramesAfter(kHeader), L"",
     L"", 100, 100000.0 / 1634.0, 20.0, 16.0, 0.0},
    {"SystemInformationOnTheFirstRow", 0,
     HundredFramesAfter(kSystemInfoHeader, ",\"Board, rev 2\",Windows 11"), L"", L"", 100, 100000.0 / 1634.0,
     20.0, 16.0, 0.0},
    {"NaInSensorColumns", 0, HundredFramesAfter(kSensorHeader, ",NA,NA", ",NA,NA"), L"", L"", 100,
     100000.0 / 1634.0, 20.0, 16.0, 0.0},
    {"GeneratedFramesMeasuredByTheFramesShown", 0, GeneratedFrames(), L"", L"", 120, 62.5, 62.5, 16.0, 2.0},
    {"FiveHundredThousandFrames", 0, Capture(500000), L"", L"", 500000, 62.5, 62.5, 16.0, 0.0},
    Refused("FourFrames", 0, Capture(4), L"Capture not imported",
            L"Too few frames: 4 found, at least 100 needed. Record a longer capture."),
    Refused("OnlyAHeader", 0, kHeader, L"Capture not imported",
            L"Too few frames: 0 found, at least 100 needed. Record a longer capture."),
    Refused(
        "MoreThanFiveHundredThousandFrames", 0, Capture(500001), L"Capture not imported",
        L"Too many frames: more than 500,000 found, at most 500,000 can be imported. Export a shorter part of the "
        L"capture."),
    Refused("TwoApplications", 0, TwoApplications(), L"Capture not imported",
            L"Mixed capture, frames by application: dwm.exe 197, Presenter.exe 160" + kMixedEnd),
    Refused("OneApplicationInTwoSwapChains", 0, Capture(100) + Row("16", "game.exe", "4120", "0x9"),
            L"Capture not imported",
            L"Mixed capture, frames by application: game.exe 101 in 2 processes or swap chains" + kMixedEnd),
    Refused(
        "EightApplications", 0, EightApplications(), L"Capture not imported",
        L"Mixed capture, frames by application: app0.exe 101, app1.exe 1, app2.exe 1, app3.exe 1, app4.exe 1, "
        L"app5.exe 1, and 2 more" +
            kMixedEnd),
    Refused("MixedAfterMetadataLines", 0, "//GameName=dwm.exe\n" + TwoApplications(), L"Capture not imported",
            L"Mixed capture, frames by application: dwm.exe 197, Presenter.exe 160" + kMixedEnd),
    Refused("DifferentGame", 1, "//GameName=other.exe\n" + kHeader + Repeat(Row("16", "other.exe"), 100),
            L"Different game",
            L"Different game: Before is game.exe, this capture is other.exe. Choose a capture from the same "
            L"application as the baseline."),
    Refused("UnnamedAfterANamedBefore", 1, "MsBetweenPresents\n" + Repeat("16\n", 100), L"Different game",
            L"Different game: Before is game.exe, this capture is (no name). Choose a capture from the same "
            L"application as the baseline."),
};

class PlayerImportTest : public SimTest, public ::testing::WithParamInterface<PlayerCase> {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        appState.mainWindow = sim::MainWindowHandle();
    }

    void Import(int slot, const std::wstring& path, const std::string& bytes) {
        machine().fileSystem.files[path] = sim::File{bytes};
        machine().fileSystem.openFileChoices.push_back(path);
        ImportAndRead(slot);
    }
};

TEST_P(PlayerImportTest, AcceptsWithItsFiguresOrSaysWhyNot) {
    const PlayerCase& c = GetParam();
    if (c.slot == 1) {
        Import(0, L"C:\\caps\\before.csv", Capture(100));
        ASSERT_TRUE(machine().dialogs.messageBoxes.empty());
    }
    const FrameCapture held = appState.frameCaptures[c.slot];
    Import(c.slot, L"C:\\caps\\capture.csv", c.bytes);
    const FrameCapture& capture = appState.frameCaptures[c.slot];
    EXPECT_TRUE(machine().fileSystem.openedFiles.empty());
    if (!c.caption.empty()) {
        ASSERT_EQ(machine().dialogs.messageBoxes.size(), 1u);
        EXPECT_EQ(machine().dialogs.messageBoxes[0].caption, c.caption);
        EXPECT_EQ(machine().dialogs.messageBoxes[0].text, c.text);
        EXPECT_EQ(machine().dialogs.messageBoxes[0].flags, os::kMessageBoxOk);
        EXPECT_TRUE(appState.frameImportRejected);
        EXPECT_EQ(capture.intervalCount, held.intervalCount);
        return;
    }
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
    EXPECT_FALSE(appState.frameImportRejected);
    EXPECT_EQ(capture.intervalCount, c.intervals);
    EXPECT_DOUBLE_EQ(capture.averageFps, c.averageFps);
    EXPECT_DOUBLE_EQ(capture.onePercentLowFps, c.onePercentLowFps);
    EXPECT_DOUBLE_EQ(capture.percentile99FrameMs, c.percentile99Ms);
    EXPECT_DOUBLE_EQ(capture.generatedMultiplier, c.generatedMultiplier);
    EXPECT_STREQ(capture.applicationName, "game.exe");
}

INSTANTIATE_TEST_SUITE_P(Captures, PlayerImportTest, ::testing::ValuesIn(kPlayerCases),
                         [](const ::testing::TestParamInfo<PlayerCase>& test) { return test.param.name; });

} // namespace
