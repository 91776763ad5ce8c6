#include "changes/apply.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "change_engine_fixture.h"

namespace {

constexpr wchar_t kNewsFullName[] = L"Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";
constexpr wchar_t kNewsOlderFullName[] = L"Microsoft.BingNews_4.1.0.0_x64__8wekyb3d8bbwe";

// PowerShell runs before the Apply task's own: the scan the user saw and the
// review's. The Apply task's planning scan is run 2, its first script or its
// final scan run 3.
constexpr size_t kApplyPlanningRun = 2;
constexpr size_t kFirstRunAfterPlanning = 3;

size_t PowerShellRuns() {
    return sim::machine().powerShell.commands.size();
}

// Runs action as the PowerShell run that follows run earlier runs starts: the
// moment between two steps of the task at which a test changes the machine.
// Each run so far started one process, so that run is this many starts away.
void AtPowerShellRun(sim::Machine& m, size_t run, std::function<void()> action) {
    m.BeforeCall(sim::Call::CreateProcessW_PowerShell, std::move(action),
                 static_cast<int>(run - PowerShellRuns()) + 1);
}

bool CalledBefore(const std::vector<std::string>& calls, const std::string& first,
                  const std::string& second) {
    const auto a = std::find(calls.begin(), calls.end(), first);
    const auto b = std::find(calls.begin(), calls.end(), second);
    return a != calls.end() && b != calls.end() && a < b;
}

void RemoveNews() {
    auto& packages = sim::machine().inventory.packages;
    packages.erase(std::remove_if(packages.begin(), packages.end(),
                                  [](const sim::StorePackage& p) { return p.name == L"Microsoft.BingNews"; }),
                   packages.end());
}

// The console host writes a cmdlet's warning to standard output, before the
// script's own answer; here at the removal's run only.
void WarnAtTheRemoval(sim::Machine& m, bool goneMeanwhile) {
    AtPowerShellRun(m, kFirstRunAfterPlanning, [goneMeanwhile] {
        if (goneMeanwhile) {
            RemoveNews();
        }
        sim::machine().powerShell.warningLine = "WARNING: The package is being serviced.\r\n";
    });
    AtPowerShellRun(m, kFirstRunAfterPlanning + 1, [] { sim::machine().powerShell.warningLine.clear(); });
}

// --- the failure table, row by row ------------------------------------------------

using Arrange = void (*)(sim::Machine& m);

void Nothing(sim::Machine&) {}

struct FailureRow {
    const char* name;
    PageId page;
    std::vector<int> selected;
    Arrange beforeLook;  // the PC the user scans and reviews
    Arrange afterReview; // what changes between the review and "Confirm changes"
    int item;            // the item whose status and record the row is about
    ItemStatus status;
    std::optional<std::wstring> recordAfter; // nullopt: no record
};

class ApplyFailureTableTest : public ChangeEngineTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(ApplyFailureTableTest, GivesTheRowsStatusAndLeavesItsRecord) {
    const FailureRow& row = GetParam();
    UseX3dDesktopOnHighPerformance();
    row.beforeLook(machine());
    LookAt(row.page, {});
    for (int item : row.selected) {
        Dispatch(cmd::FirstItemRow + item);
    }
    PressApply();
    ASSERT_EQ(appState.itemStatus[row.item], Ready) << "the row starts from a confirmed review";
    row.afterReview(machine());
    PressConfirm();
    EXPECT_EQ(appState.viewMode, ChangeReport);
    EXPECT_EQ(appState.itemStatus[row.item], row.status);
    if (row.recordAfter) {
        EXPECT_TRUE(HasRecord(row.item));
        EXPECT_EQ(Record(row.item), *row.recordAfter);
    } else {
        EXPECT_FALSE(HasRecord(row.item))
            << "record " << std::string(Record(row.item).begin(), Record(row.item).end());
    }
}

// A restore page PC: Balanced active with a saved High performance plan, and
// both animations off with their records.
void SavedChanges(sim::Machine& m) {
    m.power.activeScheme = os::kBalancedSchemeGuid;
    m.animations.clientAreaAnimation = 0;
    m.animations.minimizeAnimation = 0;
    sim::PutRegistryString(kRecoverySubkey, L"Plan", kHighPerformanceScheme);
    sim::PutRegistryString(kRecoverySubkey, L"Controls", L"on");
    sim::PutRegistryString(kRecoverySubkey, L"Windows", L"on");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ApplyFailureTableTest,
    ::testing::Values(
        // Scan not eligible, item no longer offered, state or plan changed since the review.
        FailureRow{"NotEligibleAtApply",
                   PageGamingSetup,
                   {0},
                   Nothing,
                   [](sim::Machine& m) { m.inventory.buildNumber = L"19045"; },
                   0,
                   Skipped,
                   std::nullopt},
        FailureRow{"AppNoLongerOffered",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) { m.inventory.packages[0].nonRemovable = true; },
                   3,
                   Skipped,
                   std::nullopt},
        FailureRow{"PlanChangedSinceReview",
                   PageGamingSetup,
                   {0},
                   Nothing,
                   [](sim::Machine& m) { m.power.activeScheme = os::kPowerSaverSchemeGuid; },
                   0,
                   Skipped,
                   std::nullopt},
        FailureRow{"AppUpdatedSinceReview",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) {
                       m.inventory.packages[0].fullName = L"Microsoft.BingNews_4.56.1.0_x64__8wekyb3d8bbwe";
                   },
                   3,
                   Skipped,
                   std::nullopt},
        // Record write failed (plan, animations).
        FailureRow{"PlanRecordWriteFailed",
                   PageGamingSetup,
                   {0},
                   Nothing,
                   [](sim::Machine& m) { m.Fail(sim::Call::RegSetValueExW, os::kErrorAccessDenied); },
                   0,
                   Skipped,
                   std::nullopt},
        FailureRow{"AnimationRecordKeyNotCreated",
                   PageGamingSetup,
                   {1},
                   Nothing,
                   [](sim::Machine& m) { m.Fail(sim::Call::RegCreateKeyExW, os::kErrorAccessDenied); },
                   1,
                   Skipped,
                   std::nullopt},
        // Plan: target scheme not installed.
        FailureRow{"PlanTargetGoneBeforeTheSwitch",
                   PageGamingSetup,
                   {0},
                   Nothing,
                   [](sim::Machine& m) {
                       // The user's scan and the review's asked for Balanced's name; the planning
                       // scan asks once more, and the question after it is the plan step's.
                       m.BeforeCall(
                           sim::Call::PowerReadFriendlyName,
                           [] { sim::RemovePowerScheme(os::kBalancedSchemeGuid); }, 2);
                   },
                   0,
                   Skipped,
                   std::nullopt},
        FailureRow{"PlanTargetUninstalledSinceTheReview",
                   PageGamingSetup,
                   {0},
                   Nothing,
                   [](sim::Machine&) { sim::RemovePowerScheme(os::kBalancedSchemeGuid); },
                   0,
                   Skipped,
                   std::nullopt},
        // Change call failed or the read-back shows another state (setup direction).
        FailureRow{"PlanSwitchCallFailed",
                   PageGamingSetup,
                   {0},
                   Nothing,
                   [](sim::Machine& m) { m.Fail(sim::Call::PowerSetActiveScheme, os::kErrorAccessDenied); },
                   0,
                   Unconfirmed,
                   std::nullopt},
        FailureRow{"PlanSwitchReadsBackTheOldScheme",
                   PageGamingSetup,
                   {0},
                   Nothing,
                   [](sim::Machine& m) { m.power.schemeSwitchIgnored = true; },
                   0,
                   Unconfirmed,
                   std::nullopt},
        FailureRow{"PlanSwitchLandsOnAnotherScheme",
                   PageGamingSetup,
                   {0},
                   Nothing,
                   [](sim::Machine& m) {
                       // The read-back after the switch finds another scheme.
                       m.BeforeCall(sim::Call::PowerSetActiveScheme, [] {
                           sim::machine().BeforeCall(sim::Call::PowerGetActiveScheme, [] {
                               sim::machine().power.activeScheme = os::kPowerSaverSchemeGuid;
                           });
                       });
                   },
                   0,
                   Unconfirmed,
                   kHighPerformanceScheme},
        FailureRow{"AnimationSetCallFailed",
                   PageGamingSetup,
                   {1},
                   Nothing,
                   [](sim::Machine& m) {
                       m.Fail(sim::Call::SystemParametersInfoW_SetClientAreaAnimation,
                              os::kErrorAccessDenied);
                   },
                   1,
                   Unconfirmed,
                   std::nullopt},
        FailureRow{"AnimationSetIgnored",
                   PageGamingSetup,
                   {2},
                   Nothing,
                   [](sim::Machine& m) { m.animations.animationChangeIgnored = true; },
                   2,
                   Unconfirmed,
                   std::nullopt},
        FailureRow{"AnimationUnreadableAfterItsChange",
                   PageGamingSetup,
                   {1},
                   Nothing,
                   [](sim::Machine& m) {
                       m.BeforeCall(sim::Call::SystemParametersInfoW_SetClientAreaAnimation, [] {
                           sim::machine().Fail(sim::Call::SystemParametersInfoW_GetClientAreaAnimation,
                                               os::kErrorAccessDenied);
                       });
                   },
                   1,
                   Unconfirmed,
                   L"on"},
        // The same in the restore direction: the record is kept.
        FailureRow{"RestorePlanSwitchIgnored",
                   PageRestoreSettings,
                   {0},
                   SavedChanges,
                   [](sim::Machine& m) { m.power.schemeSwitchIgnored = true; },
                   0,
                   Unconfirmed,
                   kHighPerformanceScheme},
        FailureRow{"RestoreAnimationSetFailed",
                   PageRestoreSettings,
                   {2},
                   SavedChanges,
                   [](sim::Machine& m) {
                       m.Fail(sim::Call::SystemParametersInfoW_SetAnimation, os::kErrorAccessDenied);
                   },
                   2,
                   Unconfirmed,
                   L"on"},
        // Restore verified but the record could not be removed.
        FailureRow{"RestoredPlanRecordNotRemoved",
                   PageRestoreSettings,
                   {0},
                   SavedChanges,
                   [](sim::Machine& m) { m.Fail(sim::Call::RegDeleteValueW, os::kErrorAccessDenied); },
                   0,
                   Unconfirmed,
                   kHighPerformanceScheme},
        FailureRow{"RestoredAnimationRecordRewrittenMeanwhile",
                   PageRestoreSettings,
                   {1},
                   SavedChanges,
                   [](sim::Machine& m) {
                       m.BeforeCall(sim::Call::SystemParametersInfoW_SetClientAreaAnimation,
                                    [] { sim::PutRegistryString(kRecoverySubkey, L"Controls", L"On"); });
                   },
                   1,
                   Unconfirmed,
                   L"On"},
        // App record unusable, different, or not verifiable.
        FailureRow{
            "AppRecordUnusable",
            PageRemoveApps,
            {3},
            Nothing,
            [](sim::Machine&) { sim::PutRegistryString(kRecoverySubkey, L"Microsoft.BingNews", L"junk"); },
            3,
            RecordUnverified,
            L"junk"},
        FailureRow{"AppRecordNamesAnotherPackage",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine&) {
                       sim::PutRegistryString(kRecoverySubkey, L"Microsoft.BingNews", kNewsOlderFullName);
                   },
                   3,
                   RecordUnverified,
                   kNewsOlderFullName},
        FailureRow{"AppRecordNotWritten",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) { m.Fail(sim::Call::RegSetValueExW, os::kErrorAccessDenied); },
                   3,
                   RecordUnverified,
                   std::nullopt},
        FailureRow{"AppRecordNotReadBack",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) {
                       m.BeforeCall(sim::Call::RegSetValueExW, [] {
                           sim::machine().Fail(sim::Call::RegGetValueW, os::kErrorAccessDenied);
                       });
                   },
                   3,
                   RecordUnverified,
                   kNewsFullName},
        // App removal script failed: the record is kept.
        FailureRow{"AppRemovalThrows",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) { m.inventory.packages[0].locked = true; },
                   3,
                   Unconfirmed,
                   kNewsFullName},
        FailureRow{"AppStillPresentAfterRemoval",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) { m.inventory.packages[0].sticky = true; },
                   3,
                   Unconfirmed,
                   kNewsFullName},
        // App already absent: the record this Apply wrote goes, an older one stays.
        FailureRow{"AppGoneJustBeforeItsRemoval",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) { AtPowerShellRun(m, kFirstRunAfterPlanning, [] { RemoveNews(); }); },
                   3,
                   AlreadySet,
                   std::nullopt},
        FailureRow{"AppGoneWithAnOlderRecordOfTheSamePackage",
                   PageRemoveApps,
                   {3},
                   [](sim::Machine&) {
                       sim::PutRegistryString(kRecoverySubkey, L"Microsoft.BingNews", kNewsFullName);
                   },
                   [](sim::Machine& m) { AtPowerShellRun(m, kFirstRunAfterPlanning, [] { RemoveNews(); }); },
                   3,
                   AlreadySet,
                   kNewsFullName},
        FailureRow{"AppGoneWithAWarningBeforeTheAnswer",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) { WarnAtTheRemoval(m, true); },
                   3,
                   AlreadySet,
                   std::nullopt},
        // A warning and no answer: whether the removal happened is not known, so
        // the record stays and nothing is reported as verified.
        FailureRow{"AppRemovalAnsweredOnlyWithAWarning",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) { WarnAtTheRemoval(m, false); },
                   3,
                   Unconfirmed,
                   kNewsFullName},
        FailureRow{"AppGoneButItsNewRecordNotRemoved",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) {
                       AtPowerShellRun(m, kFirstRunAfterPlanning, [] {
                           RemoveNews();
                           sim::machine().Fail(sim::Call::RegDeleteValueW, os::kErrorAccessDenied);
                       });
                   },
                   3,
                   Unconfirmed,
                   kNewsFullName},
        // Confirmed but the final scan disagrees: the record is kept.
        FailureRow{"PlanConfirmedButTheFinalScanDisagrees",
                   PageGamingSetup,
                   {0},
                   Nothing,
                   [](sim::Machine& m) {
                       AtPowerShellRun(m, kFirstRunAfterPlanning, [] {
                           sim::machine().power.activeScheme = os::kHighPerformanceSchemeGuid;
                       });
                   },
                   0,
                   Unconfirmed,
                   kHighPerformanceScheme},
        FailureRow{"AppConfirmedButTheFinalScanFindsItAgain",
                   PageRemoveApps,
                   {3},
                   Nothing,
                   [](sim::Machine& m) {
                       AtPowerShellRun(m, kFirstRunAfterPlanning + 1, [] {
                           sim::machine().inventory.packages.insert(
                               sim::machine().inventory.packages.begin(),
                               sim::machine().inventory.removedPackages.front());
                       });
                   },
                   3,
                   Unconfirmed,
                   kNewsFullName},
        // The successes, for comparison.
        FailureRow{
            "PlanSwitched", PageGamingSetup, {0}, Nothing, Nothing, 0, Confirmed, kHighPerformanceScheme},
        FailureRow{"AnimationTurnedOff", PageGamingSetup, {2}, Nothing, Nothing, 2, Confirmed, L"on"},
        FailureRow{"AppRemoved", PageRemoveApps, {3}, Nothing, Nothing, 3, Confirmed, kNewsFullName},
        FailureRow{
            "PlanRestored", PageRestoreSettings, {0}, SavedChanges, Nothing, 0, Confirmed, std::nullopt},
        FailureRow{"AnimationRestored",
                   PageRestoreSettings,
                   {1},
                   SavedChanges,
                   Nothing,
                   1,
                   Confirmed,
                   std::nullopt}),
    [](const ::testing::TestParamInfo<FailureRow>& test) { return std::string(test.param.name); });

// --- order guarantees --------------------------------------------------------------

TEST_F(ChangeEngineTest, EveryRecordIsWrittenBeforeItsChange) {
    UseX3dDesktopOnHighPerformance();
    LookAt(PageGamingSetup, {0, 1, 2, 3});
    PressApply();
    PressConfirm();
    const std::vector<std::string>& calls = machine().calls;
    EXPECT_TRUE(CalledBefore(calls, "RegSetValueExW Plan", "PowerSetActiveScheme"));
    EXPECT_TRUE(
        CalledBefore(calls, "RegSetValueExW Controls", "SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION)"));
    EXPECT_TRUE(CalledBefore(calls, "RegSetValueExW Windows", "SystemParametersInfoW(SPI_SETANIMATION)"));
    // Plan first, then the animations, then the apps.
    EXPECT_TRUE(CalledBefore(calls, "PowerSetActiveScheme", "RegSetValueExW Controls"));
    EXPECT_TRUE(
        CalledBefore(calls, "SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION)", "RegSetValueExW Windows"));
    EXPECT_TRUE(
        CalledBefore(calls, "SystemParametersInfoW(SPI_SETANIMATION)", "RegSetValueExW Microsoft.BingNews"));
    for (int item : {0, 1, 2, 3}) {
        EXPECT_EQ(appState.itemStatus[item], Confirmed) << item;
    }
    EXPECT_EQ(Record(0), kHighPerformanceScheme);
    EXPECT_EQ(Record(1), L"on");
    EXPECT_EQ(Record(2), L"on");
    EXPECT_EQ(Record(3), kNewsFullName);
    EXPECT_TRUE(os::SameGuid(machine().power.activeScheme, os::kBalancedSchemeGuid));
    EXPECT_EQ(machine().animations.clientAreaAnimation, 0);
    EXPECT_EQ(machine().animations.minimizeAnimation, 0);
    EXPECT_EQ(Package(L"Microsoft.BingNews"), nullptr);
}

// Checked at the moment the removal script starts.
bool recordNamedThePackageAtRemoval = false;

TEST_F(ChangeEngineTest, AnAppIsRemovedOnlyWithAVerifiedRecordNamingIt) {
    LookAt(PageRemoveApps, {3, 4});
    PressApply();
    recordNamedThePackageAtRemoval = true;
    for (const int item : {3, 4}) {
        AtPowerShellRun(machine(), kFirstRunAfterPlanning + static_cast<size_t>(item - 3), [item] {
            recordNamedThePackageAtRemoval =
                recordNamedThePackageAtRemoval &&
                sim::RegistryString(kRecoverySubkey, catalogue[item].packageName) ==
                    catalogue[item].installedFullName;
        });
    }
    PressConfirm();
    EXPECT_TRUE(recordNamedThePackageAtRemoval);
    // Written, then read back before the script ran.
    const std::vector<std::string>& calls = machine().calls;
    const auto written = std::find(calls.begin(), calls.end(), "RegSetValueExW Microsoft.BingNews");
    ASSERT_NE(written, calls.end());
    EXPECT_NE(std::find(written, calls.end(), "RegGetValueW Microsoft.BingNews"), calls.end());
    EXPECT_EQ(appState.itemStatus[3], Confirmed);
    EXPECT_EQ(appState.itemStatus[4], Confirmed);
}

// The recovery key refuses every record.
class RecordKeyRefusalTest : public ChangeEngineTest {
  protected:
    // The plan switch and the interface motion, confirmed on an X3D desktop on
    // High performance: neither is changed.
    void ConfirmPlanAndControlsThatChangeNothing() {
        LookAt(PageGamingSetup, {0, 1});
        PressApply();
        ASSERT_EQ(appState.itemStatus[0], Ready);
        ASSERT_EQ(appState.itemStatus[1], Ready);
        PressConfirm();
        EXPECT_EQ(appState.itemStatus[0], Skipped);
        EXPECT_EQ(appState.itemStatus[1], Skipped);
        EXPECT_TRUE(os::SameGuid(machine().power.activeScheme, os::kHighPerformanceSchemeGuid));
        EXPECT_EQ(machine().animations.clientAreaAnimation, 1);
    }
};

// Windows opens an existing volatile key as if it were a lasting one; its records
// would be gone at the next restart, with the changes still made.
TEST_F(RecordKeyRefusalTest, AVolatileRecoveryKeyChangesNothing) {
    UseX3dDesktopOnHighPerformance();
    sim::PutVolatileRegistryKey(kRecoverySubkey);
    ConfirmPlanAndControlsThatChangeNothing();
    EXPECT_FALSE(HasRecord(0));
    EXPECT_FALSE(HasRecord(1));
    EXPECT_EQ(appState.recordKeyRefused[0], RecordKeyVolatile); // the report says why
    EXPECT_EQ(appState.recordKeyRefused[1], RecordKeyVolatile);

    Dispatch(cmd::Rescan);
    RunTask();
    LookAt(PageRemoveApps, {3});
    PressApply();
    PressConfirm();
    EXPECT_EQ(appState.itemStatus[3], RecordUnverified);
    EXPECT_EQ(appState.recordKeyRefused[3], RecordKeyVolatile);
    EXPECT_EQ(appState.recordKeyRefused[0], 0); // from this Apply only
    EXPECT_NE(Package(L"Microsoft.BingNews"), nullptr);
    EXPECT_FALSE(HasRecord(3));
    EXPECT_EQ(std::count(machine().calls.begin(), machine().calls.end(), "RegSetValueExW Microsoft.BingNews"),
              0);
}

// A value under a setting's record name that is no record of this version (too
// long, another type): Apply keeps it and leaves the setting alone, as it does
// for an app, so that Revert all and the version that wrote it still find it.
struct UnusableSettingRecord {
    const char* name;
    int item;
    uint32_t type;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> StringBytes(const std::wstring& text) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
    return std::vector<uint8_t>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
}

class UnusableSettingRecordTest : public ChangeEngineTest,
                                  public ::testing::WithParamInterface<UnusableSettingRecord> {};

TEST_P(UnusableSettingRecordTest, IsKeptAndItsSettingLeftAlone) {
    const UnusableSettingRecord& c = GetParam();
    UseX3dDesktopOnHighPerformance();
    const std::wstring name = RecoveryValueName(c.item);
    sim::PutRegistryValue(kRecoverySubkey, name, c.type, c.data);
    LookAt(PageGamingSetup, {c.item});
    PressApply();
    ASSERT_EQ(appState.itemStatus[c.item], Ready);
    PressConfirm();
    EXPECT_EQ(appState.itemStatus[c.item], RecordUnverified);
    const sim::RegistryValue* kept = sim::FindRegistryValue(kRecoverySubkey, name);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->type, c.type);
    EXPECT_EQ(kept->data, c.data);
    EXPECT_EQ(std::count(machine().calls.begin(), machine().calls.end(),
                         "RegSetValueExW " + std::string(name.begin(), name.end())),
              0);
    EXPECT_TRUE(os::SameGuid(machine().power.activeScheme, os::kHighPerformanceSchemeGuid));
    EXPECT_EQ(machine().animations.clientAreaAnimation, 1);
    EXPECT_EQ(machine().animations.minimizeAnimation, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Values, UnusableSettingRecordTest,
    ::testing::Values(UnusableSettingRecord{"PlanOf300Characters", 0, os::kRegSz,
                                            StringBytes(std::wstring(300, L'8'))},
                      UnusableSettingRecord{"PlanAsDword", 0, os::kRegDword, {2, 0, 0, 0}},
                      UnusableSettingRecord{"ControlsAsDword", 1, os::kRegDword, {2, 0, 0, 0}},
                      UnusableSettingRecord{"WindowsWithJunkAfterANul", 2, os::kRegSz,
                                            StringBytes(std::wstring(L"on\0x", 4))}),
    [](const ::testing::TestParamInfo<UnusableSettingRecord>& test) { return std::string(test.param.name); });

// A recovery key that is a registry link leads to another program's key: no
// record goes there, so nothing is changed, and the report says why.
TEST_F(RecordKeyRefusalTest, ALinkedRecoveryKeyChangesNothing) {
    UseX3dDesktopOnHighPerformance();
    const std::wstring other = L"Software\\Another Program";
    sim::PutRegistryString(other + L"\\DurabilityCheck", L"Kept", L"theirs");
    sim::PutRegistryLink(kRecoverySubkey, other);
    ConfirmPlanAndControlsThatChangeNothing();
    EXPECT_EQ(appState.recordKeyRefused[0], RecordKeyLinked);
    EXPECT_EQ(appState.recordKeyRefused[1], RecordKeyLinked);
    EXPECT_EQ(sim::FindRegistryValue(other, L"Plan"), nullptr);
    EXPECT_EQ(sim::FindRegistryValue(other, L"Controls"), nullptr);
    EXPECT_EQ(sim::RegistryString(other + L"\\DurabilityCheck", L"Kept"), L"theirs");
}

TEST_F(ChangeEngineTest, AnAppWithAnUnusableRecordIsNeverHandedToTheScript) {
    LookAt(PageRemoveApps, {3});
    PressApply();
    sim::PutRegistryDword(kRecoverySubkey, L"Microsoft.BingNews", 1);
    PressConfirm();
    EXPECT_EQ(appState.itemStatus[3], RecordUnverified);
    EXPECT_EQ(AppScriptRuns(), 0);
    EXPECT_NE(Package(L"Microsoft.BingNews"), nullptr);
}

TEST_F(ChangeEngineTest, ASwitchThatReportsSuccessButReadsBackTheOldSchemeLeavesNoRecord) {
    UseX3dDesktopOnHighPerformance();
    LookAt(PageGamingSetup, {0});
    PressApply();
    machine().power.schemeSwitchIgnored = true;
    PressConfirm();
    EXPECT_EQ(appState.itemStatus[0], Unconfirmed);
    EXPECT_TRUE(CalledBefore(machine().calls, "RegSetValueExW Plan", "PowerSetActiveScheme"));
    EXPECT_TRUE(CalledBefore(machine().calls, "PowerSetActiveScheme", "RegDeleteValueW Plan"));
    EXPECT_FALSE(HasRecord(0));
}

TEST_F(ChangeEngineTest, OfThreeSettingsTheSecondFailingLeavesTheOthersAppliedAndReported) {
    UseX3dDesktopOnHighPerformance();
    LookAt(PageGamingSetup, {0, 1, 2});
    PressApply();
    machine().Fail(sim::Call::SystemParametersInfoW_SetClientAreaAnimation, os::kErrorAccessDenied);
    PressConfirm();
    EXPECT_EQ(appState.itemStatus[0], Confirmed);
    EXPECT_EQ(appState.itemStatus[1], Unconfirmed);
    EXPECT_EQ(appState.itemStatus[2], Confirmed);
    EXPECT_TRUE(os::SameGuid(machine().power.activeScheme, os::kBalancedSchemeGuid));
    EXPECT_EQ(machine().animations.clientAreaAnimation, 1);
    EXPECT_EQ(machine().animations.minimizeAnimation, 0);
    EXPECT_EQ(Record(0), kHighPerformanceScheme);
    EXPECT_FALSE(HasRecord(1));
    EXPECT_EQ(Record(2), L"on");
}

TEST_F(ChangeEngineTest, AnAnimationAlreadyOffAtApplyIsAlreadySetAndSkippedWhenOnAgainAfterwards) {
    LookAt(PageGamingSetup, {1, 2});
    PressApply();
    machine().animations.clientAreaAnimation = 0; // turned off by other means after the review
    AtPowerShellRun(machine(), kFirstRunAfterPlanning, [] {
        sim::machine().animations.clientAreaAnimation = 1;
    }); // and on again before the final scan
    PressConfirm();
    EXPECT_EQ(appState.itemStatus[1], Skipped);
    EXPECT_EQ(appState.itemStatus[2], Confirmed);
    EXPECT_FALSE(HasRecord(1));
}

TEST_F(ChangeEngineTest, NothingReadyAtApplyStopsAfterPlanning) {
    LookAt(PageGamingSetup, {1});
    PressApply();
    machine().animations.clientAreaAnimation = 0;
    PressConfirm();
    EXPECT_EQ(appState.itemStatus[1], AlreadySet);
    EXPECT_EQ(PowerShellRuns(), kApplyPlanningRun + 1); // no final scan
    EXPECT_FALSE(HasRecord(1));
}

TEST_F(ChangeEngineTest, TheGateSkipsAnItemTheScanNoLongerOffers) {
    UseX3dDesktopOnHighPerformance();
    RunScan();
    appState.scan.changeOffered[1] = 0;
    EXPECT_EQ(ApplyItem(1, SetupDirection), Skipped);
    appState.scan.restoreOffered[1] = 1;
    EXPECT_EQ(ApplyItem(3, RestoreDirection), Skipped);
    appState.scan.eligible = 0;
    EXPECT_EQ(ApplyItem(2, SetupDirection), Skipped);
    EXPECT_EQ(machine().animations.clientAreaAnimation, 1);
    EXPECT_EQ(machine().animations.minimizeAnimation, 1);
}

// The full name the removal uses passes the check just before the script.
TEST_F(ChangeEngineTest, AnUnsafeFullNameInTheScanIsSkippedWithoutAScript) {
    const std::wstring unsafe[] = {
        L"Microsoft.BingNews_1.0'_x64__8wekyb3d8bbwe", L"Microsoft.BingNews_1.0;_x64__8wekyb3d8bbwe",
        L"Microsoft.BingNews_1.0 x_x64__8wekyb3d8bbwe", L"Microsoft.BingNews_1.0\u00e9_x64__8wekyb3d8bbwe"};
    for (const std::wstring& fullName : unsafe) {
        SCOPED_TRACE(std::string(fullName.begin(), fullName.end()));
        RunScan();
        appState.itemSelected[3] = 1;
        appState.itemStatus[3] = Ready;
        CopyText(catalogue[3].installedFullName, kPackageNameUnits, fullName.c_str());
        EXPECT_EQ(ApplyItem(3, SetupDirection), Skipped);
        EXPECT_EQ(AppScriptRuns(), 0);
        EXPECT_FALSE(HasRecord(3));
    }
    // Through the whole flow, a package with such a name is never offered either.
    sim::Reset();
    ResetAppState();
    ClearInstalledFullNames();
    SetUp();
    Package(L"Microsoft.BingNews")->fullName = L"Microsoft.BingNews_1.0';x_x64__8wekyb3d8bbwe";
    LookAt(PageRemoveApps, {3});
    PressApply();
    EXPECT_EQ(appState.itemStatus[3], Skipped);
    EXPECT_EQ(AppScriptRuns(), 0);
}

} // namespace
