// A screen reader's press, as the window procedure receives it: the message the
// accessible object posted, delivered by whichever message loop runs, also the
// modal loop of a question the program asked. It runs only what a click could
// run at that moment, and once.
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "app/worker.h"
#include "gaming/gaming_fixture.h"
#include "os/dialogs.h"
#include "os/window.h"
#include "ui/dispatch.h"
#include "ui/ui_fixture.h"

namespace {

constexpr CommandId kFirstRow = cmd::FirstItemRow + 0;

class ScreenReaderPressTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        for (int item = 0; item < kCatalogueItemCount; ++item) {
            appState.scan.changeOffered[item] = 1;
        }
        os::RegisterMainWindowClass(kWindowClassName, HandleMainWindowEvent);
        machine().window.created = true;
        appState.mainWindow = sim::MainWindowHandle();
    }

    // What the window procedure gets for the accessible object's posted message.
    static void Press(CommandId id) {
        sim::Deliver(os::WindowEventKind::AccessibleAction, static_cast<uint64_t>(id));
    }

    static void Show(PageId page, int index) {
        appState.viewMode = Pages;
        appState.pageId = page;
        appState.pageIndex = index;
        PaintFrame();
    }

    // The screen reader presses id while the next question is open.
    void PressWhileNextQuestionOpen(CommandId id) {
        machine().dialogs.whileNextMessageBoxOpen = [id] { Press(id); };
    }

    int Questions() { return static_cast<int>(machine().dialogs.messageBoxes.size()); }

    void FinishTask() {
        sim::RunPendingThreads();
        machine().messages.postedMessages.clear();
        HandleTaskDone();
    }
};

// --- presses behind an open question ----------------------------------------------------

TEST_F(ScreenReaderPressTest, ReviewSessionPressedAgainBehindItsQuestionStartsOneSession) {
    Browser(31, L"chrome.exe");
    Browser(32, L"chrome.exe");
    Show(PageGamingSession, 0);
    Dispatch(cmd::RefreshProcesses);
    Dispatch(cmd::FirstBrowserRow);
    PaintFrame();
    machine().dialogs.messageBoxAnswers = {os::kAnswerYes, os::kAnswerYes};
    PressWhileNextQuestionOpen(cmd::StartSession);
    Press(cmd::StartSession);

    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(ClassOf(31), os::kBelowNormalPriorityClass);
    EXPECT_EQ(ClassOf(32), os::kBelowNormalPriorityClass);
    ASSERT_EQ(appState.gaming.trackedCount, 2);
    ASSERT_NE(sim::FindRegistryValue(L"Software\\Quillmarsh\\Recovery", L"BrowserSession"), nullptr);

    // The session ends as it began: both browsers back, the record gone with them.
    PaintFrame();
    Press(cmd::EndSession);
    EXPECT_EQ(ClassOf(31), os::kNormalPriorityClass);
    EXPECT_EQ(ClassOf(32), os::kNormalPriorityClass);
    EXPECT_EQ(sim::FindRegistryValue(L"Software\\Quillmarsh\\Recovery", L"BrowserSession"), nullptr);
    EXPECT_STREQ(appState.gaming.statusText,
                 L"2 restored. 0 unresolved. Exited or externally changed processes left alone.");
}

TEST_F(ScreenReaderPressTest, ApplyPressedBehindTheRescanQuestionStartsNoSecondTask) {
    Show(PageGamingSetup, 0);
    SelectItems({0});
    PaintFrame();
    machine().dialogs.messageBoxAnswers = {os::kAnswerYes};
    PressWhileNextQuestionOpen(cmd::ReviewSelection);
    Press(cmd::Rescan);

    ASSERT_EQ(Questions(), 1);
    EXPECT_EQ(machine().dialogs.messageBoxes[0].text, L"Rescanning clears your selection. Continue?");
    EXPECT_EQ(machine().threads.threadsStarted, 1);
    EXPECT_EQ(appState.busyPhase, Scanning);
    FinishTask();
}

TEST_F(ScreenReaderPressTest, RescanPressedOverAndOverBehindItsQuestionAsksOnce) {
    Show(PageGamingSetup, 0);
    SelectItems({0});
    PaintFrame();
    // Each press that opens a question of its own is pressed behind again.
    int presses = 0;
    std::function<void()> pressBehind = [&] {
        while (presses < 1500) {
            ++presses;
            machine().dialogs.whileNextMessageBoxOpen = pressBehind;
            Press(cmd::Rescan);
            machine().dialogs.whileNextMessageBoxOpen = nullptr;
        }
    };
    machine().dialogs.whileNextMessageBoxOpen = pressBehind;
    Press(cmd::Rescan); // answered No, its default

    EXPECT_EQ(presses, 1500);
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(machine().threads.threadsStarted, 0);
    EXPECT_EQ(appState.itemSelected[0], 1);

    // With the question gone a press runs its command again, once.
    machine().dialogs.messageBoxAnswers = {os::kAnswerYes};
    Press(cmd::Rescan);
    EXPECT_EQ(Questions(), 2);
    EXPECT_EQ(machine().threads.threadsStarted, 1);
    EXPECT_EQ(appState.busyPhase, Scanning);
    FinishTask();
}

TEST_F(ScreenReaderPressTest, APressBehindTheOpenFileDialogDoesNothing) {
    Show(PageBeforeAfter, 1);
    machine().fileSystem.whileNextOpenFileDialogOpen = [] { Press(cmd::Rescan); };
    Press(cmd::ImportBefore); // cancelled

    EXPECT_EQ(machine().fileSystem.openFileDialogs.size(), 1u);
    EXPECT_EQ(machine().threads.threadsStarted, 0);
    EXPECT_EQ(appState.busyPhase, Idle);
}

// The shell may run a message loop of its own while it opens a target, with the
// window still enabled: a press it delivers waits for nothing and runs nothing.
TEST_F(ScreenReaderPressTest, APressDeliveredWhileAShortcutOpensDoesNothing) {
    Show(PageRestoreSettings, 0);
    machine().BeforeCall(sim::Call::ShellExecuteW, [] { Press(cmd::RevertAll); });
    Press(cmd::StoreLibrary);

    EXPECT_EQ(machine().shell.shellTargets, std::vector<std::wstring>{L"ms-windows-store://mylibrary"});
    EXPECT_EQ(machine().threads.threadsStarted, 0);
    EXPECT_EQ(appState.busyPhase, Idle);
}

// --- presses no click could reach -------------------------------------------------------

struct UnreachableCase {
    const char* name;
    std::function<void()> block;   // what keeps clicks away
    std::function<void()> unblock; // and lets them in again
};

void PrintTo(const UnreachableCase& unreachable, std::ostream* out) {
    *out << unreachable.name;
}

class UnreachablePressTest : public ScreenReaderPressTest,
                             public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachablePressTest, DoesNothingAndLeavesTheFocus) {
    Show(PageGamingSetup, 0);
    appState.focusId = cmd::Rescan;
    const int updates = machine().window.updates;
    GetParam().block();
    Press(kFirstRow);
    EXPECT_EQ(appState.itemSelected[0], 0);
    EXPECT_EQ(appState.focusId, cmd::Rescan);
    EXPECT_EQ(machine().window.updates, updates);

    GetParam().unblock();
    Press(kFirstRow);
    EXPECT_EQ(appState.itemSelected[0], 1);
    EXPECT_EQ(appState.focusId, kFirstRow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachablePressTest,
    ::testing::Values(UnreachableCase{"WindowDisabled", [] { sim::machine().window.enabled = false; },
                                      [] { sim::machine().window.enabled = true; }},
                      UnreachableCase{"TaskRuns", [] { appState.busyPhase = Scanning; },
                                      [] { appState.busyPhase = Idle; }}),
    [](const ::testing::TestParamInfo<UnreachableCase>& press) { return press.param.name; });

} // namespace
