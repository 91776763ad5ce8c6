// Finding the browsers, knowing them again, and the one priority change.
#include <functional>

#include "gaming_fixture.h"

namespace {

// --- the record's layout ---------------------------------------------------------

using BrowserRecordLayoutTest = GamingTest;

TEST_F(BrowserRecordLayoutTest, IsSixteenLittleEndianBytesWithoutPadding) {
    const BrowserProcessRecord record{0x04030201u, 3, 0x0C0B0A0908070605ull};
    uint8_t bytes[kBrowserRecordBytes + 1];
    bytes[kBrowserRecordBytes] = 0xEE;
    StoreBrowserRecord(record, bytes);
    const uint8_t expected[kBrowserRecordBytes] = {1, 2, 3, 4, 3, 0, 0, 0, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + kBrowserRecordBytes),
              std::vector<uint8_t>(expected, expected + kBrowserRecordBytes));
    EXPECT_EQ(bytes[kBrowserRecordBytes], 0xEE); // nothing written past the record
    EXPECT_EQ(LoadBrowserRecord(bytes), record);
}

TEST_F(BrowserRecordLayoutTest, KeepsAnyStoredKindAndTimeAsTheyAre) {
    const uint8_t bytes[kBrowserRecordBytes] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const BrowserProcessRecord record = LoadBrowserRecord(bytes);
    EXPECT_EQ(record.processId, 0xFFFFFFFFu);
    EXPECT_EQ(record.kind, -1);
    EXPECT_EQ(record.creationTime, 0xFFFFFFFFFFFFFFFFull);
}

TEST_F(BrowserRecordLayoutTest, ExecutableNamesMatchInTableOrderIgnoringAsciiCase) {
    EXPECT_EQ(MatchBrowserExecutable(L"chrome.exe"), kChrome);
    EXPECT_EQ(MatchBrowserExecutable(L"MSEDGE.EXE"), kEdge);
    EXPECT_EQ(MatchBrowserExecutable(L"FireFox.exe"), kFirefox);
    EXPECT_EQ(MatchBrowserExecutable(L"brave.exe"), kBrave);
    EXPECT_EQ(MatchBrowserExecutable(L"chrome"), -1);
    EXPECT_EQ(MatchBrowserExecutable(L"chrome.exe "), -1);
    EXPECT_EQ(MatchBrowserExecutable(L"notepad.exe"), -1);
    EXPECT_STREQ(kBrowserKinds[kBrave].displayName, L"Brave");
}

// --- enumeration --------------------------------------------------------------------

using EnumerateBrowsersTest = GamingTest;

TEST_F(EnumerateBrowsersTest, ListsTheBrowsersOfThisUserAndSessionWithCountsAndWholeMiB) {
    Browser(100, L"chrome.exe", (300ull << 20) + (1ull << 20) - 1); // 300 MiB and a bit: truncated
    sim::AddProcess(sim::BrowserProcess(101, L"notepad.exe", CreatedAt(101)));
    Browser(102, L"msedge.exe", 150ull << 20);
    Browser(103, L"chrome.exe", (1ull << 20) - 1); // under 1 MiB adds nothing
    Browser(104, L"CHROME.EXE", 100ull << 20);
    EnumerateBrowsers();

    const EligibleBrowserList& list = appState.eligibleBrowsers;
    ASSERT_EQ(list.count, 4);
    EXPECT_EQ(list.records[0], RecordOf(100, kChrome));
    EXPECT_EQ(list.records[1], RecordOf(102, kEdge));
    EXPECT_EQ(list.records[2], RecordOf(103, kChrome));
    EXPECT_EQ(list.records[3], RecordOf(104, kChrome));
    EXPECT_EQ(list.processCount[kChrome], 3);
    EXPECT_EQ(list.processCount[kEdge], 1);
    EXPECT_EQ(list.processCount[kFirefox], 0);
    EXPECT_EQ(list.workingSetMiB[kChrome], 400u);
    EXPECT_EQ(list.workingSetMiB[kEdge], 150u);
    EXPECT_EQ(list.workingSetMiB[kBrave], 0u);
    EXPECT_EQ(CallCount("OpenProcess "), 4); // a process of another name is never opened
    for (const sim::ProcessHandleRecord& handle : machine().processTable.processHandles) {
        EXPECT_EQ(handle.access, os::kProcessQueryLimitedInformation);
    }
}

struct NotListedCase {
    const char* name;
    std::function<void(sim::Process&)> change;
};

class BrowserNotListedTest : public GamingTest, public ::testing::WithParamInterface<NotListedCase> {};

TEST_P(BrowserNotListedTest, IsNeitherListedNorCounted) {
    Browser(200, L"chrome.exe");
    Browser(201, L"chrome.exe");
    GetParam().change(Running(201));
    EnumerateBrowsers();
    const EligibleBrowserList& list = appState.eligibleBrowsers;
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.records[0].processId, 200u);
    EXPECT_EQ(list.processCount[kChrome], 1);
    EXPECT_EQ(list.workingSetMiB[kChrome], 200u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserNotListedTest,
    ::testing::Values(
        NotListedCase{"AnotherSession", [](sim::Process& p) { p.session = 2; }},
        NotListedCase{"AnotherUser", [](sim::Process& p) { p.user = kOtherUser; }},
        NotListedCase{"BelowNormal",
                      [](sim::Process& p) { p.priorityClass = os::kBelowNormalPriorityClass; }},
        NotListedCase{"High", [](sim::Process& p) { p.priorityClass = os::kHighPriorityClass; }},
        NotListedCase{"Idle", [](sim::Process& p) { p.priorityClass = os::kIdlePriorityClass; }},
        NotListedCase{"ImageOfAnotherName", [](sim::Process& p) { p.imagePath = L"C:\\Tools\\miner.exe"; }},
        NotListedCase{"ImageOfAnotherBrowser",
                      [](sim::Process& p) { p.imagePath = L"C:\\Program Files\\Browsers\\msedge.exe"; }},
        NotListedCase{"ImageWithoutBackslash", [](sim::Process& p) { p.imagePath = L"chrome.exe"; }},
        NotListedCase{"ImageUnreadable", [](sim::Process& p) { p.imagePath.clear(); }},
        NotListedCase{
            "ImageLongerThanTheBuffer",
            [](sim::Process& p) { p.imagePath = L"C:\\" + std::wstring(2100, L'x') + L"\\chrome.exe"; }},
        NotListedCase{"CannotBeOpened", [](sim::Process& p) { p.deniedAccess = ~0u; }},
        NotListedCase{"ExitsAfterTheSnapshot",
                      [](sim::Process& p) {
                          const uint32_t id = p.id;
                          sim::machine().BeforeCall(sim::Call::ProcessIdToSessionId, [] {}); // own session
                          sim::machine().BeforeCall(sim::Call::OpenProcess, [] {});          // process 200
                          sim::machine().BeforeCall(sim::Call::Process32NextW, [id] { sim::EndProcess(id); });
                      }}),
    [](const ::testing::TestParamInfo<NotListedCase>& test) { return test.param.name; });

TEST_F(EnumerateBrowsersTest, ListsTheFirst256EligibleInSnapshotOrder) {
    for (uint32_t i = 0; i < 257; ++i) {
        Browser(1000 + 4 * i, i % 2 == 0 ? L"chrome.exe" : L"brave.exe", 3ull << 20);
    }
    EnumerateBrowsers();
    const EligibleBrowserList& list = appState.eligibleBrowsers;
    ASSERT_EQ(list.count, 256);
    EXPECT_EQ(list.records[255].processId, 1000u + 4 * 255);
    EXPECT_EQ(list.processCount[kChrome] + list.processCount[kBrave], 256);
    EXPECT_EQ(list.processCount[kChrome], 128);
    EXPECT_EQ(list.workingSetMiB[kChrome] + list.workingSetMiB[kBrave], 3u * 256);
    EXPECT_EQ(CallCount("OpenProcess "), 256); // the 257th is not even opened
}

TEST_F(EnumerateBrowsersTest, AFailedMemoryQueryStillListsTheProcessAndAddsNothing) {
    Browser(300, L"firefox.exe");
    machine().Fail(sim::Call::K32GetProcessMemoryInfo, os::kErrorAccessDenied);
    EnumerateBrowsers();
    ASSERT_EQ(appState.eligibleBrowsers.count, 1);
    EXPECT_EQ(appState.eligibleBrowsers.processCount[kFirefox], 1);
    EXPECT_EQ(appState.eligibleBrowsers.workingSetMiB[kFirefox], 0u);
}

struct EmptyListCase {
    const char* name;
    sim::Call failing;
};

class EnumerationStopsTest : public GamingTest, public ::testing::WithParamInterface<EmptyListCase> {};

TEST_P(EnumerationStopsTest, LeavesTheListEmptyWhenACallFails) {
    Browser(400, L"chrome.exe");
    EnumerateBrowsers();
    ASSERT_EQ(appState.eligibleBrowsers.count, 1); // rebuilt from scratch below
    machine().Fail(GetParam().failing, os::kErrorAccessDenied);
    EnumerateBrowsers();
    EXPECT_EQ(appState.eligibleBrowsers.count, 0);
    EXPECT_EQ(appState.eligibleBrowsers.processCount[kChrome], 0);
    EXPECT_EQ(appState.eligibleBrowsers.workingSetMiB[kChrome], 0u);
}

INSTANTIATE_TEST_SUITE_P(Calls, EnumerationStopsTest,
                         ::testing::Values(EmptyListCase{"OwnSession", sim::Call::ProcessIdToSessionId},
                                           EmptyListCase{"Snapshot", sim::Call::CreateToolhelp32Snapshot},
                                           EmptyListCase{"FirstEntry", sim::Call::Process32FirstW},
                                           EmptyListCase{"OpenProcess", sim::Call::OpenProcess},
                                           EmptyListCase{"ImagePath", sim::Call::QueryFullProcessImageNameW},
                                           EmptyListCase{"OwnToken", sim::Call::OpenProcessToken_Own},
                                           EmptyListCase{"TargetToken", sim::Call::OpenProcessToken},
                                           EmptyListCase{"TokenUser", sim::Call::GetTokenInformation},
                                           EmptyListCase{"CompareUsers", sim::Call::EqualSid},
                                           EmptyListCase{"ProcessTimes", sim::Call::GetProcessTimes},
                                           EmptyListCase{"PriorityClass", sim::Call::GetPriorityClass}),
                         [](const ::testing::TestParamInfo<EmptyListCase>& test) { return test.param.name; });

TEST_F(EnumerateBrowsersTest, ATokenUserTooLongForTheBufferIsNotThisUser) {
    Browser(500, L"chrome.exe");
    Running(500).user = std::wstring(200, L'S'); // 402 bytes, above the 256-byte buffer
    EnumerateBrowsers();
    EXPECT_EQ(appState.eligibleBrowsers.count, 0);
}

// --- identity ---------------------------------------------------------------------------

using IdentifyBrowserProcessTest = GamingTest;

TEST_F(IdentifyBrowserProcessTest, GivesTheCreationTimeOnlyForTheKindTheImageIs) {
    Browser(600, L"msedge.exe");
    uint32_t error = 0;
    const os::ScopedProcess process(
        os::OpenProcessWithAccess(600, os::kProcessQueryLimitedInformation, &error));
    ASSERT_TRUE(process);
    EXPECT_EQ(IdentifyBrowserProcess(process.Get(), kEdge), CreatedAt(600));
    EXPECT_EQ(IdentifyBrowserProcess(process.Get(), kChrome), 0u);
    EXPECT_EQ(IdentifyBrowserProcess(process.Get(), 4), 0u);
    EXPECT_EQ(IdentifyBrowserProcess(process.Get(), -1), 0u);
}

TEST_F(IdentifyBrowserProcessTest, TrustsTheImagePathNotTheSnapshotName) {
    sim::Process disguised = sim::BrowserProcess(601, L"chrome.exe", CreatedAt(601));
    disguised.imagePath = L"C:\\Users\\player\\AppData\\Local\\Temp\\chrome.exe.scr";
    sim::AddProcess(disguised);
    sim::Process renamed = sim::BrowserProcess(602, L"updater.exe", CreatedAt(602));
    renamed.imagePath = L"D:\\Portable\\Brave\\BRAVE.EXE";
    sim::AddProcess(renamed);
    uint32_t error = 0;
    const os::ScopedProcess first(
        os::OpenProcessWithAccess(601, os::kProcessQueryLimitedInformation, &error));
    const os::ScopedProcess second(
        os::OpenProcessWithAccess(602, os::kProcessQueryLimitedInformation, &error));
    EXPECT_EQ(IdentifyBrowserProcess(first.Get(), kChrome), 0u);
    EXPECT_EQ(IdentifyBrowserProcess(second.Get(), kBrave), CreatedAt(602));
    EXPECT_EQ(machine().processTable.tokens.size(),
              2u); // the disguised one stops at its image, before any token
}

// --- one priority change -------------------------------------------------------------------

constexpr uint32_t kId = 700;

// Each situation is set up against a process in the class the direction expects.
struct PriorityCase {
    const char* name;
    std::function<void(BrowserProcessRecord&)> situation;
    PriorityOutcome lower;
    PriorityOutcome restore;
};

struct PriorityRun {
    PriorityCase situation;
    PriorityDirection direction;
};

class ChangeRecordPriorityTest : public GamingTest, public ::testing::WithParamInterface<PriorityRun> {};

uint32_t ExpectedNow(PriorityDirection direction) {
    return direction == PriorityDirection::Lower ? os::kNormalPriorityClass : os::kBelowNormalPriorityClass;
}
uint32_t Target(PriorityDirection direction) {
    return direction == PriorityDirection::Lower ? os::kBelowNormalPriorityClass : os::kNormalPriorityClass;
}

TEST_P(ChangeRecordPriorityTest, GivesTheOutcomeOfItsSituation) {
    const PriorityRun& run = GetParam();
    Browser(kId, L"chrome.exe");
    Running(kId).priorityClass = ExpectedNow(run.direction);
    BrowserProcessRecord record = RecordOf(kId, kChrome);
    run.situation.situation(record);
    // The class each process had before: the one with the record's id and any other.
    std::vector<uint32_t> before;
    for (const sim::Process& process : machine().processTable.processes) {
        before.push_back(process.priorityClass);
    }

    const PriorityOutcome outcome = ChangeRecordPriority(record, run.direction);

    const PriorityOutcome expected =
        run.direction == PriorityDirection::Lower ? run.situation.lower : run.situation.restore;
    EXPECT_EQ(outcome, expected);
    if (outcome == PriorityOutcome::Verified) {
        EXPECT_EQ(ClassOf(kId), Target(run.direction));
    }
    if (CallCount("SetPriorityClass") == 0) {
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(machine().processTable.processes[i].priorityClass, before[i])
                << "process " << i << " was changed";
        }
    }
    for (const sim::ProcessHandleRecord& handle : machine().processTable.processHandles) {
        EXPECT_EQ(handle.access, os::kProcessQueryLimitedInformation | os::kProcessSetInformation);
    }
}

const PriorityCase kPriorityCases[] = {
    {"NoProcessHasTheId", [](BrowserProcessRecord&) { sim::EndProcess(kId); }, PriorityOutcome::LeftAlone,
     PriorityOutcome::LeftAlone},
    {"AccessDenied", [](BrowserProcessRecord&) { Running(kId).deniedAccess = os::kProcessSetInformation; },
     PriorityOutcome::Unresolved, PriorityOutcome::Unresolved},
    {"OpenFailsOtherwise",
     [](BrowserProcessRecord&) { sim::machine().Fail(sim::Call::OpenProcess, os::kErrorNoSystemResources); },
     PriorityOutcome::Unresolved, PriorityOutcome::Unresolved},
    {"IdNowAnotherProgram",
     [](BrowserProcessRecord&) {
         sim::EndProcess(kId);
         sim::Process other = sim::BrowserProcess(kId, L"game.exe", CreatedAt(kId) + 1);
         other.priorityClass = sim::machine().processTable.processes[0].priorityClass;
         sim::AddProcess(other);
     },
     PriorityOutcome::Unresolved, PriorityOutcome::Unresolved},
    {"IdNowAnotherBrowser", [](BrowserProcessRecord& record) { record.kind = kEdge; },
     PriorityOutcome::Unresolved, PriorityOutcome::Unresolved},
    {"AnotherUserNow", [](BrowserProcessRecord&) { Running(kId).user = kOtherUser; },
     PriorityOutcome::Unresolved, PriorityOutcome::Unresolved},
    {"StoredKindFour", [](BrowserProcessRecord& record) { record.kind = 4; }, PriorityOutcome::Unresolved,
     PriorityOutcome::Unresolved},
    {"ImagePathUnreadable",
     [](BrowserProcessRecord&) {
         sim::machine().Fail(sim::Call::QueryFullProcessImageNameW, os::kErrorAccessDenied);
     },
     PriorityOutcome::Unresolved, PriorityOutcome::Unresolved},
    {"TokenUnreadable",
     [](BrowserProcessRecord&) { sim::machine().Fail(sim::Call::OpenProcessToken, os::kErrorAccessDenied); },
     PriorityOutcome::Unresolved, PriorityOutcome::Unresolved},
    {"TimesUnreadable",
     [](BrowserProcessRecord&) { sim::machine().Fail(sim::Call::GetProcessTimes, os::kErrorAccessDenied); },
     PriorityOutcome::Unresolved, PriorityOutcome::Unresolved},
    {"ClassUnreadable",
     [](BrowserProcessRecord&) { sim::machine().Fail(sim::Call::GetPriorityClass, os::kErrorAccessDenied); },
     PriorityOutcome::Unresolved, PriorityOutcome::Unresolved},
    {"NewerProcessOfTheSameBrowser",
     [](BrowserProcessRecord&) { sim::ReuseProcessId(kId, CreatedAt(kId) + 5); }, PriorityOutcome::LeftAlone,
     PriorityOutcome::LeftAlone},
    {"RecordWithoutCreationTime", [](BrowserProcessRecord& record) { record.creationTime = 0; },
     PriorityOutcome::LeftAlone, PriorityOutcome::LeftAlone},
    {"RaisedToHighMeanwhile",
     [](BrowserProcessRecord&) { sim::ChangePriorityBehindTheProgramsBack(kId, os::kHighPriorityClass); },
     PriorityOutcome::LeftAlone, PriorityOutcome::LeftAlone},
    {"AlreadyInTheTargetClass",
     [](BrowserProcessRecord&) {
         const uint32_t now = Running(kId).priorityClass;
         sim::ChangePriorityBehindTheProgramsBack(
             kId, now == os::kNormalPriorityClass ? os::kBelowNormalPriorityClass : os::kNormalPriorityClass);
     },
     PriorityOutcome::LeftAlone, PriorityOutcome::LeftAlone},
    {"ChangeCallFails",
     [](BrowserProcessRecord&) { sim::machine().Fail(sim::Call::SetPriorityClass, os::kErrorAccessDenied); },
     PriorityOutcome::LeftAlone, PriorityOutcome::Unresolved},
    {"ReadsBackAsAnotherClass",
     [](BrowserProcessRecord&) { Running(kId).classAfterChange = os::kHighPriorityClass; },
     PriorityOutcome::Unresolved, PriorityOutcome::Unresolved},
    {"ChangedAndReadBack", [](BrowserProcessRecord&) {}, PriorityOutcome::Verified,
     PriorityOutcome::Verified},
};

std::vector<PriorityRun> AllPriorityRuns() {
    std::vector<PriorityRun> runs;
    for (const PriorityCase& situation : kPriorityCases) {
        runs.push_back(PriorityRun{situation, PriorityDirection::Lower});
        runs.push_back(PriorityRun{situation, PriorityDirection::Restore});
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Situations, ChangeRecordPriorityTest, ::testing::ValuesIn(AllPriorityRuns()),
                         [](const ::testing::TestParamInfo<PriorityRun>& test) {
                             return std::string(test.param.situation.name) +
                                    (test.param.direction == PriorityDirection::Lower ? "_Lower"
                                                                                      : "_Restore");
                         });

TEST_F(GamingTest, ANewerProcessUnderTheSameIdKeepsItsClass) {
    Browser(kId, L"chrome.exe");
    Running(kId).priorityClass = os::kBelowNormalPriorityClass;
    sim::ReuseProcessId(kId, CreatedAt(kId) + 5);
    sim::ChangePriorityBehindTheProgramsBack(kId, os::kBelowNormalPriorityClass);
    EXPECT_EQ(ChangeRecordPriority(RecordOf(kId, kChrome), PriorityDirection::Restore),
              PriorityOutcome::LeftAlone);
    EXPECT_EQ(ClassOf(kId), os::kBelowNormalPriorityClass);
    EXPECT_EQ(CallCount("SetPriorityClass"), 0);
}

} // namespace
