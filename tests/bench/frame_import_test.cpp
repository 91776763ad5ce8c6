#include "bench/frame_import.h"

#include <string>
#include <utility>
#include <vector>

#include "bench/imported_frames.h"
#include "os/dialogs.h"
#include "support/capture_text.h"
#include "support/frame_reading.h"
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
        ImportAndRead(slot);
    }

    std::vector<std::wstring> BoxTexts() {
        std::vector<std::wstring> texts;
        for (const auto& box : machine().dialogs.messageBoxes) {
            texts.push_back(box.caption + L": " + box.text);
        }
        return texts;
    }

    // The user picks these files of one folder together in the next dialog.
    void ImportSeveral(int slot, const std::vector<std::pair<std::wstring, std::string>>& files) {
        sim::OpenFileChoice choice{};
        for (const auto& file : files) {
            machine().fileSystem.files[file.first] = sim::File{file.second};
            choice.paths.push_back(file.first);
        }
        machine().fileSystem.openFileChoices.push_back(choice);
        ImportAndRead(slot);
    }

    FrameCapture& Before() { return appState.frameCaptures[0]; }
    FrameCapture& After() { return appState.frameCaptures[1]; }
};

TEST_F(FrameImportTest, TheDialogAsksForOneOrSeveralPerFrameCsvsWithItsFlagsAndAnEmptyBuffer) {
    ImportAndRead(0);
    ASSERT_EQ(machine().fileSystem.openFileDialogs.size(), 1u);
    const sim::OpenFileDialogRecord& dialog = machine().fileSystem.openFileDialogs[0];
    EXPECT_EQ(dialog.owner, sim::MainWindowHandle());
    EXPECT_EQ(dialog.filter, std::vector<std::wstring>({L"Per-frame CSV", L"*.csv"}));
    EXPECT_EQ(dialog.pathUnits, 32768u);
    EXPECT_EQ(dialog.flags, 0x1808u | 0x200u | 0x80000u); // and OFN_ALLOWMULTISELECT, OFN_EXPLORER
    EXPECT_EQ(dialog.initialPath, L"");
}

TEST_F(FrameImportTest, ACancelledDialogChangesNothingNotEvenTheRejectedFlag) {
    Import(0, L"C:\\caps\\before.csv", GameCapture("game.exe"));
    appState.frameImportRejected = true;
    const FrameCapture before = Before();

    ImportAndRead(1); // no choice queued: cancelled
    machine().Fail(sim::Call::GetOpenFileNameW, os::kErrorInvalidFunction);
    machine().fileSystem.openFileChoices.push_back(L"C:\\caps\\before.csv");
    ImportAndRead(0); // the dialog fails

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
    ImportAndRead(0);
    machine().Fail(sim::Call::Wfopen, os::kErrorSharingViolation);
    Import(0, L"C:\\caps\\locked.csv", GameCapture("game.exe"));
    machine().StopFailing(sim::Call::Wfopen);
    Choose(L"C:\\caps\\broken.csv", GameCapture("game.exe"));
    machine().fileSystem.files[L"C:\\caps\\broken.csv"].readErrorAt = 500;
    ImportAndRead(0);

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

TEST(ChosenPaths, AreOneFullPathOrAFolderAndItsNames) {
    struct Case {
        std::wstring selection; // as the dialog leaves it, NULs and all
        std::vector<std::wstring> paths;
    };
    const Case cases[] = {
        {std::wstring(L"C:\\caps\\one.csv\0\0", 17), {L"C:\\caps\\one.csv"}},
        {std::wstring(L"C:\\caps\0a.csv\0b.csv\0\0", 20), {L"C:\\caps\\a.csv", L"C:\\caps\\b.csv"}},
        {std::wstring(L"C:\\\0a.csv\0b.csv\0\0", 16), {L"C:\\a.csv", L"C:\\b.csv"}},
        {std::wstring(L"\0\0", 2), {}},
    };
    for (const Case& c : cases) {
        ChosenFiles chosen;
        ReadChosenPaths(c.selection.c_str(), &chosen);
        EXPECT_EQ(std::vector<std::wstring>(chosen.paths, chosen.paths + chosen.count), c.paths);
    }
}

TEST_F(FrameImportTest, SeveralFilesAreOneSideTheMeanOfItsRunsAndANewBeforeStillClearsAfter) {
    Import(0, L"C:\\caps\\first.csv", GameCapture("game.exe"));
    ImportSeveral(1, {{L"C:\\caps\\a1.csv", GameCapture("game.exe", "10")},
                      {L"C:\\caps\\a2.csv", GameCapture("game.exe", "12.5")},
                      {L"C:\\caps\\a3.csv", GameCapture("game.exe", "20")}});
    EXPECT_FALSE(appState.frameImportRejected);
    EXPECT_EQ(ImportedRunCount(1), 3);
    EXPECT_DOUBLE_EQ(After().averageFps, (100.0 + 80.0 + 50.0) / 3.0);
    EXPECT_EQ(After().intervalCount, 300);
    EXPECT_DOUBLE_EQ(After().durationSeconds, 4.25);
    EXPECT_NEAR(ImportedRunSpread(1).averageFps, 25.166114784235834, 1e-9);
    EXPECT_TRUE(machine().fileSystem.openedFiles.empty());

    ImportSeveral(0, {{L"C:\\caps\\b1.csv", GameCapture("game.exe", "10")},
                      {L"C:\\caps\\b2.csv", GameCapture("game.exe", "20")}});
    EXPECT_EQ(ImportedRunCount(0), 2);
    EXPECT_DOUBLE_EQ(Before().averageFps, 75.0);
    EXPECT_EQ(After().intervalCount, 0);
    EXPECT_EQ(ImportedRunCount(1), 0);
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
}

TEST_F(FrameImportTest, OneRefusedFileRefusesTheWholeImportAndSaysWhichFile) {
    const std::wstring kOtherGameText =
        L"Different game: Before is game.exe, this capture is other.exe. Choose a "
        L"capture from the same application as the baseline.";
    struct Case {
        const char* name;
        int slot;
        std::string secondFile;
        std::wstring box;
    };
    const Case cases[] = {
        {"too few frames", 1, Capture(99),
         L"Capture not imported: a2.csv\n\nToo few frames: 99 found, at least 100 needed. Record a longer capture."},
        {"mixed", 0, Capture(100) + Row("16", "game.exe", "77"),
         L"Capture not imported: a2.csv\n\n" + kMixedText},
        {"other game in After", 1, GameCapture("other.exe"), L"Different game: a2.csv\n\n" + kOtherGameText},
        {"two games in Before", 0, GameCapture("other.exe"), L"Different game: a2.csv\n\n" + kOtherGameText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Import(0, L"C:\\caps\\before.csv", GameCapture("game.exe"));
        Import(1, L"C:\\caps\\after.csv", GameCapture("game.exe", "12.5"));
        const FrameCapture before = Before();
        machine().dialogs.messageBoxes.clear();

        ImportSeveral(c.slot, {{L"C:\\caps\\a1.csv", GameCapture("game.exe", "10")},
                               {L"C:\\caps\\a2.csv", c.secondFile},
                               {L"C:\\caps\\a3.csv", GameCapture("game.exe", "20")}});
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring>({c.box}));
        EXPECT_TRUE(appState.frameImportRejected);
        EXPECT_EQ(Before().averageFps, before.averageFps);
        EXPECT_DOUBLE_EQ(After().averageFps, 80.0);
        EXPECT_EQ(ImportedRunCount(0) + ImportedRunCount(1), 2);
        EXPECT_TRUE(machine().fileSystem.openedFiles.empty());
    }
}

TEST_F(FrameImportTest, MoreThanTenFilesForOneSideAreRefusedBeforeAnyIsRead) {
    std::vector<std::pair<std::wstring, std::string>> files;
    for (int i = 0; i < 11; ++i) {
        files.emplace_back(L"C:\\caps\\run" + std::to_wstring(i) + L".csv", GameCapture("game.exe"));
    }
    ImportSeveral(0, files);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::wstring>({L"Capture not imported: Choose at most 10 captures for one side."}));
    EXPECT_TRUE(appState.frameImportRejected);
    EXPECT_EQ(machine().threads.threadsStarted, 0);
    EXPECT_EQ(Before().intervalCount, 0);
}

} // namespace
