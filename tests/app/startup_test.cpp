#include "app/startup.h"

#include <algorithm>

#include "core/version.h"
#include "gaming/gaming_session.h"
#include "os/dialogs.h"
#include "os/registry.h"
#include "support/sim_test.h"

namespace {

class StartupTest : public SimTest {
  protected:
    void TearDown() override {
        sim::DestroyMainWindow(); // the program's end, which gives back what start-up took
        SimTest::TearDown();
    }
};

// The position of the first call of that name, or -1.
int CallIndex(const std::vector<std::string>& calls, const std::string& name) {
    const auto found = std::find(calls.begin(), calls.end(), name);
    return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
}

TEST_F(StartupTest, RunsItsStepsInOrder) {
    EXPECT_EQ(RunQuillmarsh(), 0);
    const std::vector<std::string> order = {"SetProcessDPIAware",
                                            "CreateMutexW",
                                            "RegisterClassExW",
                                            "SystemParametersInfoW(SPI_GETWORKAREA)",
                                            "GetDpiForSystem",
                                            "CreateFontW",
                                            "CreateWindowExW",
                                            "DwmSetWindowAttribute",
                                            "ShowWindow(SW_SHOWNORMAL)",
                                            "SetTimer",
                                            "CreateThread",
                                            "GetMessageW"};
    int previous = -1;
    for (const std::string& name : order) {
        const int index = CallIndex(machine().calls, name);
        EXPECT_GT(index, previous) << name;
        previous = index;
    }
    EXPECT_EQ(std::count(machine().calls.begin(), machine().calls.end(), "CreateFontW"), 5);
}

// The window is painted once it is shown, before any later step can keep the
// interface thread from its message loop.
TEST_F(StartupTest, PaintsTheShownWindowBeforeTheStepsThatFollow) {
    struct Step {
        sim::Call call;
        const char* name;
        int paintsBefore; // synchronous paints asked for before the step's first call
    };
    Step steps[] = {
        {sim::Call::ShowWindow, "showing the window", -1},
        {sim::Call::RegGetValueW, "reviewing a leftover session", -1},
        {sim::Call::PdhOpenQueryW, "opening the counter query", -1},
        {sim::Call::GetSystemTimes, "the first live sample", -1},
        {sim::Call::SetTimer, "starting the timer", -1},
        {sim::Call::CreateThread, "starting the scan", -1},
        {sim::Call::GetMessageW, "the message loop", -1},
    };
    for (Step& step : steps) {
        machine().BeforeCall(step.call, [&step] { step.paintsBefore = sim::machine().window.updates; });
    }
    EXPECT_EQ(RunQuillmarsh(), 0);
    for (const Step& step : steps) {
        EXPECT_EQ(step.paintsBefore, step.call == sim::Call::ShowWindow ? 0 : 1) << step.name;
    }
}

TEST_F(StartupTest, CreatesTheCentredWindowWithItsTitleAndDarkTitleBar) {
    machine().display.workArea = os::Rect{0, 0, 1920, 1040};
    EXPECT_EQ(RunQuillmarsh(), 0);
    const sim::WindowRecord& window = machine().window;
    EXPECT_EQ(window.className, L"QuillmarshWindow");
    EXPECT_EQ(window.title, L"Quillmarsh   /   Windows 11   /   " QUILLMARSH_VERSION);
    EXPECT_EQ(window.width, 936);
    EXPECT_EQ(window.height, 705);
    EXPECT_EQ(window.x, (1920 - 936) / 2);
    EXPECT_EQ(window.y, (1040 - 705) / 2);
    EXPECT_EQ(window.showCalls, 1);
    ASSERT_EQ(window.titleBarAttributes.size(), 2u);
    EXPECT_EQ(window.titleBarAttributes[0], std::make_pair(20u, 1u));
    EXPECT_EQ(window.titleBarAttributes[1], std::make_pair(35u, 0x00160E0Au));
    EXPECT_EQ(window.timerId, 1u);
    EXPECT_EQ(window.timerPeriodMs, 1000u);
    EXPECT_EQ(appState.systemDpi, 96);
    EXPECT_EQ(appState.mainWindow, sim::MainWindowHandle());
}

TEST_F(StartupTest, StartsTheScanAndShowsTheScanningScreen) {
    EXPECT_EQ(RunQuillmarsh(), 0);
    EXPECT_EQ(appState.busyPhase, Scanning);
    EXPECT_EQ(appState.viewMode, Pages);
    EXPECT_EQ(appState.pageId, PageSystemOverview);
    ASSERT_EQ(machine().threads.pendingThreads.size(), 1u);
    EXPECT_EQ(machine().threads.pendingThreads[0].task, Scan);

    sim::RunPendingThreads();
    sim::PumpPostedMessages();
    EXPECT_EQ(appState.busyPhase, Idle);
    EXPECT_EQ(appState.pageId, PageSystemOverview);
    EXPECT_EQ(appState.pageIndex, 0);
}

TEST_F(StartupTest, IgnoresATitleBarThatCannotBeDark) {
    machine().window.titleBarResult = static_cast<int32_t>(0x80070057); // E_INVALIDARG
    EXPECT_EQ(RunQuillmarsh(), 0);
    EXPECT_EQ(machine().window.showCalls, 1);
}

TEST_F(StartupTest, ASecondCopyExitsWithZeroAndCreatesNothing) {
    machine().thisProcess.mutexNames.push_back(L"Local\\Quillmarsh.Settings.1");
    EXPECT_EQ(RunQuillmarsh(), 0);
    EXPECT_FALSE(machine().window.created);
    EXPECT_EQ(CallIndex(machine().calls, "RegisterClassExW"), -1);
}

TEST_F(StartupTest, AMutexThatCannotBeCreatedExitsWithZero) {
    machine().Fail(sim::Call::CreateMutexW, os::kErrorAccessDenied);
    EXPECT_EQ(RunQuillmarsh(), 0);
    EXPECT_FALSE(machine().window.created);
}

TEST_F(StartupTest, AWindowThatCannotBeCreatedExitsWithOne) {
    machine().Fail(sim::Call::CreateWindowExW, os::kErrorNotEnoughMemory);
    EXPECT_EQ(RunQuillmarsh(), 1);
    EXPECT_EQ(CallIndex(machine().calls, "SetTimer"), -1);
    EXPECT_EQ(CallIndex(machine().calls, "CreateThread"), -1);
}

TEST_F(StartupTest, ATinyWorkAreaGivesTheSixtyOneDpiWindowWithANegativeOrigin) {
    machine().display.workArea = os::Rect{0, 0, 500, 400};
    EXPECT_EQ(RunQuillmarsh(), 0);
    EXPECT_EQ(appState.systemDpi, 61);
    EXPECT_EQ(machine().window.width, 585 + 16);
    EXPECT_EQ(machine().window.height, 423 + 39);
    EXPECT_EQ(machine().window.x, (500 - 601) / 2);
    EXPECT_EQ(machine().window.y, (400 - 462) / 2);
    EXPECT_LT(machine().window.x, 0);
}

// --- the leftover Gaming Mode record ------------------------------------------------

TEST_F(StartupTest, AsksAboutALeftoverRecordOverTheShownWindowBeforeTheCounterAndTheTimer) {
    sim::PutRegistryValue(kRecoverySubkey, kBrowserSessionValue, os::kRegBinary, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(RunQuillmarsh(), 0);
    ASSERT_EQ(machine().dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ(machine().dialogs.messageBoxes[0].caption, L"Previous Gaming Mode session");
    const int asked = CallIndex(machine().calls, "MessageBoxW");
    EXPECT_GT(asked, CallIndex(machine().calls, "ShowWindow(SW_SHOWNORMAL)"));
    EXPECT_LT(asked, CallIndex(machine().calls, "PdhOpenQueryW"));
    EXPECT_LT(asked, CallIndex(machine().calls, "SetTimer"));
    EXPECT_TRUE(appState.gaming.leftoverPending); // Cancel, the default
    EXPECT_NE(sim::FindRegistryValue(kRecoverySubkey, kBrowserSessionValue), nullptr);
}

TEST_F(StartupTest, WithoutALeftoverRecordNothingIsAsked) {
    EXPECT_EQ(RunQuillmarsh(), 0);
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
    EXPECT_GE(CallIndex(machine().calls, "RegGetValueW BrowserSession"), 0);
    EXPECT_FALSE(appState.gaming.leftoverPending);
}
// --- end of the leftover Gaming Mode record ------------------------------------------

} // namespace
