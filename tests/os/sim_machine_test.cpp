// The simulated machine holds tests to what they set up: a failure they inject
// must be reached, and every handle they are given must be given back.
#include <gtest/gtest-spi.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "os/animation.h"
#include "os/desktop.h"
#include "os/dialogs.h"
#include "os/file.h"
#include "os/file_dialog.h"
#include "os/gpu_counter.h"
#include "os/registry.h"
#include "os/system_usage.h"
#include "os/window.h"
#include "support/sim_test.h"

namespace {

using SimMachineTest = SimTest;

TEST_F(SimMachineTest, AFailureNeverReachedFailsTheTestNamingTheCall) {
    machine().Fail(sim::Call::RegSetValueExW, os::kErrorAccessDenied);
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(),
                            "RegSetValueExW was told to fail with 5 but was never called");
    os::ScopedRegistryKey key;
    ASSERT_EQ(os::CreateUserRegistryKey(L"Software\\Quillmarsh", key.Out()), 0u);
    EXPECT_EQ(os::SetRegistryValue(key.Get(), L"Plan", os::kRegSz, L"", 2), 5u); // reached now
}

TEST_F(SimMachineTest, AFailureStoppedBeforeItWasReachedStillCounts) {
    machine().Fail(sim::Call::GetSystemTimes, os::kErrorInvalidFunction);
    machine().StopFailing(sim::Call::GetSystemTimes);
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(), "GetSystemTimes was told to fail");
    machine().Fail(sim::Call::GetSystemTimes, os::kErrorInvalidFunction);
    os::SystemTimes times{};
    EXPECT_FALSE(os::ReadSystemTimes(&times));
}

TEST_F(SimMachineTest, AStoppedFailureLetsTheCallWorkAgain) {
    machine().Fail(sim::Call::GetSystemTimes, os::kErrorInvalidFunction);
    os::SystemTimes times{};
    EXPECT_FALSE(os::ReadSystemTimes(&times));
    machine().StopFailing(sim::Call::GetSystemTimes);
    EXPECT_TRUE(os::ReadSystemTimes(&times));
}

TEST_F(SimMachineTest, EachOpenHandleFailsTheTestNamingIt) {
    os::RegistryKey key = nullptr;
    ASSERT_EQ(os::CreateUserRegistryKey(L"Software\\Quillmarsh\\Recovery", &key), 0u);
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(), "registry key HKCU\\Software\\Quillmarsh\\Recovery");
    os::CloseRegistryKey(key);

    machine().fileSystem.files[L"C:\\caps\\a.csv"] = sim::File{"x", SIZE_MAX};
    const os::FileHandle file = os::OpenFileForReading(L"C:\\caps\\a.csv");
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(), "file C:\\caps\\a.csv");
    os::CloseFile(file);

    os::PdhQuery query = nullptr;
    ASSERT_EQ(os::OpenPdhQuery(&query), 0u);
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(), "PDH query");
    EXPECT_EQ(os::ClosePdhQuery(query), 0u);
}

TEST_F(SimMachineTest, AClosedKeyIsNoLongerUsableAndClosingItAgainChangesNothing) {
    os::RegistryKey key = nullptr;
    ASSERT_EQ(os::CreateUserRegistryKey(L"Software\\Quillmarsh", &key), 0u);
    os::CloseRegistryKey(key);
    os::CloseRegistryKey(key);
    EXPECT_EQ(machine().registry.openRegistryKeys, 0);
    EXPECT_EQ(os::SetRegistryValue(key, L"Plan", os::kRegSz, L"", 2), 6u); // ERROR_INVALID_HANDLE
}

TEST_F(SimMachineTest, CallsAreLoggedByTheirWindowsNames) {
    int32_t value = 0;
    machine().Fail(sim::Call::SystemParametersInfoW_GetClientAreaAnimation, os::kErrorInvalidParameter);
    EXPECT_FALSE(os::GetClientAreaAnimation(&value));
    EXPECT_EQ(machine().calls.back(), "SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION)");
    EXPECT_EQ(os::OpenFileForReading(L"C:\\none.csv"), nullptr);
    EXPECT_EQ(machine().calls.back(), "_wfopen C:\\none.csv");
}

// The hooks a test sets run before the nth call from now, each once, in the
// order they were set; a hook set by a hook counts from the next call on.
TEST_F(SimMachineTest, AHookRunsOnceBeforeTheNthCallOfItsKind) {
    std::vector<std::string> seen;
    const auto note = [&seen](const char* what) {
        return [&seen, what] {
            seen.push_back(std::string(what) + " at " + std::to_string(sim::machine().calls.size()));
        };
    };
    machine().BeforeCall(sim::Call::GetSystemTimes, note("third"), 3);
    machine().BeforeCall(sim::Call::GetSystemTimes, note("first"));
    machine().BeforeCall(sim::Call::GetSystemTimes, [&seen, note] {
        seen.push_back("chain");
        sim::machine().BeforeCall(sim::Call::GetSystemTimes, note("after the chain"));
    });
    machine().BeforeCall(sim::Call::GlobalMemoryStatusEx, note("memory"));
    os::SystemTimes times{};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(os::ReadSystemTimes(&times));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first at 0", "chain", "after the chain at 1", "third at 2"}));
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(), "the hook before GlobalMemoryStatusEx never ran");
    os::MemoryStatus memory{};
    EXPECT_TRUE(os::ReadMemoryStatus(&memory));
    EXPECT_EQ(seen.back(), "memory at 3");
}

// A hook runs before the call is logged and before it fails, so it can still
// change what the call answers.
TEST_F(SimMachineTest, AHookRunsBeforeTheCallFails) {
    machine().BeforeCall(sim::Call::GetSystemTimes, [] {
        EXPECT_TRUE(sim::machine().calls.empty());
        sim::machine().StopFailing(sim::Call::GetSystemTimes);
    });
    machine().Fail(sim::Call::GetSystemTimes, os::kErrorInvalidFunction);
    os::SystemTimes times{};
    EXPECT_TRUE(os::ReadSystemTimes(&times));
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(),
                            "GetSystemTimes was told to fail with 1 but was never called");
    machine().injectedFailures.clear();
}

TEST_F(SimMachineTest, ACallThatCannotFailRefusesAnInjectedFailure) {
    machine().Fail(sim::Call::GetTickCount64, os::kErrorInvalidFunction);
    EXPECT_EQ(os::TickCount(), machine().desktop.tickCount);
    EXPECT_EQ(machine().calls.back(), "GetTickCount64");
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(),
                            "GetTickCount64 was told to fail with 1 but has no way to fail");
    machine().injectedFailures.clear();
}

// As Windows' modal loop does: the owner is disabled while its box or dialog is
// open and enabled again after, unless it was disabled before.
TEST_F(SimMachineTest, AModalBoxOrDialogDisablesItsOwnerWhileOpen) {
    const os::WindowHandle window = sim::MainWindowHandle();
    const std::function<void()> openBox = [window] {
        os::ShowMessageBox(window, L"Continue?", L"Rescan", os::kMessageBoxYesNo);
    };
    const std::function<void()> openDialog = [window] {
        wchar_t path[16] = L"";
        os::ShowOpenFileDialog(window, L"CSV\0*.csv\0", path, 16, 0);
    };
    // The record each one's action is kept in.
    using WhileOpen = std::function<void()>& (*)();
    const WhileOpen boxAction = []() -> std::function<void()>& {
        return sim::machine().dialogs.whileNextMessageBoxOpen;
    };
    const WhileOpen dialogAction = []() -> std::function<void()>& {
        return sim::machine().fileSystem.whileNextOpenFileDialogOpen;
    };
    for (const auto& [open, whileOpen] :
         {std::pair{openBox, boxAction}, std::pair{openDialog, dialogAction}}) {
        for (const bool enabledBefore : {true, false}) {
            machine().window.enabled = enabledBefore;
            bool enabledWhileOpen = true;
            whileOpen() = [&] { enabledWhileOpen = os::IsWindowEnabled(window); };
            open();
            EXPECT_FALSE(enabledWhileOpen);
            EXPECT_EQ(os::IsWindowEnabled(window), enabledBefore);
        }
    }
}

} // namespace
