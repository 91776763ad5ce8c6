#include "changes/copy_after_removal.h"

#include <functional>
#include <string>

#include "change_engine_fixture.h"

namespace {

const std::wstring kStore = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Appx\\AppxAllUserStore";
const std::wstring kProvisioned = kStore + L"\\Applications";
const std::wstring kThisAccount = kStore + L"\\" + sim::kThisUser;
const std::wstring kOtherAccount = kStore + L"\\S-1-5-21-3623811015-3361044348-30300820-1002";
constexpr wchar_t kNews[] = L"\\Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";
constexpr wchar_t kWeather[] = L"\\Microsoft.BingWeather_4.53.52331.0_x64__8wekyb3d8bbwe";
constexpr int kNewsItem = 3;

struct StoreCase {
    const char* name;
    std::function<void(sim::RegistryHive&)> arrange;
    CopyAfterRemoval result;
};

class CopyAfterRemovalTest : public ChangeEngineTest, public ::testing::WithParamInterface<StoreCase> {};

// The store as Windows keeps it for one account that has News, and its own keys.
void OnlyThisAccountHasNews(sim::RegistryHive& hive) {
    hive.machineKeys = {kStore + L"\\Config", kStore + L"\\Deleted", kProvisioned + kWeather,
                        kThisAccount + kNews, kOtherAccount + kWeather};
}

TEST_P(CopyAfterRemovalTest, OnlyWhatTheStoreShowsPlainly) {
    const StoreCase& c = GetParam();
    c.arrange(machine().registry);
    EXPECT_EQ(FindCopyAfterRemoval(kNewsItem), c.result);
    EXPECT_TRUE(machine().registry.keys.empty()); // nothing written
}

INSTANTIATE_TEST_SUITE_P(
    Stores, CopyAfterRemovalTest,
    ::testing::Values(StoreCase{"OnlyThisAccountHoldsIt", OnlyThisAccountHasNews, NoCopyStays},
                      StoreCase{"ProvisionedForNewAccounts",
                                [](sim::RegistryHive& hive) {
                                    OnlyThisAccountHasNews(hive);
                                    hive.machineKeys.insert(kProvisioned + kNews);
                                },
                                CopyStays},
                      StoreCase{"AnotherAccountHoldsIt",
                                [](sim::RegistryHive& hive) {
                                    OnlyThisAccountHasNews(hive);
                                    hive.machineKeys.insert(
                                        kOtherAccount + L"\\Microsoft.BingNews_4.50.1.0_x64__8wekyb3d8bbwe");
                                },
                                CopyStays},
                      // Another package whose name only begins like it is not a copy.
                      StoreCase{"ALongerNameIsAnotherPackage",
                                [](sim::RegistryHive& hive) {
                                    OnlyThisAccountHasNews(hive);
                                    hive.machineKeys.insert(
                                        kOtherAccount +
                                        L"\\Microsoft.BingNewsPro_1.0.0.0_x64__8wekyb3d8bbwe");
                                },
                                NoCopyStays},
                      StoreCase{"NoStore", [](sim::RegistryHive&) {}, CopyUnknown},
                      StoreCase{"AnotherAccountCannotBeRead",
                                [](sim::RegistryHive& hive) {
                                    OnlyThisAccountHasNews(hive);
                                    hive.machineKeysDenied.insert(kOtherAccount);
                                },
                                CopyUnknown},
                      StoreCase{"TheProvisionedListCannotBeRead",
                                [](sim::RegistryHive& hive) {
                                    OnlyThisAccountHasNews(hive);
                                    hive.machineKeysDenied.insert(kProvisioned);
                                },
                                CopyUnknown},
                      StoreCase{"TheStoreCannotBeListed",
                                [](sim::RegistryHive& hive) {
                                    OnlyThisAccountHasNews(hive);
                                    hive.machineKeysDenied.insert(kStore);
                                },
                                CopyUnknown},
                      // A store that does not show this account's own package says nothing of the others.
                      StoreCase{"ThisAccountsPackageIsNotListed",
                                [](sim::RegistryHive& hive) {
                                    hive.machineKeys = {kProvisioned + kWeather, kThisAccount + kWeather};
                                },
                                CopyUnknown}),
    [](const ::testing::TestParamInfo<StoreCase>& test) { return std::string(test.param.name); });

TEST_F(ChangeEngineTest, AnUnknownOwnAccountTellsNothing) {
    OnlyThisAccountHasNews(machine().registry);
    machine().Fail(sim::Call::ConvertSidToStringSidW, os::kErrorAccessDenied);
    EXPECT_EQ(FindCopyAfterRemoval(kNewsItem), CopyUnknown);
}

// The review finds it for the apps it will remove, after its own scan.
TEST_F(ChangeEngineTest, TheReviewFindsItForEachAppItWillRemove) {
    OnlyThisAccountHasNews(machine().registry);
    machine().registry.machineKeys.insert(kThisAccount + kWeather);
    machine().registry.machineKeys.insert(kThisAccount + L"\\Microsoft.Todos_0.1.0.0_x64__8wekyb3d8bbwe");
    LookAt(PageRemoveApps, {1, 3, 4});
    machine().inventory.packages.erase(machine().inventory.packages.begin() + 1); // Weather gone meanwhile
    PressApply();
    ASSERT_EQ(appState.itemStatus[3], Ready);
    ASSERT_EQ(appState.itemStatus[4], AlreadySet);
    const CopyAfterRemoval* copies = appState.reviewSnapshot.copyAfterRemoval;
    EXPECT_EQ(copies[1], CopyUnknown); // a setting
    EXPECT_EQ(copies[3], NoCopyStays);
    EXPECT_EQ(copies[4], CopyUnknown); // nothing to remove
    EXPECT_EQ(copies[9], CopyUnknown); // not selected
}

} // namespace
