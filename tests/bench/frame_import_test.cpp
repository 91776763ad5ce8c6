#include "bench/frame_import.h"

#include <string>
#include <vector>

#include "os/dialogs.h"
#include "support/capture_text.h"
#include "support/sim_test.h"

namespace {

using namespace capture_text;

const std::wstring kFormatText =
    L"Use a comma-separated per-frame CSV with MsBetweenPresents or FrameTime in "
    L"milliseconds and 100 to 500,000 valid intervals.";
const std::wstring kTooFewText = L"Too few frames: 99 found, at least 100 needed. Record a longer capture.";
const std::wstring kMixedText = L"Mixed capture, frames by application: game.exe 101 in 2 processes or swap "
                                L"chains. Export one game and swap chain per file.";

// 100 intervals of the given length from one application.
std::string GameCapture(const std::string& application, const std::string& milliseconds = "16") {
    std::string bytes = kHeader;
    for (int i = 0; i < 100; ++i) {
        bytes += Row(milliseconds, application);
    }
    return bytes;
}

class FrameImportTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        appState.mainWindow = sim::MainWindowHandle();
    }

    // The user picks path in the next dialog, which holds bytes.
    void Choose(const std::wstring& path, const std::string& bytes) {
        machine().fileSystem.files[path] = sim::File{bytes};
        machine().fileSystem.openFileChoices.push_back(path);
    }

    void Import(int slot, const std::wstring& path, const std::string& bytes) {
        Choose(path, bytes);
        ImportFrameCapture(slot);
    }

    std::vector<std::wstring> BoxTexts() {
        std::vector<std::wstring> texts;
        for (const auto& box : machine().dialogs.messageBoxes) {
            texts.push_back(box.caption + L": " + box.text);
        }
        return texts;
    }

    FrameCapture& Before() { return appState.frameCaptures[0]; }
    FrameCapture& After() { return appState.frameCaptures[1]; }
};

TEST_F(FrameImportTest, TheDialogAsksForOnePerFrameCsvWithItsFlagsAndAnEmptyBuffer) {
    ImportFrameCapture(0);
    ASSERT_EQ(machine().fileSystem.openFileDialogs.size(), 1u);
    const sim::OpenFileDialogRecord& dialog = machine().fileSystem.openFileDialogs[0];
    EXPECT_EQ(dialog.owner, sim::MainWindowHandle());
    EXPECT_EQ(dialog.filter, std::vector<std::wstring>({L"Per-frame CSV", L"*.csv"}));
    EXPECT_EQ(dialog.pathUnits, 4096u);
    EXPECT_EQ(dialog.flags, 0x1808u);
    EXPECT_EQ(dialog.initialPath, L"");
}

TEST_F(FrameImportTest, ACancelledDialogChangesNothingNotEvenTheRejectedFlag) {
    Import(0, L"C:\\caps\\before.csv", GameCapture("game.exe"));
    appState.frameImportRejected = true;
    const FrameCapture before = Before();

    ImportFrameCapture(1); // no choice queued: cancelled
    machine().Fail(sim::Call::GetOpenFileNameW, os::kErrorInvalidFunction);
    machine().fileSystem.openFileChoices.push_back(L"C:\\caps\\before.csv");
    ImportFrameCapture(0); // the dialog fails

    EXPECT_TRUE(appState.frameImportRejected);
    EXPECT_EQ(Before().averageFps, before.averageFps);
    EXPECT_EQ(After().intervalCount, 0);
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
}

TEST_F(FrameImportTest, AnAcceptedBeforeFillsItsSlotAndClosesTheFile) {
    appState.frameImportRejected = true;
    Import(0, L"C:\\caps\\before.csv", kHeader + Rows(40, "16") + Row("50") + Rows(59, "16"));
    EXPECT_FALSE(appState.frameImportRejected);
    EXPECT_EQ(Before().intervalCount, 100);
    EXPECT_DOUBLE_EQ(Before().averageFps, 100000.0 / 1634.0);
    EXPECT_STREQ(Before().applicationName, "game.exe");
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
    EXPECT_TRUE(machine().fileSystem.openedFiles.empty());
}

struct RefusalCase {
    const char* name;
    std::string bytes;
    std::wstring text;
};

class FrameRefusalTest : public FrameImportTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FrameRefusalTest, ShowsOneMessageKeepsBothSlotsAndSetsTheRejectedFlag) {
    const RefusalCase& c = GetParam();
    Import(0, L"C:\\caps\\before.csv", GameCapture("game.exe"));
    Import(1, L"C:\\caps\\after.csv", GameCapture("game.exe", "12.5"));
    const FrameCapture before = Before();
    const FrameCapture after = After();

    for (int slot : {0, 1}) {
        machine().dialogs.messageBoxes.clear();
        Import(slot, L"C:\\caps\\bad.csv", c.bytes);
        ASSERT_EQ(machine().dialogs.messageBoxes.size(), 1u);
        EXPECT_EQ(BoxTexts()[0], L"Capture not imported: " + c.text);
        EXPECT_EQ(machine().dialogs.messageBoxes[0].owner, sim::MainWindowHandle());
        EXPECT_EQ(machine().dialogs.messageBoxes[0].flags, os::kMessageBoxOk);
        EXPECT_TRUE(appState.frameImportRejected);
        EXPECT_EQ(Before().averageFps, before.averageFps);
        EXPECT_EQ(After().averageFps, after.averageFps);
        EXPECT_EQ(After().intervalCount, 100);
        EXPECT_TRUE(machine().fileSystem.openedFiles.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FrameRefusalTest,
    ::testing::Values(RefusalCase{"TooFewIntervals", Capture(99), kTooFewText},
                      RefusalCase{"Empty", "", kFormatText},
                      RefusalCase{"TwoSwapChains", Capture(100) + Row("16", "game.exe", "4120", "0x9"),
                                  kMixedText},
                      RefusalCase{"TwoProcessIds", Capture(100) + Row("16", "game.exe", "77"), kMixedText}),
    [](const ::testing::TestParamInfo<RefusalCase>& test) { return test.param.name; });

TEST_F(FrameImportTest, AFileThatCannotBeOpenedOrReadIsRefusedWithTheFormatMessage) {
    machine().fileSystem.openFileChoices.push_back(L"C:\\caps\\gone.csv"); // not on the machine
    ImportFrameCapture(0);
    machine().Fail(sim::Call::Wfopen, os::kErrorSharingViolation);
    Import(0, L"C:\\caps\\locked.csv", GameCapture("game.exe"));
    machine().StopFailing(sim::Call::Wfopen);
    Choose(L"C:\\caps\\broken.csv", GameCapture("game.exe"));
    machine().fileSystem.files[L"C:\\caps\\broken.csv"].readErrorAt = 500;
    ImportFrameCapture(0);

    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>(3, L"Capture not imported: " + kFormatText));
    EXPECT_TRUE(appState.frameImportRejected);
    EXPECT_EQ(Before().intervalCount, 0);
    EXPECT_TRUE(machine().fileSystem.openedFiles.empty());
}

// The state table: each event, from Before and After holding captures of game.exe.
TEST_F(FrameImportTest, AnAfterFromAnotherApplicationKeepsTheOldAfterAndSaysDifferentGame) {
    Import(0, L"C:\\caps\\before.csv", GameCapture("game.exe"));
    Import(1, L"C:\\caps\\after.csv", GameCapture("game.exe", "12.5"));
    ASSERT_FALSE(appState.frameImportRejected);

    Import(1, L"C:\\caps\\other.csv", GameCapture("other.exe", "8"));
    EXPECT_EQ(BoxTexts(),
              std::vector<std::wstring>(
                  {L"Different game: Different game: Before is game.exe, this capture is other.exe. Choose a "
                   L"capture from the same application as the baseline."}));
    EXPECT_TRUE(appState.frameImportRejected);
    EXPECT_DOUBLE_EQ(After().averageFps, 80.0);
    EXPECT_STREQ(After().applicationName, "game.exe");

    machine().dialogs.messageBoxes.clear();
    Import(1, L"C:\\caps\\again.csv", GameCapture("game.exe", "10"));
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
    EXPECT_FALSE(appState.frameImportRejected);
    EXPECT_DOUBLE_EQ(After().averageFps, 100.0);
}

TEST_F(FrameImportTest, ANewBeforeEmptiesAfterEvenFromAnotherApplication) {
    Import(0, L"C:\\caps\\before.csv", GameCapture("game.exe"));
    Import(1, L"C:\\caps\\after.csv", GameCapture("game.exe", "12.5"));
    Import(0, L"C:\\caps\\next.csv", GameCapture("next.exe", "20"));
    EXPECT_DOUBLE_EQ(Before().averageFps, 50.0);
    EXPECT_STREQ(Before().applicationName, "next.exe");
    EXPECT_EQ(After().intervalCount, 0);
    EXPECT_FALSE(appState.frameImportRejected);
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
}

TEST_F(FrameImportTest, TwoCapturesWithoutAnApplicationColumnAreTheSameGame) {
    const std::string unnamed = "MsBetweenPresents\n" + [] {
        std::string rows;
        for (int i = 0; i < 100; ++i) {
            rows += "16\n";
        }
        return rows;
    }();
    Import(0, L"C:\\caps\\before.csv", unnamed);
    Import(1, L"C:\\caps\\after.csv", unnamed);
    EXPECT_EQ(After().intervalCount, 100);
    EXPECT_FALSE(appState.frameImportRejected);
    // But a named After does not match an unnamed Before.
    Import(1, L"C:\\caps\\named.csv", GameCapture("game.exe"));
    EXPECT_TRUE(appState.frameImportRejected);
    EXPECT_EQ(BoxTexts().size(), 1u);
}

} // namespace
