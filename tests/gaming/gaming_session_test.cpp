// The session's life on the simulated machine: start, run, end, recovery, the
// record in the registry and the timer's work.
#include <functional>

#include "gaming/gaming_session.h"
#include "gaming_fixture.h"
#include "os/dialogs.h"
#include "os/process.h"
#include "os/registry.h"
#include "ui/input.h"
#include "ui/timer.h"

namespace {

// The BrowserSession value, or null when it does not exist.
inline const sim::RegistryValue* StoredSession() {
    return sim::FindRegistryValue(kRecoverySubkey, kBrowserSessionValue);
}

// The 16-byte layout of each record, written out by hand.
inline std::vector<uint8_t> LayoutOf(const std::vector<BrowserProcessRecord>& records) {
    std::vector<uint8_t> bytes;
    for (const BrowserProcessRecord& record : records) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(record.processId >> (8 * i)));
        }
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(record.kind) >> (8 * i)));
        }
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(static_cast<uint8_t>(record.creationTime >> (8 * i)));
        }
    }
    return bytes;
}

inline void StoreSession(const std::vector<BrowserProcessRecord>& records) {
    sim::PutRegistryValue(kRecoverySubkey, kBrowserSessionValue, os::kRegBinary, LayoutOf(records));
}

inline std::vector<BrowserProcessRecord> Tracked() {
    return std::vector<BrowserProcessRecord>(appState.gaming.trackedRecords,
                                             appState.gaming.trackedRecords + appState.gaming.trackedCount);
}

inline std::wstring Status() {
    return appState.gaming.statusText;
}

constexpr uint64_t kMinute = 60000;
constexpr wchar_t kCannotVerify[] =
    L"Cannot verify the previous session. Priorities are unchanged. Retry after checking access.";
constexpr wchar_t kLeftUntouched[] =
    L"Previous priorities left untouched. Review the saved session before starting a new one.";

enum class State { Idle, Running, RecoveryPending };

State StateNow() {
    if (SessionRuns()) {
        return State::Running;
    }
    return GamingRecoveryPending() ? State::RecoveryPending : State::Idle;
}

const char* Name(State state) {
    return state == State::Idle ? "Idle" : state == State::Running ? "Running" : "Recovery pending";
}

std::ostream& operator<<(std::ostream& out, State state) {
    return out << Name(state);
}

std::vector<uint8_t> StoredBytes() {
    const sim::RegistryValue* value = StoredSession();
    return value == nullptr ? std::vector<uint8_t>() : value->data;
}

class SessionTest : public GamingTest {
  protected:
    // Two Chrome processes and one Edge, the list fresh, Chrome selected.
    void SetUp() override {
        GamingTest::SetUp();
        Browser(100, L"chrome.exe");
        Browser(104, L"chrome.exe");
        Browser(108, L"msedge.exe");
        appState.gaming.selectedKinds[kChrome] = 1;
    }
    void StartAnswering(int answer) {
        machine().dialogs.messageBoxAnswers.push_back(answer);
        StartGamingSession();
    }
    void StartRunning() {
        StartAnswering(os::kAnswerYes);
        ASSERT_EQ(StateNow(), State::Running);
    }
    int MessageBoxCount() const { return static_cast<int>(sim::machine().dialogs.messageBoxes.size()); }
};

// --- starting -------------------------------------------------------------------------

TEST_F(SessionTest, StartLowersTheSelectedBrowsersAfterTheRecordIsWrittenAndReadBack) {
    StartRunning();
    EXPECT_EQ(ClassOf(100), os::kBelowNormalPriorityClass);
    EXPECT_EQ(ClassOf(104), os::kBelowNormalPriorityClass);
    EXPECT_EQ(ClassOf(108), os::kNormalPriorityClass); // Edge not selected
    EXPECT_EQ(Tracked(), (std::vector<BrowserProcessRecord>{RecordOf(100, kChrome), RecordOf(104, kChrome)}));
    ASSERT_NE(StoredSession(), nullptr);
    EXPECT_EQ(StoredSession()->type, os::kRegBinary);
    EXPECT_EQ(StoredBytes(), LayoutOf(Tracked()));
    EXPECT_EQ(Status(),
              L"2 verified    /    0 skipped or unverified. Use Link window to end when a game closes.");

    // The record is written and read back before the first priority change.
    const auto& calls = machine().calls;
    const auto firstWrite = std::find(calls.begin(), calls.end(), "RegSetValueExW BrowserSession");
    const auto firstRead = std::find(firstWrite, calls.end(), "RegGetValueW BrowserSession");
    const auto firstChange = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("SetPriorityClass", 0) == 0;
    });
    ASSERT_NE(firstWrite, calls.end());
    EXPECT_LT(firstRead - calls.begin(), firstChange - calls.begin());
}

TEST_F(SessionTest, TheConfirmationNamesTheDurationAndEachSelectedBrowserWithProcesses) {
    appState.gaming.selectedKinds[kEdge] = 1;
    appState.gaming.selectedKinds[kBrave] = 1; // selected, but none runs
    appState.gaming.durationMinutes = 120;
    StartAnswering(os::kAnswerNo);
    ASSERT_EQ(MessageBoxCount(), 1);
    const sim::MessageBoxRecord& box = machine().dialogs.messageBoxes[0];
    EXPECT_EQ(box.caption, L"Review gaming session");
    EXPECT_EQ(box.flags, os::kMessageBoxYesNo | os::kMessageBoxSecondDefault);
    EXPECT_EQ(box.owner, sim::MainWindowHandle());
    EXPECT_EQ(
        box.text,
        L"Lower CPU priority from Normal to Below normal for 120 minutes?\n\n"
        L"Chrome   /   2 processes\nEdge   /   1 process\n"
        L"\nThis can reduce CPU competition. Browser playback or calls may stutter. No tabs close. New "
        L"processes stay unchanged.\n\nRestore on timeout, exit or linked window close. After a crash, reopen "
        L"Quillmarsh to review recovery.");
}

TEST_F(SessionTest, TheDeadlineCountsFromTheLoweringNotFromTheConfirmation) {
    appState.gaming.durationMinutes = 30;
    machine().dialogs.whileNextMessageBoxOpen = [] { sim::machine().desktop.tickCount += 7 * kMinute; };
    machine().BeforeCall(sim::Call::SetPriorityClass, [] { sim::machine().desktop.tickCount += 1500; });
    const uint64_t asked = machine().desktop.tickCount;
    StartRunning();
    EXPECT_EQ(appState.gaming.deadlineTick, asked + 7 * kMinute + 1500 + 30 * kMinute);
}

TEST_F(SessionTest, OneVerifiedAndOneUnresolvedRunsForTheFullDuration) {
    Running(104).deniedAccess = os::kProcessSetInformation; // listed and re-identified, never changed
    const uint64_t started = machine().desktop.tickCount;
    StartRunning();
    EXPECT_EQ(appState.gaming.deadlineTick, started + 60 * kMinute);
    EXPECT_EQ(Tracked(), (std::vector<BrowserProcessRecord>{RecordOf(100, kChrome), RecordOf(104, kChrome)}));
    EXPECT_EQ(StoredBytes(), LayoutOf(Tracked()));
    EXPECT_EQ(Status(),
              L"1 verified    /    1 skipped or unverified. Use Link window to end when a game closes.");

    machine().desktop.tickCount = started + 60 * kMinute - 1;
    GamingSessionTick();
    EXPECT_EQ(StateNow(), State::Running);
    machine().desktop.tickCount += 1;
    GamingSessionTick();
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(StateNow(), State::RecoveryPending); // 104 still cannot be settled
    EXPECT_EQ(Tracked(), std::vector<BrowserProcessRecord>{RecordOf(104, kChrome)});
    EXPECT_EQ(Status(), L"1 restored. 1 unresolved. Exited or externally changed processes left alone.");
}

TEST_F(SessionTest, APersistThatFailsChangesNoPriorityAndBlocksNewSessionsUntilRetryCleanup) {
    machine().Fail(sim::Call::RegCreateKeyExW,
                   os::kErrorAccessDenied); // a read-only key: the removal fails too
    StartAnswering(os::kAnswerYes);
    EXPECT_EQ(CallCount("SetPriorityClass"), 0);
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(Status(), L"Could not verify recovery information. No changes made.");
    EXPECT_TRUE(appState.gaming.persistFailed);
    EXPECT_EQ(StateNow(), State::RecoveryPending);

    const int boxes = MessageBoxCount();
    StartGamingSession(); // refused: nothing at all happens
    EXPECT_EQ(MessageBoxCount(), boxes);
    EXPECT_EQ(Status(), L"Could not verify recovery information. No changes made.");

    machine().StopFailing(sim::Call::RegCreateKeyExW);
    EndReviewOrRetry(); // "Retry cleanup"
    EXPECT_EQ(Status(), L"0 restored. 0 unresolved. Exited or externally changed processes left alone.");
    EXPECT_EQ(StateNow(), State::Idle);
    StartRunning();
}

TEST_F(SessionTest, ARecordThatReadsBackDifferentlyChangesNothingAndIsRemoved) {
    machine().BeforeCall(sim::Call::RegGetValueW, [] {
        std::vector<uint8_t> other = LayoutOf({RecordOf(100, kChrome)});
        sim::PutRegistryValue(kRecoverySubkey, kBrowserSessionValue, os::kRegBinary, other);
    });
    StartAnswering(os::kAnswerYes);
    EXPECT_EQ(CallCount("SetPriorityClass"), 0);
    EXPECT_EQ(StoredSession(), nullptr);
    EXPECT_FALSE(appState.gaming.persistFailed); // the removal was confirmed
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(Status(), L"Could not verify recovery information. No changes made.");
}

struct StartCase {
    const char* name;
    std::function<void()> arrange;
    int answer;
    State state;
    const wchar_t* status; // null: unchanged
};

class StartOutcomeTest : public SessionTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartOutcomeTest, EndsInItsState) {
    const StartCase& c = GetParam();
    c.arrange();
    const std::wstring before = Status();
    StartAnswering(c.answer);
    EXPECT_EQ(StateNow(), c.state);
    EXPECT_EQ(Status(), c.status == nullptr ? before : std::wstring(c.status));
    EXPECT_EQ(StoredBytes(), LayoutOf(Tracked()));
    machine().dialogs.messageBoxAnswers.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartOutcomeTest,
    ::testing::Values(
        StartCase{"NothingSelectedRuns",
                  [] {
                      appState.gaming.selectedKinds[kChrome] = 0;
                      appState.gaming.selectedKinds[kFirefox] = 1;
                  },
                  os::kAnswerYes, State::Idle,
                  L"No eligible processes found. Refresh and select a running browser."},
        StartCase{"AnsweredNo", [] {}, os::kAnswerNo, State::Idle, nullptr},
        StartCase{"BoxFailed", [] {}, 0, State::Idle, nullptr},
        StartCase{"EveryProcessRestartedWhileAsked",
                  [] {
                      sim::machine().dialogs.whileNextMessageBoxOpen = [] {
                          sim::ReuseProcessId(100, CreatedAt(100) + 1);
                          sim::EndProcess(104);
                          Browser(112, L"chrome.exe"); // new: never a candidate
                      };
                  },
                  os::kAnswerYes, State::Idle, L"All selected processes changed or exited. Nothing applied."},
        StartCase{"ChangedByTheUserWhileAsked",
                  [] {
                      sim::machine().dialogs.whileNextMessageBoxOpen = [] {
                          sim::ChangePriorityBehindTheProgramsBack(100, os::kHighPriorityClass);
                          sim::ChangePriorityBehindTheProgramsBack(104, os::kBelowNormalPriorityClass);
                      };
                  },
                  os::kAnswerYes, State::Idle, L"All selected processes changed or exited. Nothing applied."},
        StartCase{"EveryLoweringLeftAlone",
                  [] { sim::machine().Fail(sim::Call::SetPriorityClass, os::kErrorAccessDenied); },
                  os::kAnswerYes, State::Idle,
                  L"0 verified    /    2 skipped or unverified. Use Link window to end when a game closes."},
        StartCase{"NoneVerifiedOneKeptUnresolved",
                  [] {
                      Running(100).deniedAccess = os::kProcessSetInformation;
                      sim::EndProcess(104);
                  },
                  os::kAnswerYes, State::RecoveryPending,
                  L"0 verified    /    1 skipped or unverified. Use Link window to end when a game closes."},
        StartCase{"LoweredButReadBackOtherwiseIsUndoneAtOnce",
                  [] { Running(104).classAfterChange = os::kIdlePriorityClass; }, os::kAnswerYes,
                  State::Running,
                  L"1 verified    /    1 skipped or unverified. Use Link window to end when a game closes."},
        StartCase{"PersistAfterLoweringFails",
                  [] {
                      sim::machine().BeforeCall(sim::Call::SetPriorityClass, [] {
                          sim::machine().Fail(sim::Call::RegSetValueExW, os::kErrorAccessDenied);
                      });
                  },
                  os::kAnswerYes, State::Running,
                  L"Recovery log update failed. End the session and retry cleanup."}),
    [](const ::testing::TestParamInfo<StartCase>& test) { return test.param.name; });

TEST_F(SessionTest, AFailedPersistAfterLoweringKeepsTheSessionAndIsReportedAtItsEnd) {
    machine().BeforeCall(sim::Call::SetPriorityClass,
                         [] { sim::machine().Fail(sim::Call::RegSetValueExW, os::kErrorAccessDenied); });
    StartRunning();
    EXPECT_TRUE(appState.gaming.persistFailed);
    EXPECT_EQ(ClassOf(100), os::kBelowNormalPriorityClass);
    EXPECT_EQ(StoredBytes(), (LayoutOf({RecordOf(100, kChrome), RecordOf(104, kChrome)}))); // written before
    EndReviewOrRetry();
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(StoredSession(), nullptr); // a delete needs no write
    EXPECT_FALSE(appState.gaming.persistFailed);
    EXPECT_EQ(StateNow(), State::Idle);
}

// --- ending ---------------------------------------------------------------------------------

TEST_F(SessionTest, EndRestoresOnlyWhatItLoweredAndLeavesTheRestAlone) {
    Browser(120, L"chrome.exe");
    StartRunning();
    ASSERT_EQ(Tracked().size(), 3u);
    Browser(124, L"chrome.exe");                                           // started during the session
    sim::ChangePriorityBehindTheProgramsBack(104, os::kHighPriorityClass); // the user raised it
    sim::ReuseProcessId(120, CreatedAt(120) + 3);
    sim::ChangePriorityBehindTheProgramsBack(
        120, os::kBelowNormalPriorityClass); // a newer process, lowered by another

    EndReviewOrRetry();
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(ClassOf(104), os::kHighPriorityClass);
    EXPECT_EQ(ClassOf(120), os::kBelowNormalPriorityClass);
    EXPECT_EQ(ClassOf(124), os::kNormalPriorityClass);
    EXPECT_EQ(Status(), L"1 restored. 0 unresolved. Exited or externally changed processes left alone.");
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(StoredSession(), nullptr);
    EXPECT_EQ(appState.gaming.deadlineTick, 0u);
    // The list is fresh for the page: 104 is High and not listed.
    EXPECT_EQ(appState.eligibleBrowsers.count, 3);
}

TEST_F(SessionTest, AnEndWhosePersistFailsSaysSoAndLeavesRecoveryPending) {
    StartRunning();
    machine().Fail(sim::Call::RegDeleteValueW, os::kErrorAccessDenied);
    EndGamingSession();
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(Status(), L"2 restored. 0 unresolved. Recovery log update failed. Retry cleanup.");
    EXPECT_EQ(StateNow(), State::RecoveryPending);
    EXPECT_NE(StoredSession(), nullptr);
    machine().StopFailing(sim::Call::RegDeleteValueW);
    EndReviewOrRetry();
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(StoredSession(), nullptr);
}

TEST_F(SessionTest, AnUnresolvedRecordStaysTrackedUntilARetrySettlesIt) {
    StartRunning();
    Running(104).deniedAccess = os::kProcessSetInformation;
    EndGamingSession();
    EXPECT_EQ(StateNow(), State::RecoveryPending);
    EXPECT_EQ(StoredBytes(), LayoutOf({RecordOf(104, kChrome)}));
    EXPECT_EQ(Status(), L"1 restored. 1 unresolved. Exited or externally changed processes left alone.");
    EndReviewOrRetry(); // "Retry recovery", still denied
    EXPECT_EQ(StateNow(), State::RecoveryPending);
    Running(104).deniedAccess = 0;
    EndReviewOrRetry();
    EXPECT_EQ(ClassOf(104), os::kNormalPriorityClass);
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(StoredSession(), nullptr);
}

// --- the leftover record at start-up ------------------------------------------------------------

struct UnreadableCase {
    const char* name;
    std::function<void()> arrange;
};

class UnreadableLeftoverTest : public SessionTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableLeftoverTest, IsNeitherActedOnNorDeleted) {
    sim::ChangePriorityBehindTheProgramsBack(100, os::kBelowNormalPriorityClass);
    GetParam().arrange();
    const std::vector<uint8_t> before = StoredBytes();
    ReviewLeftoverSession();
    EXPECT_EQ(MessageBoxCount(), 0);
    EXPECT_EQ(Status(), kCannotVerify);
    EXPECT_TRUE(appState.gaming.leftoverPending);
    EXPECT_EQ(StateNow(), State::RecoveryPending);
    EXPECT_EQ(StoredBytes(), before);
    EXPECT_EQ(CallCount("OpenProcess "), 0);
    EXPECT_EQ(CallCount("RegDeleteValueW"), 0);
    EXPECT_EQ(ClassOf(100), os::kBelowNormalPriorityClass);
    EXPECT_FALSE(GamingSessionMayStart());

    EndReviewOrRetry(); // "Review previous session" reads again
    EXPECT_EQ(Status(), kCannotVerify);
    EXPECT_TRUE(appState.gaming.leftoverPending);
    machine().StopFailing(sim::Call::RegGetValueW);
}

std::vector<uint8_t> Bytes(size_t count) {
    return std::vector<uint8_t>(count, 0x11);
}

INSTANTIATE_TEST_SUITE_P(
    Values, UnreadableLeftoverTest,
    ::testing::Values(
        UnreadableCase{
            "TwentyFourBytes",
            [] { sim::PutRegistryValue(kRecoverySubkey, kBrowserSessionValue, os::kRegBinary, Bytes(24)); }},
        UnreadableCase{
            "ZeroBytes",
            [] { sim::PutRegistryValue(kRecoverySubkey, kBrowserSessionValue, os::kRegBinary, Bytes(0)); }},
        UnreadableCase{"MoreThan4096Bytes",
                       [] {
                           sim::PutRegistryValue(kRecoverySubkey, kBrowserSessionValue, os::kRegBinary,
                                                 Bytes(4096 + 16));
                       }},
        UnreadableCase{"AnotherType",
                       [] { sim::PutRegistryString(kRecoverySubkey, kBrowserSessionValue, L"x"); }},
        UnreadableCase{"NoAccess",
                       [] {
                           StoreSession({RecordOf(100, kChrome)});
                           sim::machine().Fail(sim::Call::RegGetValueW, os::kErrorAccessDenied);
                       }}),
    [](const ::testing::TestParamInfo<UnreadableCase>& test) { return test.param.name; });

TEST_F(SessionTest, NoLeftoverMeansNoQuestion) {
    appState.gaming.leftoverPending = true;
    ReviewLeftoverSession();
    EXPECT_EQ(MessageBoxCount(), 0);
    EXPECT_FALSE(appState.gaming.leftoverPending);
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(Status(), L"Only tick browsers you can leave in the background.");
}

// A crashed session: both Chrome processes are still Below normal.
class LeftoverPromptTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        sim::ChangePriorityBehindTheProgramsBack(100, os::kBelowNormalPriorityClass);
        sim::ChangePriorityBehindTheProgramsBack(104, os::kBelowNormalPriorityClass);
        StoreSession({RecordOf(100, kChrome), RecordOf(104, kChrome)});
    }
    void Review(int answer) {
        machine().dialogs.messageBoxAnswers.push_back(answer);
        ReviewLeftoverSession();
    }
};

TEST_F(LeftoverPromptTest, AsksWithThreeAnswersAndCancelAsTheDefault) {
    ReviewLeftoverSession(); // the default answer
    ASSERT_EQ(MessageBoxCount(), 1);
    const sim::MessageBoxRecord& box = machine().dialogs.messageBoxes[0];
    EXPECT_EQ(box.caption, L"Previous Gaming Mode session");
    EXPECT_EQ(box.flags, os::kMessageBoxYesNoCancel | os::kMessageBoxThirdDefault);
    EXPECT_EQ(box.owner, sim::MainWindowHandle());
    EXPECT_EQ(box.text,
              L"A previous browser record remains. Its priority may have been changed manually.\n\n"
              L"Yes restores matching Below normal browsers to Normal.\nNo clears the record without "
              L"changing priorities.\nCancel leaves both untouched for later review.");
    EXPECT_EQ(Status(), kLeftUntouched);
}

TEST_F(LeftoverPromptTest, YesRestoresTheMatchingBrowsersAndRemovesTheRecord) {
    Review(os::kAnswerYes);
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(ClassOf(104), os::kNormalPriorityClass);
    EXPECT_EQ(StoredSession(), nullptr);
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(Status(), L"2 restored. 0 unresolved. Exited or externally changed processes left alone.");
}

TEST_F(LeftoverPromptTest, NoRemovesTheRecordAndTouchesNoProcess) {
    Review(os::kAnswerNo);
    EXPECT_EQ(ClassOf(100), os::kBelowNormalPriorityClass);
    EXPECT_EQ(ClassOf(104), os::kBelowNormalPriorityClass);
    EXPECT_EQ(CallCount("OpenProcess "), 0);
    EXPECT_EQ(StoredSession(), nullptr);
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(Status(), L"0 restored. 0 unresolved. Exited or externally changed processes left alone.");
}

TEST_F(LeftoverPromptTest, CancelOrAClosedBoxKeepsEverything) {
    for (const int answer : {os::kAnswerCancel, 0}) {
        Review(answer);
        EXPECT_EQ(ClassOf(100), os::kBelowNormalPriorityClass);
        EXPECT_EQ(StoredBytes(), LayoutOf({RecordOf(100, kChrome), RecordOf(104, kChrome)}));
        EXPECT_TRUE(appState.gaming.leftoverPending);
        EXPECT_EQ(StateNow(), State::RecoveryPending);
        EXPECT_EQ(Status(), kLeftUntouched);
        EXPECT_EQ(CallCount("OpenProcess "), 0);
    }
    StartGamingSession(); // refused while the record waits
    EXPECT_EQ(MessageBoxCount(), 2);
}

TEST_F(LeftoverPromptTest, ReviewPreviousSessionAsksAgainAndThenRefreshesTheList) {
    Review(os::kAnswerCancel);
    machine().dialogs.messageBoxAnswers.push_back(os::kAnswerYes);
    EndReviewOrRetry();
    EXPECT_EQ(MessageBoxCount(), 2);
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(appState.eligibleBrowsers.count, 3); // both Chrome processes Normal again
}

TEST_F(LeftoverPromptTest, AnIdThatNowBelongsToAnotherProgramStaysUnresolvedUntilNo) {
    sim::EndProcess(104);
    sim::Process game = sim::BrowserProcess(104, L"game.exe", CreatedAt(104) + 9);
    game.priorityClass = os::kBelowNormalPriorityClass;
    sim::AddProcess(game);
    Review(os::kAnswerYes);
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(ClassOf(104), os::kBelowNormalPriorityClass);
    EXPECT_EQ(Tracked(), std::vector<BrowserProcessRecord>{RecordOf(104, kChrome)});
    EXPECT_EQ(StoredBytes(), LayoutOf(Tracked()));
    EXPECT_EQ(StateNow(), State::RecoveryPending);
    EXPECT_EQ(Status(), L"1 restored. 1 unresolved. Exited or externally changed processes left alone.");

    EndReviewOrRetry(); // "Retry recovery"
    EXPECT_EQ(Tracked().size(), 1u);
    EXPECT_EQ(ClassOf(104), os::kBelowNormalPriorityClass);

    // A later start: the record is still there, and No clears it.
    ResetAppState();
    appState.busyPhase = Idle;
    appState.mainWindow = sim::MainWindowHandle();
    Review(os::kAnswerNo);
    EXPECT_EQ(StoredSession(), nullptr);
    EXPECT_EQ(ClassOf(104), os::kBelowNormalPriorityClass);
    EXPECT_EQ(StateNow(), State::Idle);
}

TEST_F(LeftoverPromptTest, AStoredKindOfFourStaysUnresolvedWhileItsProcessExistsAndIsDroppedAfter) {
    BrowserProcessRecord unknown = RecordOf(100, kChrome);
    unknown.kind = 4;
    StoreSession({unknown});
    Review(os::kAnswerYes);
    EXPECT_EQ(Tracked(), std::vector<BrowserProcessRecord>{unknown});
    EXPECT_EQ(StoredBytes(), LayoutOf({unknown}));
    EXPECT_EQ(ClassOf(100), os::kBelowNormalPriorityClass);
    EXPECT_EQ(StateNow(), State::RecoveryPending);

    sim::EndProcess(100);
    EndReviewOrRetry();
    EXPECT_TRUE(Tracked().empty());
    EXPECT_EQ(StoredSession(), nullptr);
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(Status(), L"0 restored. 0 unresolved. Exited or externally changed processes left alone.");
}

TEST_F(LeftoverPromptTest, AFullRecordOf256IsReadInStoredOrder) {
    std::vector<BrowserProcessRecord> records;
    for (uint32_t i = 0; i < 256; ++i) {
        records.push_back(RecordOf(5000 + i, kBrave)); // none runs any more
    }
    StoreSession(records);
    Review(os::kAnswerYes);
    EXPECT_EQ(CallCount("OpenProcess "), 256);
    EXPECT_EQ(machine().calls[std::find(machine().calls.begin(), machine().calls.end(), "OpenProcess 5000") -
                              machine().calls.begin()],
              "OpenProcess 5000");
    EXPECT_EQ(StoredSession(), nullptr);
    EXPECT_EQ(StateNow(), State::Idle);
}

// --- the timer and the link -------------------------------------------------------------------

TEST_F(SessionTest, TheTickDoesNothingWhileNoSessionRuns) {
    const size_t calls = machine().calls.size();
    GamingSessionTick();
    LinkOrUnlinkWindow();
    EXPECT_EQ(machine().calls.size(), calls);
    EXPECT_EQ(appState.gaming.linkCountdown, 0);
}

TEST_F(SessionTest, LinksTheForegroundGameWindowAfterEightTicksAndEndsWhenItCloses) {
    StartRunning();
    const uint32_t game = sim::AddProcess(sim::BrowserProcess(900, L"game.exe", CreatedAt(900)));
    const os::WindowHandle gameWindow = sim::OpenOtherWindow(game);
    LinkOrUnlinkWindow();
    EXPECT_EQ(appState.gaming.linkCountdown, 8);
    for (int tick = 0; tick < 7; ++tick) {
        GamingSessionTick();
    }
    EXPECT_EQ(appState.gaming.linkCountdown, 1);
    machine().desktop.foregroundWindow = sim::TokenOf(gameWindow);
    GamingSessionTick();
    EXPECT_EQ(appState.gaming.linkCountdown, 0);
    EXPECT_EQ(appState.gaming.linkedWindow, gameWindow);
    EXPECT_EQ(appState.gaming.linkedProcessId, 900u);
    EXPECT_EQ(Status(), L"Linked to the selected window. Closing it ends this session.");

    GamingSessionTick();
    EXPECT_EQ(StateNow(), State::Running);
    sim::CloseOtherWindow(gameWindow);
    GamingSessionTick();
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(appState.gaming.linkedWindow, nullptr);
}

TEST_F(SessionTest, ALinkedWindowThatNowBelongsToAnotherProcessEndsTheSession) {
    StartRunning();
    const os::WindowHandle gameWindow = sim::OpenOtherWindow(900);
    machine().desktop.foregroundWindow = sim::TokenOf(gameWindow);
    LinkOrUnlinkWindow();
    appState.gaming.linkCountdown = 1;
    GamingSessionTick();
    ASSERT_EQ(appState.gaming.linkedWindow, gameWindow);
    machine().desktop.otherWindows[sim::TokenOf(gameWindow)].processId = 901; // the handle was reused
    GamingSessionTick();
    EXPECT_EQ(StateNow(), State::Idle);
}

// A session that ends on its own returns to a list of the browsers running now,
// not the one from its start.
enum class OwnEnd { Deadline, LinkedWindowClosed };

class SessionEndingOnItsOwnTest : public SessionTest, public ::testing::WithParamInterface<OwnEnd> {};

TEST_P(SessionEndingOnItsOwnTest, ReturnsToARefreshedBrowserList) {
    StartRunning();
    const os::WindowHandle gameWindow = sim::OpenOtherWindow(900);
    machine().desktop.foregroundWindow = sim::TokenOf(gameWindow);
    LinkOrUnlinkWindow();
    appState.gaming.linkCountdown = 1;
    GamingSessionTick();
    ASSERT_EQ(appState.gaming.linkedWindow, gameWindow);
    sim::EndProcess(104);
    Browser(112, L"chrome.exe");
    if (GetParam() == OwnEnd::Deadline) {
        machine().desktop.tickCount = appState.gaming.deadlineTick;
    } else {
        sim::CloseOtherWindow(gameWindow);
    }
    GamingSessionTick();
    ASSERT_EQ(StateNow(), State::Idle);
    std::vector<uint32_t> listed;
    for (int i = 0; i < appState.eligibleBrowsers.count; ++i) {
        if (appState.eligibleBrowsers.records[i].kind == kChrome) {
            listed.push_back(appState.eligibleBrowsers.records[i].processId);
        }
    }
    EXPECT_EQ(listed, (std::vector<uint32_t>{100, 112}));
    EXPECT_EQ(appState.eligibleBrowsers.processCount[kChrome], 2);
}

INSTANTIATE_TEST_SUITE_P(Ends, SessionEndingOnItsOwnTest,
                         ::testing::Values(OwnEnd::Deadline, OwnEnd::LinkedWindowClosed),
                         [](const ::testing::TestParamInfo<OwnEnd>& test) {
                             return test.param == OwnEnd::Deadline ? "Deadline" : "LinkedWindowClosed";
                         });

TEST_F(SessionTest, PressingLinkAgainWhileCountingStartsTheEightSecondsAgain) {
    StartRunning();
    LinkOrUnlinkWindow();
    GamingSessionTick();
    GamingSessionTick();
    EXPECT_EQ(appState.gaming.linkCountdown, 6);
    LinkOrUnlinkWindow();
    EXPECT_EQ(appState.gaming.linkCountdown, 8);
}

TEST_F(SessionTest, UnlinkingKeepsTheSessionAndItsDeadline) {
    StartRunning();
    const uint64_t deadline = appState.gaming.deadlineTick;
    machine().desktop.foregroundWindow = sim::TokenOf(sim::OpenOtherWindow(900));
    LinkOrUnlinkWindow();
    appState.gaming.linkCountdown = 1;
    GamingSessionTick();
    ASSERT_NE(appState.gaming.linkedWindow, nullptr);
    LinkOrUnlinkWindow();
    EXPECT_EQ(appState.gaming.linkedWindow, nullptr);
    EXPECT_EQ(Status(), L"Window unlinked. Timer still active.");
    EXPECT_EQ(appState.gaming.deadlineTick, deadline);
    GamingSessionTick();
    EXPECT_EQ(StateNow(), State::Running);
}

struct NoLinkCase {
    const char* name;
    std::function<void()> foreground;
};

class NoLinkTest : public SessionTest, public ::testing::WithParamInterface<NoLinkCase> {};

TEST_P(NoLinkTest, LinksNothing) {
    StartRunning();
    GetParam().foreground();
    LinkOrUnlinkWindow();
    appState.gaming.linkCountdown = 1;
    GamingSessionTick();
    EXPECT_EQ(appState.gaming.linkedWindow, nullptr);
    EXPECT_EQ(Status(), L"No window linked. Try again and switch to your game within eight seconds.");
    EXPECT_EQ(StateNow(), State::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Foreground, NoLinkTest,
    ::testing::Values(
        NoLinkCase{"None", [] { sim::machine().desktop.foregroundWindow = 0; }},
        NoLinkCase{"ThisProgramsWindow",
                   [] { sim::machine().desktop.foregroundWindow = sim::TokenOf(sim::MainWindowHandle()); }},
        NoLinkCase{"TheShell",
                   [] { sim::machine().desktop.foregroundWindow = sim::machine().desktop.shellWindow; }},
        NoLinkCase{"TheDesktop",
                   [] { sim::machine().desktop.foregroundWindow = sim::machine().desktop.desktopWindow; }},
        NoLinkCase{"AnotherWindowOfThisProgram",
                   [] {
                       sim::machine().desktop.foregroundWindow =
                           sim::TokenOf(sim::OpenOtherWindow(sim::machine().processTable.currentProcessId));
                   }},
        NoLinkCase{
            "AWindowWithoutThread",
            [] { sim::machine().desktop.foregroundWindow = sim::TokenOf(sim::OpenOtherWindow(900, 0)); }},
        NoLinkCase{"OwnerUnreadable",
                   [] {
                       sim::machine().desktop.foregroundWindow = sim::TokenOf(sim::OpenOtherWindow(900));
                       sim::machine().Fail(sim::Call::GetWindowThreadProcessId,
                                           os::kErrorInvalidWindowHandle);
                   }}),
    [](const ::testing::TestParamInfo<NoLinkCase>& test) { return test.param.name; });

TEST_F(SessionTest, TheDeadlineEndsTheSessionBeforeTheCountdownLinks) {
    StartRunning();
    machine().desktop.foregroundWindow = sim::TokenOf(sim::OpenOtherWindow(900));
    LinkOrUnlinkWindow();
    appState.gaming.linkCountdown = 1;
    machine().desktop.tickCount = appState.gaming.deadlineTick;
    GamingSessionTick();
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(appState.gaming.linkedWindow, nullptr);
    EXPECT_EQ(appState.gaming.linkCountdown, 0);
}

TEST_F(SessionTest, TheTimerEndsAnExpiredSessionExceptWhileARecoveryTaskRuns) {
    StartRunning();
    machine().desktop.tickCount = appState.gaming.deadlineTick;
    for (const BusyPhase phase : {CheckingRecords, Restoring}) {
        appState.busyPhase = phase;
        HandleTimerTick();
        EXPECT_EQ(StateNow(), State::Running) << phase;
    }
    appState.busyPhase = Idle;
    appState.pageId = PageGamingSession;
    const int invalidations = machine().window.repaintRequests;
    HandleTimerTick();
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(machine().window.repaintRequests, invalidations + 1); // the tick on which it ended
}

// --- the record ---------------------------------------------------------------------------------

struct PersistCase {
    const char* name;
    int tracked;
    std::function<void()> arrange;
    bool matches;
};

class PersistTest : public GamingTest, public ::testing::WithParamInterface<PersistCase> {};

TEST_P(PersistTest, SaysWhetherTheRegistryNowMatches) {
    const PersistCase& c = GetParam();
    StoreSession({RecordOf(1, kEdge)});
    for (int i = 0; i < c.tracked; ++i) {
        appState.gaming.trackedRecords[i] = RecordOf(static_cast<uint32_t>(10 + i), kFirefox);
    }
    appState.gaming.trackedCount = c.tracked;
    c.arrange();
    EXPECT_EQ(PersistBrowserSession(), c.matches);
    if (c.matches) {
        EXPECT_EQ(StoredBytes(), LayoutOf(Tracked()));
        EXPECT_EQ(StoredSession() == nullptr, c.tracked == 0);
    }
    EXPECT_EQ(machine().registry.openRegistryKeys, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PersistTest,
    ::testing::Values(
        PersistCase{"Written", 2, [] {}, true}, PersistCase{"All256Written", 256, [] {}, true},
        PersistCase{"Deleted", 0, [] {}, true},
        PersistCase{"NothingToDelete", 0,
                    [] { sim::machine().registry.keys[kRecoverySubkey].erase(kBrowserSessionValue); }, true},
        PersistCase{"KeyCannotBeOpened", 2,
                    [] { sim::machine().Fail(sim::Call::RegCreateKeyExW, os::kErrorAccessDenied); }, false},
        PersistCase{"WriteFails", 2,
                    [] { sim::machine().Fail(sim::Call::RegSetValueExW, os::kErrorAccessDenied); }, false},
        PersistCase{"DeleteFails", 0,
                    [] { sim::machine().Fail(sim::Call::RegDeleteValueW, os::kErrorAccessDenied); }, false},
        // A link leads to another program's key: the session record is never written or deleted there.
        PersistCase{"RecoveryKeyIsALink", 2,
                    [] { sim::PutRegistryLink(kRecoverySubkey, L"Software\\Another Program"); }, false},
        PersistCase{"ProgramKeyIsALinkWhenNothingIsTracked", 0,
                    [] {
                        sim::PutRegistryValue(L"Software\\Another Program\\Recovery", kBrowserSessionValue,
                                              os::kRegBinary, {1, 2, 3});
                        sim::PutRegistryLink(L"Software\\Quillmarsh", L"Software\\Another Program");
                    },
                    false},
        PersistCase{"WhetherTheKeyIsALinkCannotBeTold", 2,
                    [] { sim::machine().Fail(sim::Call::RegOpenKeyExW_OpenLink, os::kErrorAccessDenied); },
                    false},
        PersistCase{"ReadBackFails", 2,
                    [] { sim::machine().Fail(sim::Call::RegGetValueW, os::kErrorAccessDenied); }, false},
        PersistCase{"AbsenceCannotBeConfirmed", 0,
                    [] { sim::machine().Fail(sim::Call::RegGetValueW, os::kErrorAccessDenied); }, false},
        PersistCase{"ReadBackShorter", 2,
                    [] {
                        sim::machine().BeforeCall(sim::Call::RegGetValueW,
                                                  [] { StoreSession({RecordOf(10, kFirefox)}); });
                    },
                    false},
        PersistCase{"ReadBackOtherBytes", 1,
                    [] {
                        sim::machine().BeforeCall(sim::Call::RegGetValueW,
                                                  [] { StoreSession({RecordOf(11, kFirefox)}); });
                    },
                    false},
        PersistCase{"StillThereAfterTheDelete", 0,
                    [] {
                        sim::machine().BeforeCall(sim::Call::RegGetValueW,
                                                  [] { StoreSession({RecordOf(1, kEdge)}); });
                    },
                    false}),
    [](const ::testing::TestParamInfo<PersistCase>& test) { return test.param.name; });

// --- remaining minutes --------------------------------------------------------------------------

struct MinutesCase {
    const char* name;
    uint64_t before; // ms before the deadline; 0 at it
    bool past;
    uint64_t minutes;
};

class RemainingMinutesTest : public ::testing::TestWithParam<MinutesCase> {};

TEST_P(RemainingMinutesTest, RoundsUpToWholeMinutes) {
    const MinutesCase& c = GetParam();
    const uint64_t deadline = 90000000;
    const uint64_t now = c.past ? deadline + c.before : deadline - c.before;
    EXPECT_EQ(RemainingMinutes(deadline, now), c.minutes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemainingMinutesTest,
    ::testing::Values(MinutesCase{"SixtyOneMinutesAndOneMs", 61 * kMinute + 1, false, 62},
                      MinutesCase{"ExactlySixtyMinutes", 60 * kMinute, false, 60},
                      MinutesCase{"OneMs", 1, false, 1}, MinutesCase{"AtTheDeadline", 0, false, 0},
                      MinutesCase{"PastTheDeadline", 5 * kMinute, true, 0}),
    [](const ::testing::TestParamInfo<MinutesCase>& test) { return test.param.name; });

} // namespace
