#include "changes/app_scripts.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "support/system_test.h"

namespace {

const std::wstring kNewsFullName = L"Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";

class AppScriptsTest : public SystemTest {
  protected:
    sim::PowerShellHost& host() { return machine().powerShell; }
    std::vector<sim::StorePackage>& packages() { return machine().inventory.packages; }
    bool NewsInstalled() {
        for (const sim::StorePackage& package : packages()) {
            if (package.name == L"Microsoft.BingNews") {
                return true;
            }
        }
        return false;
    }
    sim::StorePackage& News() {
        for (sim::StorePackage& package : packages()) {
            if (package.name == L"Microsoft.BingNews") {
                return package;
            }
        }
        throw std::logic_error("no news package");
    }
};

TEST_F(AppScriptsTest, FillsTheRegisterScriptInPlaceholderOrder) {
    wchar_t script[kAppScriptUnits];
    ASSERT_TRUE(FillAppRegisterScript(3, true, script));
    EXPECT_EQ(
        std::wstring(script),
        L"$ErrorActionPreference='Stop';$family='Microsoft.BingNews_8wekyb3d8bbwe';$p=@(Get-AppxPackage "
        L"-Name 'Microsoft.BingNews' -PackageTypeFilter Main);if(!$p.Count -and 1){Add-AppxPackage "
        L"-RegisterByFamilyName -MainPackage $family -ErrorAction Stop;$p=@(Get-AppxPackage -Name "
        L"'Microsoft.BingNews' -PackageTypeFilter "
        L"Main)};if(!$p.Count){[Console]::WriteLine('Missing')}elseif($p.Count -eq 1 -and "
        L"$p[0].PackageFamilyName -ceq $family -and $p[0].Status -eq "
        L"'Ok'){[Console]::WriteLine('Present')}else{exit 2};exit 0");
    ASSERT_TRUE(FillAppRegisterScript(9, false, script));
    EXPECT_NE(std::wstring(script).find(L"if(!$p.Count -and 0){"), std::wstring::npos);
    EXPECT_FALSE(FillAppRegisterScript(2, false, script)); // not an app item
}

TEST_F(AppScriptsTest, FillsTheRemovalScriptWithTheFullName) {
    wchar_t script[kAppScriptUnits];
    ASSERT_TRUE(FillAppRemoveScript(3, kNewsFullName.c_str(), script));
    EXPECT_EQ(
        std::wstring(script),
        L"$ErrorActionPreference='Stop';$p=@(Get-AppxPackage -Name 'Microsoft.BingNews' -PackageTypeFilter "
        L"Main);if($p.Count -eq 0){[Console]::WriteLine('ALREADY_ABSENT');exit 0};if($p.Count -ne 1 -or "
        L"$p[0].PackageFullName -cne 'Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe' -or "
        L"$p[0].NonRemovable -or $p[0].IsFramework -or $p[0].IsDevelopmentMode -or $p[0].Status -ne "
        L"'Ok'){exit 2};Remove-AppxPackage -Package $p[0].PackageFullName;if(Get-AppxPackage -Name "
        L"'Microsoft.BingNews'){exit 3};exit 0");
}

TEST_F(AppScriptsTest, NoFilledScriptHoldsADoubleQuoteOrOutgrowsItsBuffer) {
    for (int item = kFirstAppItem; item < kCatalogueItemCount; ++item) {
        SCOPED_TRACE(item);
        wchar_t script[kAppScriptUnits];
        for (bool registerApp : {false, true}) {
            ASSERT_TRUE(FillAppRegisterScript(item, registerApp, script));
            EXPECT_EQ(std::wstring(script).find(L'"'), std::wstring::npos);
        }
        // The longest full name the check lets through still fits.
        const std::wstring head = std::wstring(catalogue[item].packageName) + L"_";
        const std::wstring tail = std::wstring(L"_") + catalogue[item].publisherId;
        const std::wstring longest = head + std::wstring(239 - head.size() - tail.size(), L'9') + tail;
        ASSERT_TRUE(FillAppRemoveScript(item, longest.c_str(), script));
        EXPECT_EQ(std::wstring(script).find(L'"'), std::wstring::npos);
        EXPECT_NE(std::wstring(script).find(L"'" + longest + L"'"), std::wstring::npos);
    }
}

// --- how the output and the exit code are read ------------------------------------

struct CheckOutputCase {
    const char* name;
    std::string output;
    uint32_t exitCode;
    AppCheckResult result;
};

class CheckOutputTest : public AppScriptsTest, public ::testing::WithParamInterface<CheckOutputCase> {};

TEST_P(CheckOutputTest, OnlyTheWordAndOneLineEndCount) {
    const CheckOutputCase& c = GetParam();
    host().outputReplaced = true;
    host().replacementOutput = c.output;
    host().exitCode = c.exitCode;
    EXPECT_EQ(CheckOrRegisterApp(3, false), c.result);
    ASSERT_EQ(host().commands.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckOutputTest,
    ::testing::Values(CheckOutputCase{"MissingCrLf", "Missing\r\n", 0, AppMissing},
                      CheckOutputCase{"MissingLf", "Missing\n", 0, AppMissing},
                      CheckOutputCase{"PresentCrLf", "Present\r\n", 0, AppPresent},
                      CheckOutputCase{"PresentLf", "Present\n", 0, AppPresent},
                      CheckOutputCase{"PresentWithoutLineEnd", "Present", 0, AppCheckFailed},
                      CheckOutputCase{"MissingWithoutLineEnd", "Missing", 0, AppCheckFailed},
                      CheckOutputCase{"WarningBeforePresent", "WARNING: slow\r\nPresent\r\n", 0,
                                      AppCheckFailed},
                      CheckOutputCase{"ALineAfterPresent", "Present\r\nMissing\r\n", 0, AppCheckFailed},
                      CheckOutputCase{"TwoLineEnds", "Present\r\n\r\n", 0, AppCheckFailed},
                      CheckOutputCase{"CrAlone", "Present\r", 0, AppCheckFailed},
                      CheckOutputCase{"LowerCase", "present\r\n", 0, AppCheckFailed},
                      CheckOutputCase{"Nothing", "", 0, AppCheckFailed},
                      CheckOutputCase{"PresentButExit2", "Present\r\n", 2, AppCheckFailed},
                      CheckOutputCase{"MissingButTerminatingError", "Missing\r\n", 1, AppCheckFailed}),
    [](const ::testing::TestParamInfo<CheckOutputCase>& test) { return std::string(test.param.name); });

struct RemoveOutputCase {
    const char* name;
    std::string output;
    uint32_t exitCode;
    AppRemoveResult result;
};

class RemoveOutputTest : public AppScriptsTest, public ::testing::WithParamInterface<RemoveOutputCase> {};

TEST_P(RemoveOutputTest, ReadsTheLineThatHoldsTheWordAloneAndTheExitCode) {
    const RemoveOutputCase& c = GetParam();
    host().outputReplaced = true;
    host().replacementOutput = c.output;
    host().exitCode = c.exitCode;
    EXPECT_EQ(RemoveApp(3, kNewsFullName.c_str()), c.result);
    ASSERT_EQ(host().commands.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveOutputTest,
    ::testing::Values(
        RemoveOutputCase{"AlreadyAbsent", "ALREADY_ABSENT\r\n", 0, AppAlreadyAbsent},
        RemoveOutputCase{"AlreadyAbsentLf", "ALREADY_ABSENT\n", 0, AppAlreadyAbsent},
        RemoveOutputCase{"AlreadyAbsentWithoutLineEnd", "ALREADY_ABSENT", 0, AppAlreadyAbsent},
        // The console host writes a cmdlet's warning to standard output, as a
        // line of its own, before or after the answer.
        RemoveOutputCase{"WarningBeforeAlreadyAbsent",
                         "WARNING: The package is being serviced.\r\nALREADY_ABSENT\r\n", 0,
                         AppAlreadyAbsent},
        RemoveOutputCase{"WarningsAroundAlreadyAbsent", "WARNING: one\nALREADY_ABSENT\nWARNING: two\n", 0,
                         AppAlreadyAbsent},
        RemoveOutputCase{"TwoAnswers", "ALREADY_ABSENT\r\nALREADY_ABSENT\r\n", 0, AppRemoveFailed},
        RemoveOutputCase{"TheWordWithinALine", "WARNING: ALREADY_ABSENT\r\n", 0, AppRemoveFailed},
        RemoveOutputCase{"AlreadyAbsentAndMore", "ALREADY_ABSENT and more", 0, AppRemoveFailed},
        RemoveOutputCase{"AWarningAndNoAnswer", "WARNING: The package is being serviced.\r\n", 0,
                         AppRemoveFailed},
        RemoveOutputCase{"Removed", "", 0, AppRemoved},
        RemoveOutputCase{"ShortOfTheWord", "ALREADY_ABSEN\r\n", 0, AppRemoveFailed},
        RemoveOutputCase{"Exit2", "", 2, AppRemoveFailed}, RemoveOutputCase{"Exit3", "", 3, AppRemoveFailed},
        RemoveOutputCase{"AlreadyAbsentButExit1", "ALREADY_ABSENT\r\n", 1, AppRemoveFailed}),
    [](const ::testing::TestParamInfo<RemoveOutputCase>& test) { return std::string(test.param.name); });

TEST_F(AppScriptsTest, ARunThatStartsNoProcessFailsBothScripts) {
    host().installed = false;
    EXPECT_EQ(CheckOrRegisterApp(3, false), AppCheckFailed);
    EXPECT_EQ(RemoveApp(3, kNewsFullName.c_str()), AppRemoveFailed);
}

// --- the simulated machine's Store packages ----------------------------------------

TEST_F(AppScriptsTest, RemovesTheReviewedPackageAndRegistersItAgainFromItsCopy) {
    EXPECT_EQ(CheckOrRegisterApp(3, false), AppPresent);
    EXPECT_EQ(RemoveApp(3, kNewsFullName.c_str()), AppRemoved);
    EXPECT_FALSE(NewsInstalled());
    EXPECT_EQ(RemoveApp(3, kNewsFullName.c_str()), AppAlreadyAbsent);
    EXPECT_EQ(CheckOrRegisterApp(3, false), AppMissing);
    EXPECT_EQ(CheckOrRegisterApp(3, true), AppPresent);
    EXPECT_TRUE(NewsInstalled());
}

struct StoreCase {
    const char* name;
    void (*arrange)(std::vector<sim::StorePackage>& packages, sim::StorePackage& news);
    AppRemoveResult removal;
    bool stillInstalled;
    AppCheckResult check;
};

class StoreBehaviourTest : public AppScriptsTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreBehaviourTest, RemovesOnlyTheOneExpectedHealthyPackage) {
    const StoreCase& c = GetParam();
    c.arrange(packages(), News());
    EXPECT_EQ(RemoveApp(3, kNewsFullName.c_str()), c.removal);
    EXPECT_EQ(NewsInstalled(), c.stillInstalled);
    EXPECT_EQ(CheckOrRegisterApp(3, false), c.check);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreBehaviourTest,
    ::testing::Values(
        StoreCase{"Healthy", [](std::vector<sim::StorePackage>&, sim::StorePackage&) {}, AppRemoved, false,
                  AppMissing},
        StoreCase{"RegisteredTwice",
                  [](std::vector<sim::StorePackage>& all, sim::StorePackage& news) {
                      sim::StorePackage second = news;
                      second.fullName = L"Microsoft.BingNews_4.56.0.0_x64__8wekyb3d8bbwe";
                      all.push_back(second);
                  },
                  AppRemoveFailed, true, AppCheckFailed},
        StoreCase{"UpdatedSinceTheReview",
                  [](std::vector<sim::StorePackage>&, sim::StorePackage& news) {
                      news.fullName = L"Microsoft.BingNews_4.56.0.0_x64__8wekyb3d8bbwe";
                  },
                  AppRemoveFailed, true, AppPresent},
        StoreCase{"AnotherFamily",
                  [](std::vector<sim::StorePackage>&, sim::StorePackage& news) {
                      news.fullName = L"Microsoft.BingNews_4.55.62231.0_x64__otherpublisher";
                  },
                  AppRemoveFailed, true, AppCheckFailed},
        StoreCase{"NotOk",
                  [](std::vector<sim::StorePackage>&, sim::StorePackage& news) { news.status = L"Staged"; },
                  AppRemoveFailed, true, AppCheckFailed},
        StoreCase{"NonRemovable",
                  [](std::vector<sim::StorePackage>&, sim::StorePackage& news) { news.nonRemovable = true; },
                  AppRemoveFailed, true, AppPresent},
        StoreCase{"Locked",
                  [](std::vector<sim::StorePackage>&, sim::StorePackage& news) { news.locked = true; },
                  AppRemoveFailed, true, AppPresent},
        StoreCase{"StaysAfterRemoval",
                  [](std::vector<sim::StorePackage>&, sim::StorePackage& news) { news.sticky = true; },
                  AppRemoveFailed, true, AppPresent}),
    [](const ::testing::TestParamInfo<StoreCase>& test) { return std::string(test.param.name); });

TEST_F(AppScriptsTest, RegisteringWithoutALocalCopyFails) {
    News().localCopy = false;
    ASSERT_EQ(RemoveApp(3, kNewsFullName.c_str()), AppRemoved);
    EXPECT_EQ(CheckOrRegisterApp(3, true), AppCheckFailed);
    EXPECT_FALSE(NewsInstalled());
}

TEST_F(AppScriptsTest, AFailingPackageQueryFailsBothScripts) {
    machine().inventory.packageQueryFails = true;
    EXPECT_EQ(CheckOrRegisterApp(3, false), AppCheckFailed);
    EXPECT_EQ(RemoveApp(3, kNewsFullName.c_str()), AppRemoveFailed);
}

// --- a full name that could change what the script does never reaches it ----------

class UnsafeFullNameTest : public AppScriptsTest, public ::testing::WithParamInterface<std::wstring> {};

TEST_P(UnsafeFullNameTest, NeverReachesTheRemovalScript) {
    const std::wstring& fullName = GetParam();
    wchar_t script[kAppScriptUnits];
    EXPECT_FALSE(FillAppRemoveScript(3, fullName.c_str(), script));
    EXPECT_EQ(std::wstring(script), L"");
    EXPECT_EQ(RemoveApp(3, fullName.c_str()), AppRemoveFailed);
    EXPECT_TRUE(host().commands.empty());
    EXPECT_TRUE(NewsInstalled());
}

INSTANTIATE_TEST_SUITE_P(Names, UnsafeFullNameTest,
                         ::testing::Values(L"Microsoft.BingNews_1.0'x_x64__8wekyb3d8bbwe",
                                           L"Microsoft.BingNews_1.0';Remove-Item C:\\x;'_8wekyb3d8bbwe",
                                           L"Microsoft.BingNews_1.0;x_x64__8wekyb3d8bbwe",
                                           L"Microsoft.BingNews_1.0 x_x64__8wekyb3d8bbwe",
                                           L"Microsoft.BingNews_1.0\"x_x64__8wekyb3d8bbwe",
                                           L"Microsoft.BingNews_1.0$(x)_x64__8wekyb3d8bbwe",
                                           L"Microsoft.BingNews_1.0`x_x64__8wekyb3d8bbwe",
                                           L"Microsoft.BingNews_1.0\u00e9_x64__8wekyb3d8bbwe",
                                           L"Microsoft.BingNews_1.0\u2019_x64__8wekyb3d8bbwe",
                                           L"Microsoft.BingWeather_1.0_x64__8wekyb3d8bbwe"));

} // namespace
