#include "changes/revert.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "change_engine_fixture.h"
#include "gaming/browsers.h"
#include "gaming/gaming_session.h"
#include "os/dialogs.h"
#include "os/process.h"
#include "ui/input.h"
#include "ui/timer.h"

namespace {

constexpr int kControlsItem = 1;
constexpr int kWindowsItem = 2;
constexpr int kNewsItem = 3;
constexpr wchar_t kNews[] = L"Microsoft.BingNews";
constexpr wchar_t kNewsFullName[] = L"Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";
constexpr os::Guid kCustomScheme{
    0x5d2c1a8e, 0x0b4f, 0x4c6e, {0x9a, 0x31, 0x7e, 0x2f, 0x8d, 0x4b, 0x6c, 0x10}};

void PutRecord(int item, const std::wstring& text) {
    sim::PutRegistryString(kRecoverySubkey, RecoveryValueName(item), text);
}

// The High performance plan was left for Balanced, as Apply records it.
void HighPerformanceLeft() {
    PutRecord(kPlanItem, kHighPerformanceScheme);
    sim::machine().power.activeScheme = os::kBalancedSchemeGuid;
}

void UseCustomScheme() {
    sim::machine().power.powerSchemes.push_back(sim::PowerScheme{kCustomScheme, 26, 100});
    sim::machine().power.activeScheme = kCustomScheme;
}

// The app was removed for this account; with localCopy its package stays on the PC.
void NewsRemoved(bool localCopy) {
    std::vector<sim::StorePackage>& packages = sim::machine().inventory.packages;
    for (auto package = packages.begin(); package != packages.end(); ++package) {
        if (package->name == kNews) {
            package->localCopy = localCopy;
            sim::machine().inventory.removedPackages.push_back(*package);
            packages.erase(package);
            break;
        }
    }
    PutRecord(kNewsItem, kNewsFullName);
}

bool NewsInstalled() {
    for (const sim::StorePackage& package : sim::machine().inventory.packages) {
        if (package.name == kNews) {
            return true;
        }
    }
    return false;
}

// --- the transitions of one entry, items 0 to 9 ------------------------------------

using Step = void (*)();

void Nothing() {}

bool ActiveIs(const os::Guid& scheme) {
    return os::SameGuid(sim::machine().power.activeScheme, scheme);
}

struct TransitionRow {
    const char* name;
    int item;
    Step beforeScan;    // the records and the PC the recovery scan reads
    Step beforeConfirm; // what changes between the review and "Confirm revert all"
    RecoveryState reviewed;
    RecoveryState reported;
    std::optional<std::wstring> recordAfter; // nullopt: no record
    bool (*machineAfter)();                  // what the PC shows after the task
};

bool OnBalanced() {
    return ActiveIs(os::kBalancedSchemeGuid);
}
bool OnHighPerformance() {
    return ActiveIs(os::kHighPerformanceSchemeGuid);
}
bool OnCustom() {
    return ActiveIs(kCustomScheme);
}
bool ControlsOff() {
    return sim::machine().animations.clientAreaAnimation == 0;
}
bool ControlsOn() {
    return sim::machine().animations.clientAreaAnimation == 1;
}
bool NewsBack() {
    return NewsInstalled();
}
bool NewsStillGone() {
    return !NewsInstalled();
}

void PrintTo(const TransitionRow& row, std::ostream* out) {
    *out << row.name;
}

class RevertTest : public ChangeEngineTest {
  protected:
    // "Revert all" from the pages, the recovery scan to its end.
    void PressRevertAll() {
        appState.viewMode = Pages;
        Dispatch(cmd::RevertAll);
        RunTask();
    }
    // "Confirm revert all" on the last recovery page, the task to its end.
    void PressConfirmRevertAll() {
        appState.pageCount = 1;
        appState.pageIndex = 0;
        Dispatch(cmd::ConfirmRevertAll);
        RunTask();
    }
    RecoveryState StateOf(int entry) { return appState.recoveryEntries[entry].state; }
    std::wstring GamingText() { return appState.gamingEntryText; }
};

class RevertTransitionTest : public RevertTest, public ::testing::WithParamInterface<TransitionRow> {};

TEST_P(RevertTransitionTest, TakesTheRowsPathAndLeavesItsRecord) {
    const TransitionRow& row = GetParam();
    row.beforeScan();
    PressRevertAll();
    ASSERT_EQ(appState.viewMode, RecoveryReview);
    EXPECT_EQ(StateOf(row.item), row.reviewed);
    const bool actionable = appState.actionableCount > 0;
    row.beforeConfirm();
    PressConfirmRevertAll();
    machine().StopFailing(sim::Call::PowerSetActiveScheme); // a failure that stays until the test ends
    // Without anything to revert the confirm does nothing.
    EXPECT_EQ(appState.viewMode, actionable ? RecoveryReport : RecoveryReview);
    EXPECT_EQ(StateOf(row.item), row.reported);
    if (row.recordAfter) {
        EXPECT_TRUE(HasRecord(row.item));
        EXPECT_EQ(Record(row.item), *row.recordAfter);
    } else {
        EXPECT_FALSE(HasRecord(row.item));
    }
    EXPECT_TRUE(row.machineAfter());
}

// The first SchemeExists of the task is pass 1's, once its record check is done.
void RewritePlanRecordAfterTheRecheck() {
    sim::machine().BeforeCall(sim::Call::PowerReadFriendlyName,
                              [] { PutRecord(kPlanItem, kPowerSaverScheme); });
}
void SwitchToHighPerformanceAfterTheRecheck() {
    sim::machine().BeforeCall(sim::Call::PowerReadFriendlyName,
                              [] { sim::machine().power.activeScheme = os::kHighPerformanceSchemeGuid; });
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RevertTransitionTest,
    ::testing::Values(
        // scan
        TransitionRow{"ScanRecordAbsent", kPlanItem,
                      [] { sim::machine().power.activeScheme = os::kBalancedSchemeGuid; }, Nothing, NoRecord,
                      NoRecord, std::nullopt, OnBalanced},
        TransitionRow{"ScanRecordUnusable", kPlanItem, [] { PutRecord(kPlanItem, kBalancedScheme); }, Nothing,
                      Untouched, Untouched, kBalancedScheme, OnBalanced},
        TransitionRow{"ScanRecordValidCustomPlanActive", kPlanItem,
                      [] {
                          PutRecord(kPlanItem, kHighPerformanceScheme);
                          UseCustomScheme();
                      },
                      Nothing, Untouched, Untouched, kHighPerformanceScheme, OnCustom},
        // pass 1
        TransitionRow{"Pass1RestorableRecordChanged", kPlanItem, HighPerformanceLeft,
                      [] { PutRecord(kPlanItem, kPowerSaverScheme); }, Restorable, Untouched,
                      kPowerSaverScheme, OnBalanced},
        TransitionRow{"Pass1RestorableNowOriginal", kPlanItem, HighPerformanceLeft,
                      [] { sim::machine().power.activeScheme = os::kHighPerformanceSchemeGuid; }, Restorable,
                      AlreadyOriginal, std::nullopt, OnHighPerformance},
        TransitionRow{"Pass1RestorableNowCustom", kPlanItem, HighPerformanceLeft, UseCustomScheme, Restorable,
                      Untouched, kHighPerformanceScheme, OnCustom},
        TransitionRow{"Pass1AlreadyOriginalStillOriginal", kPlanItem,
                      [] {
                          PutRecord(kPlanItem, kHighPerformanceScheme);
                          sim::machine().power.activeScheme = os::kHighPerformanceSchemeGuid;
                      },
                      Nothing, AlreadyOriginal, AlreadyOriginal, std::nullopt, OnHighPerformance},
        TransitionRow{"Pass1AlreadyOriginalChangedAgain", kPlanItem,
                      [] {
                          PutRecord(kPlanItem, kHighPerformanceScheme);
                          sim::machine().power.activeScheme = os::kHighPerformanceSchemeGuid;
                      },
                      [] { sim::machine().power.activeScheme = os::kBalancedSchemeGuid; }, AlreadyOriginal,
                      Untouched, kHighPerformanceScheme, OnBalanced},
        TransitionRow{"Pass1AlreadyOriginalRecordRewritten", kPlanItem,
                      [] {
                          PutRecord(kPlanItem, kHighPerformanceScheme);
                          sim::machine().power.activeScheme = os::kHighPerformanceSchemeGuid;
                      },
                      [] { PutRecord(kPlanItem, kPowerSaverScheme); }, AlreadyOriginal, Untouched,
                      kPowerSaverScheme, OnHighPerformance},
        // pass 3
        TransitionRow{"Pass3RecordChanged", kPlanItem, HighPerformanceLeft, RewritePlanRecordAfterTheRecheck,
                      Restorable, Untouched, kPowerSaverScheme, OnBalanced},
        TransitionRow{"Pass3NoLongerRestorable", kPlanItem, HighPerformanceLeft,
                      SwitchToHighPerformanceAfterTheRecheck, Restorable, AlreadyOriginal, std::nullopt,
                      OnHighPerformance},
        TransitionRow{"Pass3PlanRestored", kPlanItem, HighPerformanceLeft, Nothing, Restorable, Restored,
                      std::nullopt, OnHighPerformance},
        TransitionRow{"Pass3PowerSaverRestored", kPlanItem,
                      [] {
                          PutRecord(kPlanItem, kPowerSaverScheme);
                          sim::machine().power.activeScheme = os::kBalancedSchemeGuid;
                      },
                      Nothing, Restorable, Restored, std::nullopt,
                      [] { return ActiveIs(os::kPowerSaverSchemeGuid); }},
        TransitionRow{"Pass3AnimationRestored", kControlsItem,
                      [] {
                          PutRecord(kControlsItem, L"on");
                          sim::machine().animations.clientAreaAnimation = 0;
                      },
                      Nothing, Restorable, Restored, std::nullopt, ControlsOn},
        TransitionRow{"Pass3AppRegisteredAgain", kNewsItem, [] { NewsRemoved(true); }, Nothing, Restorable,
                      Restored, std::nullopt, NewsBack},
        TransitionRow{"Pass3PlanCallFails", kPlanItem, HighPerformanceLeft,
                      [] { sim::machine().Fail(sim::Call::PowerSetActiveScheme, os::kErrorAccessDenied); },
                      Restorable, RetryLater, kHighPerformanceScheme, OnBalanced},
        TransitionRow{"Pass3AnimationCallFails", kControlsItem,
                      [] {
                          PutRecord(kControlsItem, L"on");
                          sim::machine().animations.clientAreaAnimation = 0;
                          sim::machine().Fail(sim::Call::SystemParametersInfoW_SetClientAreaAnimation,
                                              os::kErrorAccessDenied);
                      },
                      Nothing, Restorable, RetryLater, L"on", ControlsOff},
        TransitionRow{"Pass3AppWithoutLocalCopy", kNewsItem, [] { NewsRemoved(false); }, Nothing, Restorable,
                      StoreReinstall, kNewsFullName, NewsStillGone},
        // pass 4
        TransitionRow{"Pass4RecordChangedAfterTheRestore", kPlanItem, HighPerformanceLeft,
                      [] {
                          sim::machine().BeforeCall(sim::Call::PowerSetActiveScheme,
                                                    [] { PutRecord(kPlanItem, kPowerSaverScheme); });
                      },
                      Restorable, RecordNotCleared, kPowerSaverScheme, OnHighPerformance},
        TransitionRow{"Pass4RecordNotDeletable", kPlanItem, HighPerformanceLeft,
                      [] { sim::machine().Fail(sim::Call::RegDeleteValueW, os::kErrorAccessDenied); },
                      Restorable, RecordNotCleared, kHighPerformanceScheme, OnHighPerformance},
        TransitionRow{"Pass4FailedCallButOriginalSeen", kPlanItem, HighPerformanceLeft,
                      [] {
                          sim::machine().BeforeCall(sim::Call::PowerSetActiveScheme, [] {
                              sim::machine().power.activeScheme = os::kHighPerformanceSchemeGuid;
                          });
                          sim::machine().Fail(sim::Call::PowerSetActiveScheme, os::kErrorAccessDenied);
                      },
                      Restorable, Restored, std::nullopt, OnHighPerformance},
        TransitionRow{"Pass4AlreadyOriginalNotSeen", kWindowsItem, [] { PutRecord(kWindowsItem, L"on"); },
                      [] {
                          // pass 1 reads it on; it is off again when pass 4 reads it
                          sim::machine().BeforeCall(
                              sim::Call::SystemParametersInfoW_GetAnimation,
                              [] { sim::machine().animations.minimizeAnimation = 0; }, 2);
                      },
                      AlreadyOriginal, Untouched, L"on",
                      [] { return sim::machine().animations.minimizeAnimation == 0; }},
        TransitionRow{"Pass4PlanSwitchIgnored", kPlanItem, HighPerformanceLeft,
                      [] { sim::machine().power.schemeSwitchIgnored = true; }, Restorable, RetryLater,
                      kHighPerformanceScheme, OnBalanced},
        TransitionRow{"Pass4AnimationChangeIgnored", kControlsItem,
                      [] {
                          PutRecord(kControlsItem, L"on");
                          sim::machine().animations.clientAreaAnimation = 0;
                          sim::machine().animations.animationChangeIgnored = true;
                      },
                      Nothing, Restorable, RetryLater, L"on", ControlsOff},
        TransitionRow{"Pass4AppGoneAgain", kNewsItem, [] { NewsRemoved(true); },
                      [] {
                          // the checks of passes 1 and 3 and the registration, then gone before pass 4's
                          // check
                          sim::machine().BeforeCall(
                              sim::Call::CreateProcessW_PowerShell, [] { NewsRemoved(true); }, 4);
                      },
                      Restorable, StoreReinstall, kNewsFullName, NewsStillGone}),
    [](const ::testing::TestParamInfo<TransitionRow>& test) { return std::string(test.param.name); });

// --- the recovery scan ---------------------------------------------------------------

TEST_F(RevertTest, NothingRecordedGivesNoEntriesAndConfirmDoesNothing) {
    PressRevertAll();
    EXPECT_EQ(appState.viewMode, RecoveryReview);
    EXPECT_EQ(appState.entryCount, 0);
    EXPECT_EQ(appState.actionableCount, 0);
    for (int entry = 0; entry <= kGamingEntry; ++entry) {
        EXPECT_EQ(StateOf(entry), NoRecord) << entry;
    }
    const size_t calls = machine().calls.size();
    PressConfirmRevertAll();
    EXPECT_EQ(appState.viewMode, RecoveryReview);
    EXPECT_EQ(machine().calls.size(), calls) << "no task ran";
}

TEST_F(RevertTest, OnlyUnusableRecordsAreSkippedAndNotActionable) {
    PutRecord(kPlanItem, kBalancedScheme);
    PutRecord(kControlsItem, L"off");
    PutRecord(kNewsItem, L"Contoso.News_1.0.0.0_x64__8wekyb3d8bbwe");
    PressRevertAll();
    EXPECT_EQ(appState.entryCount, 3);
    EXPECT_EQ(appState.actionableCount, 0);
    for (int item : {kPlanItem, kControlsItem, kNewsItem}) {
        EXPECT_EQ(StateOf(item), Untouched) << item;
        EXPECT_STREQ(RecoveryStateLabel(StateOf(item)), L"Skipped");
    }
    PressConfirmRevertAll();
    EXPECT_EQ(appState.viewMode, RecoveryReview);
    EXPECT_EQ(Record(kPlanItem), kBalancedScheme);
    EXPECT_EQ(Record(kControlsItem), L"off");
}

TEST_F(RevertTest, CountsEveryEntryAndActionableOnesApart) {
    HighPerformanceLeft();           // Restorable
    PutRecord(kControlsItem, L"on"); // on: AlreadyOriginal
    PutRecord(kWindowsItem, L"off"); // unusable: Untouched
    NewsRemoved(true);               // Restorable
    PressRevertAll();
    EXPECT_EQ(appState.entryCount, 4);
    EXPECT_EQ(appState.actionableCount, 3);
    EXPECT_EQ(std::wstring(appState.recoveryEntries[kPlanItem].savedValue), kHighPerformanceScheme);
    EXPECT_EQ(std::wstring(appState.recoveryEntries[kNewsItem].savedValue), kNewsFullName);
    EXPECT_EQ(appState.recoveryEntries[kWindowsItem].savedValue[0], L'\0');
}

TEST_F(RevertTest, ARecordThatCannotBeReadIsSkipped) {
    HighPerformanceLeft();
    machine().Fail(sim::Call::RegGetValueW, os::kErrorAccessDenied);
    PressRevertAll();
    machine().StopFailing(sim::Call::RegGetValueW);
    EXPECT_EQ(StateOf(kPlanItem), Untouched);
    EXPECT_EQ(appState.actionableCount, 0);
}

TEST_F(RevertTest, AnUnknownActivePlanOrAnimationIsUntouched) {
    HighPerformanceLeft();
    PutRecord(kControlsItem, L"on");
    machine().Fail(sim::Call::PowerGetActiveScheme, os::kErrorAccessDenied);
    machine().Fail(sim::Call::SystemParametersInfoW_GetClientAreaAnimation, os::kErrorAccessDenied);
    PressRevertAll();
    machine().StopFailing(sim::Call::PowerGetActiveScheme);
    machine().StopFailing(sim::Call::SystemParametersInfoW_GetClientAreaAnimation);
    EXPECT_EQ(StateOf(kPlanItem), Untouched);
    EXPECT_EQ(StateOf(kControlsItem), Untouched);
}

TEST_F(RevertTest, APlanWhoseSchemeIsNoLongerInstalledIsUntouched) {
    HighPerformanceLeft();
    machine().power.powerSchemes.erase(machine().power.powerSchemes.begin() + 1); // High performance
    PressRevertAll();
    EXPECT_EQ(StateOf(kPlanItem), Untouched);
}

TEST_F(RevertTest, AnAppCheckThatFailsIsUntouched) {
    NewsRemoved(true);
    machine().Fail(sim::Call::CreateProcessW_PowerShell, os::kErrorFileNotFound);
    PressRevertAll();
    machine().StopFailing(sim::Call::CreateProcessW_PowerShell);
    EXPECT_EQ(StateOf(kNewsItem), Untouched);
}

TEST_F(RevertTest, ARescanBeforeTheReviewForgetsTheEntriesOfTheLastOne) {
    HighPerformanceLeft();
    PressRevertAll();
    ASSERT_EQ(StateOf(kPlanItem), Restorable);
    sim::machine().registry.keys.clear();
    PressRevertAll();
    EXPECT_EQ(StateOf(kPlanItem), NoRecord);
    EXPECT_EQ(appState.recoveryEntries[kPlanItem].savedValue[0], L'\0');
    EXPECT_EQ(appState.entryCount, 0);
}

// --- the whole pass over several items ------------------------------------------------

TEST_F(RevertTest, RestoresEveryRecordedItemAndLeavesNoRecord) {
    HighPerformanceLeft();
    PutRecord(kControlsItem, L"on");
    PutRecord(kWindowsItem, L"on");
    machine().animations.clientAreaAnimation = 0;
    machine().animations.minimizeAnimation = 0;
    NewsRemoved(true);
    PressRevertAll();
    ASSERT_EQ(appState.actionableCount, 4);
    PressConfirmRevertAll();
    EXPECT_EQ(appState.viewMode, RecoveryReport);
    for (int item : {kPlanItem, kControlsItem, kWindowsItem, kNewsItem}) {
        EXPECT_EQ(StateOf(item), Restored) << item;
        EXPECT_FALSE(HasRecord(item)) << item;
    }
    EXPECT_TRUE(OnHighPerformance());
    EXPECT_EQ(machine().animations.clientAreaAnimation, 1);
    EXPECT_EQ(machine().animations.minimizeAnimation, 1);
    EXPECT_TRUE(NewsInstalled());
}

TEST_F(RevertTest, AnUntouchedEntryKeepsItsRecordAndIsNeverActedOn) {
    PutRecord(kControlsItem, L"off"); // unusable
    machine().animations.clientAreaAnimation = 0;
    HighPerformanceLeft();
    PressRevertAll();
    PressConfirmRevertAll();
    EXPECT_EQ(StateOf(kControlsItem), Untouched);
    EXPECT_EQ(Record(kControlsItem), L"off");
    EXPECT_EQ(machine().animations.clientAreaAnimation, 0);
}

TEST_F(RevertTest, NeitherTaskTouchesTheChangeListOrTheSelection) {
    HighPerformanceLeft();
    appState.itemSelected[kControlsItem] = 1;
    appState.itemStatus[kControlsItem] = Confirmed;
    PressRevertAll();
    PressConfirmRevertAll();
    EXPECT_EQ(appState.itemSelected[kControlsItem], 1);
    EXPECT_EQ(appState.itemStatus[kControlsItem], Confirmed);
}

TEST_F(RevertTest, RevertAllNeedsNoEligiblePc) {
    HighPerformanceLeft();
    appState.scan.eligible = 0;
    PressRevertAll();
    PressConfirmRevertAll();
    EXPECT_EQ(StateOf(kPlanItem), Restored);
    EXPECT_TRUE(OnHighPerformance());
}

TEST_F(RevertTest, DoneAndRescanInTheReportStartsAScan) {
    HighPerformanceLeft();
    PressRevertAll();
    PressConfirmRevertAll();
    ASSERT_EQ(appState.viewMode, RecoveryReport);
    Dispatch(cmd::Rescan);
    EXPECT_EQ(appState.busyPhase, Scanning);
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
    RunTask();
    EXPECT_EQ(appState.viewMode, Pages);
    EXPECT_EQ(appState.pageId, PageSystemOverview);
}

// An Apply that ended with the process after its plan and animation records were
// written and while the app removal waited: the records are on, the app still is.
TEST_F(RevertTest, AnApplyCutShortIsPutBackAndItsUnusedRecordsCleared) {
    HighPerformanceLeft();
    PutRecord(kControlsItem, L"on");
    machine().animations.clientAreaAnimation = 0;
    PutRecord(kWindowsItem, L"on"); // written, the process ended before the change
    PutRecord(kNewsItem, kNewsFullName);
    PressRevertAll();
    EXPECT_EQ(StateOf(kWindowsItem), AlreadyOriginal);
    EXPECT_EQ(StateOf(kNewsItem), AlreadyOriginal);
    const size_t packages = machine().inventory.packages.size();
    PressConfirmRevertAll();
    EXPECT_EQ(StateOf(kPlanItem), Restored);
    EXPECT_EQ(StateOf(kControlsItem), Restored);
    EXPECT_EQ(StateOf(kWindowsItem), AlreadyOriginal);
    EXPECT_EQ(StateOf(kNewsItem), AlreadyOriginal);
    EXPECT_TRUE(OnHighPerformance());
    EXPECT_EQ(machine().animations.clientAreaAnimation, 1);
    EXPECT_EQ(machine().animations.minimizeAnimation, 1);
    EXPECT_TRUE(NewsInstalled());
    EXPECT_EQ(machine().inventory.packages.size(), packages) << "nothing the user had is removed";
    EXPECT_TRUE(machine().inventory.removedPackages.empty());
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        EXPECT_FALSE(HasRecord(item)) << item;
    }
}

// --- the Gaming Mode entry ----------------------------------------------------------

class RevertGamingTest : public RevertTest {
  protected:
    void SetUp() override {
        RevertTest::SetUp();
        sim::AddProcess(sim::BrowserProcess(100, L"chrome.exe", 133500000000000000ull));
        sim::AddProcess(sim::BrowserProcess(104, L"chrome.exe", 133500000100000000ull));
        appState.gaming.selectedKinds[0] = 1; // Chrome
        appState.gaming.durationMinutes = 30;
    }
    void StartSession() {
        machine().dialogs.messageBoxAnswers.push_back(os::kAnswerYes);
        StartGamingSession();
        ASSERT_TRUE(SessionRuns());
        ASSERT_EQ(appState.gaming.trackedCount, 2);
    }
    uint32_t ClassOf(uint32_t id) { return sim::FindProcess(id)->priorityClass; }
    bool SessionRecordStored() {
        return sim::FindRegistryValue(kRecoverySubkey, kBrowserSessionValue) != nullptr;
    }
};

TEST_F(RevertGamingTest, ARunningSessionIsListedLastAndEndedWithTheOtherRestores) {
    StartSession();
    HighPerformanceLeft();
    PressRevertAll();
    EXPECT_EQ(StateOf(kGamingEntry), Restorable);
    EXPECT_EQ(GamingText(), L"End Gaming Mode and restore matching browser priorities. 2 processes tracked.");
    EXPECT_EQ(appState.entryCount, 2);
    EXPECT_EQ(appState.actionableCount, 2);
    EXPECT_EQ(ClassOf(100), os::kBelowNormalPriorityClass) << "the review changes nothing";
    PressConfirmRevertAll();
    EXPECT_EQ(StateOf(kGamingEntry), Restored);
    EXPECT_EQ(GamingText(), std::wstring(appState.gaming.statusText));
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(ClassOf(104), os::kNormalPriorityClass);
    EXPECT_FALSE(SessionRuns());
    EXPECT_FALSE(SessionRecordStored());
    EXPECT_EQ(StateOf(kPlanItem), Restored);
}

TEST_F(RevertGamingTest, ASessionThatTimedOutBeforeTheConfirmEndedBeforeConfirmation) {
    StartSession();
    PressRevertAll();
    ASSERT_EQ(StateOf(kGamingEntry), Restorable);
    machine().desktop.tickCount += 31 * 60000ull;
    HandleTimerTick(); // idle again: the timer ends the session
    ASSERT_FALSE(SessionRuns());
    ASSERT_EQ(ClassOf(100), os::kNormalPriorityClass);
    PressConfirmRevertAll();
    EXPECT_EQ(StateOf(kGamingEntry), AlreadyOriginal);
    EXPECT_STREQ(RecoveryStateLabel(StateOf(kGamingEntry)), L"Already set");
    EXPECT_EQ(GamingText(), L"The session ended before confirmation.");
}

TEST_F(RevertGamingTest, RestoredProcessesWhoseRecordCannotBeSavedReadCheckLog) {
    StartSession();
    PressRevertAll();
    machine().Fail(sim::Call::RegDeleteValueW, os::kErrorAccessDenied);
    PressConfirmRevertAll();
    machine().StopFailing(sim::Call::RegDeleteValueW);
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
    EXPECT_EQ(ClassOf(104), os::kNormalPriorityClass);
    EXPECT_EQ(StateOf(kGamingEntry), RecordNotCleared);
    EXPECT_STREQ(RecoveryStateLabel(StateOf(kGamingEntry)), L"Check log");
    EXPECT_EQ(GamingText(), std::wstring(appState.gaming.statusText));
}

TEST_F(RevertGamingTest, AProcessThatCannotBeRestoredIsRetriedLater) {
    StartSession();
    PressRevertAll();
    machine().Fail(sim::Call::SetPriorityClass, os::kErrorAccessDenied);
    PressConfirmRevertAll();
    machine().StopFailing(sim::Call::SetPriorityClass);
    EXPECT_EQ(StateOf(kGamingEntry), RetryLater);
    EXPECT_GT(appState.gaming.trackedCount, 0);
    EXPECT_TRUE(SessionRecordStored()) << "what is still lowered stays recorded";
}

TEST_F(RevertGamingTest, ALeftoverSessionIsListedButReviewedOnTheGamingPage) {
    appState.gaming.leftoverPending = true;
    PressRevertAll();
    EXPECT_EQ(StateOf(kGamingEntry), Untouched);
    EXPECT_EQ(GamingText(), L"Open Gaming Mode to review the previous session or retry cleanup separately.");
    EXPECT_EQ(appState.entryCount, 1);
    EXPECT_EQ(appState.actionableCount, 0);
}

TEST_F(RevertGamingTest, AFailedSessionRecordIsListedButNotActionable) {
    appState.gaming.persistFailed = true;
    PressRevertAll();
    EXPECT_EQ(StateOf(kGamingEntry), Untouched);
    EXPECT_EQ(appState.actionableCount, 0);
}

// --- while a recovery task runs ---------------------------------------------------------

TEST_F(RevertGamingTest, TheTimerLeavesAnExpiredSessionToTheRecoveryTasks) {
    StartSession();
    machine().desktop.tickCount += 31 * 60000ull;
    for (BusyPhase phase : {CheckingRecords, Restoring}) {
        appState.busyPhase = phase;
        HandleTimerTick();
        EXPECT_TRUE(SessionRuns()) << phase;
        EXPECT_EQ(ClassOf(100), os::kBelowNormalPriorityClass) << phase;
    }
    appState.busyPhase = Idle;
    HandleTimerTick();
    EXPECT_FALSE(SessionRuns()) << "the same tick when idle ends it";
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
}

TEST_F(RevertGamingTest, LogOffDuringRevertAllLeavesTheSessionToTheWorker) {
    StartSession();
    PressRevertAll();
    appState.pageCount = 1;
    appState.pageIndex = 0;
    Dispatch(cmd::ConfirmRevertAll);
    ASSERT_EQ(appState.busyPhase, Restoring);
    machine().window.handler = [](os::WindowHandle window, const os::WindowEvent& event) {
        return HandleMainWindowEvent(window, event);
    };
    sim::Deliver(os::WindowEventKind::EndSession, 1);
    sim::Deliver(os::WindowEventKind::Close);
    EXPECT_EQ(ClassOf(100), os::kBelowNormalPriorityClass) << "log-off left the session alone";
    EXPECT_FALSE(machine().window.destroyed) << "the window stays open";
    RunTask();
    EXPECT_EQ(StateOf(kGamingEntry), Restored);
    EXPECT_EQ(ClassOf(100), os::kNormalPriorityClass);
}

} // namespace
