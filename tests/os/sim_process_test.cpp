// The simulated process table behaves as the program relies on Windows to: a
// handle refers to one process even after its id is reused, rights are checked
// per handle, and every call can fail or be preceded by a change of the machine.
#include "os/desktop.h"
#include "os/process.h"
#include "support/sim_test.h"

namespace {

using SimProcessTest = SimTest;

constexpr uint32_t kId = 300;

sim::Process Chrome(uint64_t created) {
    return sim::BrowserProcess(kId, L"chrome.exe", created);
}

TEST_F(SimProcessTest, AHandleKeepsReferringToItsProcessAfterTheIdIsReused) {
    sim::AddProcess(Chrome(1000));
    uint32_t error = 0;
    const os::ScopedProcess old(os::OpenProcessWithAccess(kId, os::kProcessQueryLimitedInformation, &error));
    ASSERT_TRUE(old);
    sim::ReuseProcessId(kId, 2000);
    const os::ScopedProcess newer(
        os::OpenProcessWithAccess(kId, os::kProcessQueryLimitedInformation, &error));
    uint64_t created = 0;
    ASSERT_TRUE(os::ReadProcessCreationTime(old.Get(), &created));
    EXPECT_EQ(created, 1000u);
    ASSERT_TRUE(os::ReadProcessCreationTime(newer.Get(), &created));
    EXPECT_EQ(created, 2000u);
}

TEST_F(SimProcessTest, AnIdNoProcessHasAnswersInvalidParameter) {
    sim::AddProcess(Chrome(1000));
    sim::EndProcess(kId);
    uint32_t error = 0;
    EXPECT_EQ(os::OpenProcessWithAccess(kId, os::kProcessQueryLimitedInformation, &error), nullptr);
    EXPECT_EQ(error, os::kErrorInvalidParameter);
}

TEST_F(SimProcessTest, RightsAreCheckedPerHandle) {
    sim::Process process = Chrome(1000);
    process.deniedAccess = os::kProcessSetInformation;
    sim::AddProcess(process);
    uint32_t error = 0;
    EXPECT_EQ(os::OpenProcessWithAccess(kId, os::kProcessQueryLimitedInformation | os::kProcessSetInformation,
                                        &error),
              nullptr);
    EXPECT_EQ(error, 5u);
    sim::FindProcess(kId)->deniedAccess = 0;
    const os::ScopedProcess queryOnly(
        os::OpenProcessWithAccess(kId, os::kProcessQueryLimitedInformation, &error));
    EXPECT_FALSE(os::ChangePriorityClass(queryOnly.Get(), os::kBelowNormalPriorityClass));
    EXPECT_EQ(sim::FindProcess(kId)->priorityClass, os::kNormalPriorityClass);
}

TEST_F(SimProcessTest, APriorityChangedBehindTheProgramsBackReadsAsChanged) {
    sim::AddProcess(Chrome(1000));
    uint32_t error = 0;
    const os::ScopedProcess process(os::OpenProcessWithAccess(
        kId, os::kProcessQueryLimitedInformation | os::kProcessSetInformation, &error));
    ASSERT_TRUE(os::ChangePriorityClass(process.Get(), os::kBelowNormalPriorityClass));
    sim::ChangePriorityBehindTheProgramsBack(kId, os::kHighPriorityClass);
    EXPECT_EQ(os::ReadPriorityClass(process.Get()), os::kHighPriorityClass);
    sim::FindProcess(kId)->classAfterChange = os::kIdlePriorityClass;
    ASSERT_TRUE(os::ChangePriorityClass(process.Get(), os::kNormalPriorityClass));
    EXPECT_EQ(os::ReadPriorityClass(process.Get()), os::kIdlePriorityClass);
}

TEST_F(SimProcessTest, TheSnapshotListsWhatRanWhenItWasTaken) {
    sim::AddProcess(Chrome(1000));
    sim::AddProcess(sim::BrowserProcess(301, L"msedge.exe", 1100));
    const os::ScopedProcessSnapshot snapshot(os::CreateProcessSnapshot());
    sim::AddProcess(sim::BrowserProcess(302, L"brave.exe", 1200));
    sim::EndProcess(301);
    os::ProcessEntry entry{};
    ASSERT_TRUE(os::FirstSnapshotProcess(snapshot.Get(), &entry));
    EXPECT_EQ(entry.processId, kId);
    EXPECT_STREQ(entry.executableName, L"chrome.exe");
    ASSERT_TRUE(os::NextSnapshotProcess(snapshot.Get(), &entry));
    EXPECT_EQ(entry.processId, 301u);
    EXPECT_FALSE(os::NextSnapshotProcess(snapshot.Get(), &entry));
}

TEST_F(SimProcessTest, AHookRunsOnceJustBeforeItsCall) {
    sim::AddProcess(Chrome(1000));
    machine().BeforeCall(sim::Call::OpenProcess, [] { sim::EndProcess(kId); });
    uint32_t error = 0;
    EXPECT_EQ(os::OpenProcessWithAccess(kId, os::kProcessQueryLimitedInformation, &error), nullptr);
    sim::AddProcess(Chrome(3000));
    const os::ScopedProcess again(
        os::OpenProcessWithAccess(kId, os::kProcessQueryLimitedInformation, &error));
    EXPECT_TRUE(again);
}

TEST_F(SimProcessTest, UsersCompareByTheirSid) {
    sim::Process other = Chrome(1000);
    other.user = L"S-1-5-21-1-2-3-1002";
    sim::AddProcess(other);
    uint32_t error = 0;
    const os::ScopedProcess process(
        os::OpenProcessWithAccess(kId, os::kProcessQueryLimitedInformation, &error));
    os::ScopedAccessToken own;
    os::ScopedAccessToken target;
    ASSERT_TRUE(os::OpenOwnProcessTokenForQuery(own.Out()));
    ASSERT_TRUE(os::OpenProcessTokenForQuery(process.Get(), target.Out()));
    alignas(8) uint8_t ownUser[256];
    alignas(8) uint8_t targetUser[256];
    ASSERT_TRUE(os::ReadTokenUser(own.Get(), ownUser, sizeof ownUser));
    ASSERT_TRUE(os::ReadTokenUser(target.Get(), targetUser, sizeof targetUser));
    EXPECT_FALSE(os::TokenUsersEqual(ownUser, targetUser));
    EXPECT_TRUE(os::TokenUsersEqual(ownUser, ownUser));
}

TEST_F(SimProcessTest, AHandleLeftOpenIsNamedAtTheEnd) {
    sim::AddProcess(Chrome(1000));
    uint32_t error = 0;
    const os::ProcessHandle leaked =
        os::OpenProcessWithAccess(kId, os::kProcessQueryLimitedInformation, &error);
    const os::ProcessSnapshot snapshot = os::CreateProcessSnapshot();
    os::AccessToken token = nullptr;
    ASSERT_TRUE(os::OpenOwnProcessTokenForQuery(&token));
    EXPECT_EQ(sim::OpenHandles().size(), 3u);
    os::CloseProcess(leaked);
    os::CloseProcessSnapshot(snapshot);
    os::CloseAccessToken(token);
    EXPECT_TRUE(sim::OpenHandles().empty());
}

TEST_F(SimProcessTest, AWindowThatIsGoneHasNoOwner) {
    const os::WindowHandle window = sim::OpenOtherWindow(900, 33);
    uint32_t owner = 0;
    EXPECT_EQ(os::WindowOwner(window, &owner), 33u);
    EXPECT_EQ(owner, 900u);
    sim::CloseOtherWindow(window);
    EXPECT_EQ(os::WindowOwner(window, &owner), 0u);
    EXPECT_EQ(owner, 0u);
    EXPECT_EQ(os::ForegroundWindow(), os::DesktopWindow()); // nothing focused: the desktop
}

} // namespace
