#include "changes/planning.h"

#include <functional>

#include "change_engine_fixture.h"
#include "scan/inventory.h"

namespace {

constexpr wchar_t kNewsFullName[] = L"Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";
constexpr wchar_t kNewsUpdated[] = L"Microsoft.BingNews_4.56.1.0_x64__8wekyb3d8bbwe";

using PlanningTest = ChangeEngineTest;

// --- ItemAvailability, rule by rule on a hand-made scan and snapshot --------------

struct AvailabilityCase {
    const char* name;
    int item;
    PlanDirection direction;
    std::function<void(ScanResult&, ReviewSnapshot&)> arrange;
    ItemStatus result;
};

class ItemAvailabilityTest : public ChangeEngineTest, public ::testing::WithParamInterface<AvailabilityCase> {
  protected:
    // Every rule passes: each case breaks one.
    void ArrangeAvailable(PlanDirection direction) {
        ScanResult& scan = appState.scan;
        ReviewSnapshot& snapshot = appState.reviewSnapshot;
        scan.eligible = 1;
        scan.cpuKind = CpuKind::AmdX3d;
        snapshot.reviewedCpuKind = CpuKind::AmdX3d;
        const bool restore = direction == RestoreDirection;
        CopyText(scan.activeScheme, 64, restore ? kBalancedScheme : kHighPerformanceScheme);
        CopyText(snapshot.reviewedScheme, 64, scan.activeScheme);
        CopyText(snapshot.targetScheme, 64, restore ? kHighPerformanceScheme : kBalancedScheme);
        CopyText(scan.rememberedPlan, 64, restore ? kHighPerformanceScheme : L"");
        for (int item = 0; item < kCatalogueItemCount; ++item) {
            scan.changeOffered[item] = restore ? 0 : 1;
        }
        for (int item = 0; item < 3; ++item) {
            scan.restoreOffered[item] = restore ? 1 : 0;
        }
        scan.animationState[1] = scan.animationState[2] = restore ? AnimationOff : AnimationOn;
        scan.seenCount[3] = 1;
        CopyText(catalogue[3].installedFullName, kPackageNameUnits, kNewsFullName);
        CopyText(snapshot.reviewedFullNames[3], kPackageNameUnits, kNewsFullName);
        appState.inventory.count = 1;
        CopyText(appState.inventory.keys[0], kInventoryKeyUnits, L"apps");
        CopyText(appState.inventory.values[0], kInventoryValueUnits, L"1");
    }
};

TEST_P(ItemAvailabilityTest, TheFirstRuleThatMatchesWins) {
    const AvailabilityCase& c = GetParam();
    ArrangeAvailable(c.direction);
    c.arrange(appState.scan, appState.reviewSnapshot);
    EXPECT_EQ(ItemAvailability(c.item, c.direction), c.result);
}

void Nothing(ScanResult&, ReviewSnapshot&) {}

INSTANTIATE_TEST_SUITE_P(
    Rules, ItemAvailabilityTest,
    ::testing::Values(AvailabilityCase{"PlanReady", 0, SetupDirection, Nothing, Ready},
                      AvailabilityCase{"NotEligibleBeforeAnything", 0, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) {
                                           s.eligible = 0;
                                           CopyText(s.activeScheme, 64,
                                                    kBalancedScheme); // would be AlreadySet
                                       },
                                       Skipped},
                      AvailabilityCase{"ProcessorChangedBeforeAlreadySet", 1, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) {
                                           s.cpuKind = CpuKind::Amd;
                                           s.animationState[1] = AnimationOff;
                                       },
                                       Skipped},
                      AvailabilityCase{"PlanUnreadable", 0, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) { s.activeScheme[0] = L'\0'; },
                                       Skipped},
                      AvailabilityCase{"PlanAtTargetBeforeChangedSinceReview", 0, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) {
                                           CopyText(s.activeScheme, 64, kBalancedScheme);
                                       },
                                       AlreadySet},
                      AvailabilityCase{"PlanChangedSinceReview", 0, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) {
                                           CopyText(s.activeScheme, 64, kPowerSaverScheme);
                                       },
                                       Skipped},
                      AvailabilityCase{"PlanNotOffered", 0, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) { s.changeOffered[0] = 0; },
                                       Skipped},
                      AvailabilityCase{"PlanRestoreReady", 0, RestoreDirection, Nothing, Ready},
                      AvailabilityCase{"PlanRestoreNotOffered", 0, RestoreDirection,
                                       [](ScanResult& s, ReviewSnapshot&) { s.restoreOffered[0] = 0; },
                                       Skipped},
                      AvailabilityCase{"PlanRestoreRememberedAnotherPlan", 0, RestoreDirection,
                                       [](ScanResult& s, ReviewSnapshot&) {
                                           CopyText(s.rememberedPlan, 64, kPowerSaverScheme);
                                       },
                                       Skipped},
                      AvailabilityCase{"AnimationReady", 1, SetupDirection, Nothing, Ready},
                      AvailabilityCase{
                          "AnimationNotReported", 2, SetupDirection,
                          [](ScanResult& s, ReviewSnapshot&) { s.animationState[2] = AnimationUnreported; },
                          Skipped},
                      AvailabilityCase{"AnimationAlreadyOff", 2, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) {
                                           s.animationState[2] = AnimationOff;
                                           s.changeOffered[2] = 0;
                                       },
                                       AlreadySet},
                      AvailabilityCase{"AnimationNotOffered", 1, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) { s.changeOffered[1] = 0; },
                                       Skipped},
                      AvailabilityCase{"AnimationRestoreReady", 1, RestoreDirection, Nothing, Ready},
                      AvailabilityCase{"AnimationRestoreWithoutRestoreOffer", 1, RestoreDirection,
                                       [](ScanResult& s, ReviewSnapshot&) {
                                           s.restoreOffered[1] = 0;
                                           s.changeOffered[1] = 1; // the setup flag does not count here
                                       },
                                       Skipped},
                      AvailabilityCase{
                          "AnimationRestoreAlreadyOn", 2, RestoreDirection,
                          [](ScanResult& s, ReviewSnapshot&) { s.animationState[2] = AnimationOn; },
                          AlreadySet},
                      AvailabilityCase{"AppReady", 3, SetupDirection, Nothing, Ready},
                      AvailabilityCase{"AppListNotReadBeforeNotInstalled", 3, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) {
                                           appState.inventory.count = 0;
                                           s.seenCount[3] = 0;
                                       },
                                       Skipped},
                      AvailabilityCase{"AppInRestoreDirection", 3, RestoreDirection,
                                       [](ScanResult& s, ReviewSnapshot&) { s.changeOffered[3] = 1; },
                                       Skipped},
                      AvailabilityCase{"AppRestoreNotInstalledIsStillSkipped", 3, RestoreDirection,
                                       [](ScanResult& s, ReviewSnapshot&) { s.seenCount[3] = 0; }, Skipped},
                      AvailabilityCase{"AppNotInstalled", 3, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) {
                                           s.seenCount[3] = 0;
                                           s.changeOffered[3] = 0;
                                       },
                                       AlreadySet},
                      AvailabilityCase{"AppNotOffered", 3, SetupDirection,
                                       [](ScanResult& s, ReviewSnapshot&) { s.changeOffered[3] = 0; },
                                       Skipped},
                      AvailabilityCase{"AppUpdatedSinceReview", 3, SetupDirection,
                                       [](ScanResult&, ReviewSnapshot&) {
                                           CopyText(catalogue[3].installedFullName, kPackageNameUnits,
                                                    kNewsUpdated);
                                       },
                                       Skipped}),
    [](const ::testing::TestParamInfo<AvailabilityCase>& test) { return std::string(test.param.name); });

// --- PrepareReview and Apply's planning on the simulated PC ------------------------

TEST_F(PlanningTest, TheReviewSnapshotIsTheScanTheUserSaw) {
    UseX3dDesktopOnHighPerformance();
    LookAt(PageGamingSetup, {0, 3});
    machine().power.activeScheme = os::kPowerSaverSchemeGuid; // changed before "Apply   →"
    Package(L"Microsoft.BingNews")->fullName = kNewsUpdated;
    PressApply();
    const ReviewSnapshot& snapshot = appState.reviewSnapshot;
    EXPECT_EQ(snapshot.reviewedCpuKind, CpuKind::AmdX3d);
    EXPECT_EQ(std::wstring(snapshot.reviewedScheme), kHighPerformanceScheme);
    EXPECT_EQ(std::wstring(snapshot.targetScheme), kBalancedScheme);
    EXPECT_EQ(std::wstring(snapshot.reviewedFullNames[3]), kNewsFullName);
    // The review's own scan saw the changes.
    EXPECT_EQ(appState.viewMode, Review);
    EXPECT_EQ(appState.itemStatus[0], Skipped);
    EXPECT_EQ(appState.itemStatus[3], Skipped);
    EXPECT_EQ(appState.readyCount, 0);
}

TEST_F(PlanningTest, CountsTheReadyItemsAndTheReadyApps) {
    UseX3dDesktopOnHighPerformance();
    machine().animations.minimizeAnimation = 0; // already off
    LookAt(PageGamingSetup, {0, 1, 2, 4});
    PressApply();
    EXPECT_EQ(appState.itemStatus[0], Ready);
    EXPECT_EQ(appState.itemStatus[1], Ready);
    EXPECT_EQ(appState.itemStatus[2], AlreadySet);
    EXPECT_EQ(appState.itemStatus[3], Unplanned); // not selected
    EXPECT_EQ(appState.itemStatus[4], Ready);
    EXPECT_EQ(appState.readyCount, 3);
    EXPECT_TRUE(appState.appsSelected);
    EXPECT_FALSE(appState.dataLossAcknowledged);
}

TEST_F(PlanningTest, AnAppSelectedButNotReadyLeavesAppsSelectedOff) {
    LookAt(PageRemoveApps, {1, 3});
    machine().inventory.packages.erase(machine().inventory.packages.begin()); // news uninstalled
    PressApply();
    EXPECT_EQ(appState.itemStatus[3], AlreadySet);
    EXPECT_EQ(appState.readyCount, 1);
    EXPECT_FALSE(appState.appsSelected);
}

struct PlanChangeCase {
    const char* name;
    os::Guid changedTo;
    ItemStatus atReview; // changed between the scan and "Apply   →"
};

class PlanChangedTest : public ChangeEngineTest, public ::testing::WithParamInterface<PlanChangeCase> {};

TEST_P(PlanChangedTest, BeforeTheReview) {
    UseX3dDesktopOnHighPerformance();
    LookAt(PageGamingSetup, {0});
    machine().power.activeScheme = GetParam().changedTo;
    PressApply();
    EXPECT_EQ(appState.itemStatus[0], GetParam().atReview);
}

TEST_P(PlanChangedTest, AfterTheReviewApplyWritesNothing) {
    UseX3dDesktopOnHighPerformance();
    LookAt(PageGamingSetup, {0});
    PressApply();
    ASSERT_EQ(appState.itemStatus[0], Ready);
    machine().power.activeScheme = GetParam().changedTo;
    PressConfirm();
    EXPECT_EQ(appState.viewMode, ChangeReport);
    EXPECT_EQ(appState.itemStatus[0], GetParam().atReview);
    EXPECT_FALSE(HasRecord(0));
    EXPECT_TRUE(os::SameGuid(machine().power.activeScheme, GetParam().changedTo));
    for (const std::string& call : machine().calls) {
        EXPECT_EQ(call.find("PowerSetActiveScheme"), std::string::npos);
        EXPECT_EQ(call.find("RegSetValueExW"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanChangedTest,
                         ::testing::Values(PlanChangeCase{"ToPowerSaver", os::kPowerSaverSchemeGuid, Skipped},
                                           PlanChangeCase{"ToBalanced", os::kBalancedSchemeGuid, AlreadySet}),
                         [](const ::testing::TestParamInfo<PlanChangeCase>& test) {
                             return std::string(test.param.name);
                         });

TEST_F(PlanningTest, AnItemSkippedAtTheReviewStaysSkippedWhenItBecamePossible) {
    LookAt(PageGamingSetup, {1, 2});
    machine().Fail(sim::Call::SystemParametersInfoW_GetClientAreaAnimation,
                   os::kErrorAccessDenied); // not reported at the review
    PressApply();
    ASSERT_EQ(appState.itemStatus[1], Skipped);
    ASSERT_EQ(appState.itemStatus[2], Ready);
    machine().StopFailing(sim::Call::SystemParametersInfoW_GetClientAreaAnimation);
    PressConfirm();
    EXPECT_EQ(appState.scan.changeOffered[1], 1); // possible now
    EXPECT_EQ(appState.itemStatus[1], Skipped);
    EXPECT_EQ(appState.itemStatus[2], Confirmed);
    EXPECT_EQ(machine().animations.clientAreaAnimation, 1); // never changed
    EXPECT_FALSE(HasRecord(1));
}

TEST_F(PlanningTest, AnAppUninstalledBeforeTheReviewIsAlreadySet) {
    LookAt(PageRemoveApps, {3});
    machine().inventory.packages.erase(machine().inventory.packages.begin());
    PressApply();
    EXPECT_EQ(appState.itemStatus[3], AlreadySet);
}

TEST_F(PlanningTest, AnAppUpdatedBetweenTheScanAndTheReviewIsSkipped) {
    LookAt(PageRemoveApps, {3});
    Package(L"Microsoft.BingNews")->fullName = kNewsUpdated;
    PressApply();
    EXPECT_EQ(appState.itemStatus[3], Skipped);
    EXPECT_EQ(AppScriptRuns(), 0);
}

TEST_F(PlanningTest, NoAppIsEverReadyInTheRestoreDirection) {
    LookAt(PageRestoreSettings, {3, 4, 5, 6, 7, 8, 9});
    PressApply();
    for (int item = kFirstAppItem; item < kCatalogueItemCount; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(appState.itemStatus[item], Skipped);
    }
    EXPECT_EQ(appState.readyCount, 0);
    EXPECT_FALSE(appState.appsSelected);
}

// A PC restored to its saved High performance plan from the Restore settings page.
class RestorePlanningTest : public ChangeEngineTest {
  protected:
    void SetUp() override {
        ChangeEngineTest::SetUp();
        UseX3dDesktopOnHighPerformance();
        machine().power.activeScheme = os::kBalancedSchemeGuid;
        sim::PutRegistryString(kRecoverySubkey, L"Plan", kHighPerformanceScheme);
    }
};

TEST_F(RestorePlanningTest, TheRestoreTargetsTheRememberedPlan) {
    LookAt(PageRestoreSettings, {0});
    PressApply();
    EXPECT_EQ(std::wstring(appState.reviewSnapshot.targetScheme), kHighPerformanceScheme);
    EXPECT_EQ(appState.itemStatus[0], Ready);
}

TEST_F(RestorePlanningTest, TheRememberedPlanNoLongerInstalledMakesTheRestoreSkipped) {
    LookAt(PageRestoreSettings, {0});
    sim::RemovePowerScheme(os::kHighPerformanceSchemeGuid);
    PressApply();
    EXPECT_EQ(appState.itemStatus[0], Skipped);
}

TEST_F(PlanningTest, AnIneligibleScanSkipsEverySelectedItem) {
    UseX3dDesktopOnHighPerformance();
    LookAt(PageGamingSetup, {0, 1, 3});
    machine().inventory.buildNumber = L"19045";
    PressApply();
    for (int item : {0, 1, 3}) {
        EXPECT_EQ(appState.itemStatus[item], Skipped);
    }
    EXPECT_EQ(appState.readyCount, 0);
}

// --- the review's commands with a real plan --------------------------------------

TEST_F(PlanningTest, AReadyAppAndSettingNeedTheAcknowledgementAndTheLastPage) {
    LookAt(PageGamingSetup, {1, 3});
    PressApply();
    ASSERT_EQ(appState.readyCount, 2);
    appState.pageCount = 2;
    appState.pageIndex = 1;
    Dispatch(cmd::ConfirmChanges);
    EXPECT_EQ(appState.busyPhase, Idle); // not acknowledged
    Dispatch(cmd::AcknowledgeDataLoss);
    appState.pageCount = 2;
    appState.pageIndex = 0;
    Dispatch(cmd::ConfirmChanges);
    EXPECT_EQ(appState.busyPhase, Idle); // not on the last page
    appState.pageCount = 2;
    appState.pageIndex = 1;
    Dispatch(cmd::ConfirmChanges);
    EXPECT_EQ(appState.busyPhase, Applying);
    RunTask();
    EXPECT_EQ(appState.viewMode, ChangeReport);
}

TEST_F(PlanningTest, BackKeepsOnlyTheReadyItemsAndDoneRescans) {
    machine().animations.minimizeAnimation = 0;
    LookAt(PageGamingSetup, {1, 2});
    PressApply();
    Dispatch(cmd::BackToPages);
    EXPECT_EQ(appState.viewMode, Pages);
    EXPECT_EQ(appState.itemSelected[1], 1);
    EXPECT_EQ(appState.itemSelected[2], 0);
    EXPECT_EQ(appState.itemStatus[2], AlreadySet); // statuses are kept

    Dispatch(cmd::ClearSelection);
    Dispatch(cmd::FirstItemRow + 2);
    PressApply();
    ASSERT_EQ(appState.readyCount, 0);
    Dispatch(cmd::Rescan); // "Done and rescan"
    EXPECT_EQ(appState.busyPhase, Scanning);
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
    RunTask();
    EXPECT_EQ(appState.pageId, PageSystemOverview);
    EXPECT_EQ(appState.itemSelected[2], 0);
}

} // namespace
