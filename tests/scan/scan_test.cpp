#include "scan/scan.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/power_schemes.h"
#include "os/registry.h"
#include "scan/inventory.h"
#include "scan_fixture.h"

namespace {

constexpr os::Guid kCustomScheme{
    0xe9a42b02, 0xd5df, 0x448d, {0xaa, 0x00, 0x03, 0xf1, 0x47, 0x49, 0xeb, 0x61}};

TEST_F(ScanTest, ATypicalEligiblePcIsReadCompletely) {
    RunScan();
    ASSERT_EQ(machine().powerShell.commands.size(), 1u);
    EXPECT_EQ(machine().powerShell.commands[0], InventoryScript);

    EXPECT_EQ(std::wstring(LookupInventory(L"os")), L"Microsoft Windows 11 Pro   /   Build 22631");
    EXPECT_EQ(std::wstring(LookupInventory(L"cpu")), L"Intel(R) Core(TM) i7-14700K   /   28 threads");
    EXPECT_EQ(scan().eligible, 1);
    EXPECT_EQ(scan().cpuKind, CpuKind::Intel);
    EXPECT_EQ(std::wstring(scan().activeScheme), kBalancedScheme);
    EXPECT_EQ(scan().maxProcessorStateAc, 100);
    EXPECT_EQ(scan().changeOffered[0], 0); // already on Balanced
    EXPECT_EQ(scan().changeOffered[1], 1);
    EXPECT_EQ(scan().changeOffered[2], 1);
    EXPECT_EQ(scan().animationState[1], 1);
    EXPECT_EQ(scan().animationState[2], 1);
    for (int item = kFirstAppItem; item < kCatalogueItemCount; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(scan().seenCount[item], 1);
        EXPECT_EQ(scan().changeOffered[item], 1);
        EXPECT_TRUE(IsValidPackageFullName(catalogue[item].installedFullName, catalogue[item].packageName,
                                           catalogue[item].publisherId));
    }
    EXPECT_EQ(std::wstring(catalogue[3].installedFullName),
              L"Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe");
    EXPECT_EQ(std::wstring(scan().displaySummary), L"1920 x 1080    /    60 Hz");
}

// PowerShell 7 prints a NUL that a value holds, and every line after it.
TEST_F(ScanTest, ANulInsideAValueIsLeftOutAndTheScanReadsOn) {
    facts().videoControllers = {{std::wstring(L"Radeon\0 RX 7800 XT", 18), L"31.0.24033.1003"}};
    RunScan();
    EXPECT_EQ(std::wstring(LookupInventory(L"gpu0")), L"Radeon RX 7800 XT   /   31.0.24033.1003");
    EXPECT_EQ(std::wstring(LookupInventory(L"done")), L"1");
    EXPECT_EQ(scan().eligible, 1);
}

// One line per display adapter: 27 of them are more lines than the store holds.
TEST_F(ScanTest, ManyDisplayAdaptersStillLeaveTheOtherFactsAndTheEndMarker) {
    facts().videoControllers.clear();
    for (int i = 0; i < 27; ++i) {
        facts().videoControllers.push_back({L"Virtual Display " + std::to_wstring(i), L"1.0"});
    }
    RunScan();
    EXPECT_EQ(std::wstring(LookupInventory(L"gpu0")), L"Virtual Display 0   /   1.0");
    EXPECT_EQ(std::wstring(LookupInventory(L"gpus")), L"27");
    EXPECT_EQ(std::wstring(LookupInventory(L"cores")), L"20");
    EXPECT_EQ(std::wstring(LookupInventory(L"done")), L"1");
    EXPECT_EQ(scan().eligible, 1);
    EXPECT_EQ(scan().changeOffered[3], 1); // the apps line is read too
}

TEST_F(ScanTest, OnlyReadsTheSystem) {
    RunScan();
    for (const std::string& call : machine().calls) {
        EXPECT_EQ(call.find("RegSetValueExW"), std::string::npos) << call;
        EXPECT_EQ(call.find("RegDeleteValueW"), std::string::npos) << call;
        EXPECT_EQ(call.find("RegCreateKeyExW"), std::string::npos) << call;
        EXPECT_EQ(call.find("PowerSetActiveScheme"), std::string::npos) << call;
        EXPECT_EQ(call.find("SPI_SET"), std::string::npos) << call;
    }
    // The records are read in the order Plan, Controls, Windows.
    std::vector<std::string> reads;
    std::copy_if(machine().calls.begin(), machine().calls.end(), std::back_inserter(reads),
                 [](const std::string& call) { return call.rfind("RegGetValueW", 0) == 0; });
    EXPECT_EQ(reads, (std::vector<std::string>{"RegGetValueW Plan", "RegGetValueW Controls",
                                               "RegGetValueW Windows"}));
}

// --- processor kind and eligibility -----------------------------------------------

struct ProcessorCase {
    const char* name;
    const wchar_t* vendor;
    const wchar_t* cpu;
    CpuKind kind;
};

class ProcessorKindTest : public ScanTest, public ::testing::WithParamInterface<ProcessorCase> {};

TEST_P(ProcessorKindTest, ComesFromTheExactVendorAndTheTwoX3dSpellings) {
    const ProcessorCase& c = GetParam();
    UseProcessor(c.vendor, c.cpu);
    RunScan();
    EXPECT_EQ(scan().cpuKind, c.kind);
    EXPECT_EQ(scan().eligible, c.kind != CpuKind::Unknown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessorKindTest,
    ::testing::Values(
        ProcessorCase{"Intel", L"GenuineIntel", L"Intel(R) Core(TM) i5-12400F", CpuKind::Intel},
        ProcessorCase{"IntelNamedX3D", L"GenuineIntel", L"Engineering X3D sample", CpuKind::Intel},
        ProcessorCase{"AmdX3D", L"AuthenticAMD", L"AMD Ryzen 7 7800X3D 8-Core Processor", CpuKind::AmdX3d},
        ProcessorCase{"AmdLowerX3d", L"AuthenticAMD", L"AMD Ryzen 9 9950x3d", CpuKind::AmdX3d},
        ProcessorCase{"AmdMixedCaseX3d", L"AuthenticAMD", L"AMD Ryzen 7 5800X3d", CpuKind::Amd},
        ProcessorCase{"Amd", L"AuthenticAMD", L"AMD Ryzen 5 7600X 6-Core Processor", CpuKind::Amd},
        ProcessorCase{"VendorInLowerCase", L"genuineintel", L"Intel(R) Core(TM) i5", CpuKind::Unknown},
        ProcessorCase{"VendorWithATrailingBlank", L"AuthenticAMD ", L"AMD Ryzen 7 7800X3D", CpuKind::Unknown},
        ProcessorCase{"OtherVendor", L"CentaurHauls", L"VIA Nano", CpuKind::Unknown}),
    [](const ::testing::TestParamInfo<ProcessorCase>& test) { return std::string(test.param.name); });

TEST_F(ScanTest, TwoProcessorObjectsGiveUnknownAndNoEligibility) {
    facts().processors = {sim::Processor{L"GenuineIntel", L"Intel(R) Xeon(R) Gold 6430", 32},
                          sim::Processor{L"GenuineIntel", L"Intel(R) Xeon(R) Gold 6430", 32}};
    RunScan();
    EXPECT_EQ(LookupInventory(L"vendor"), kUnavailable);
    EXPECT_EQ(std::wstring(LookupInventory(L"cores")), L"32"); // the store was filled
    EXPECT_EQ(scan().cpuKind, CpuKind::Unknown);
    EXPECT_EQ(scan().eligible, 0);
}

struct GateCase {
    const wchar_t* build;
    const wchar_t* productType;
    bool eligible;
};

class EligibilityTest : public ScanTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(EligibilityTest, NeedsBuild22000AndAWorkstation) {
    facts().buildNumber = GetParam().build;
    facts().productType = GetParam().productType;
    RunScan();
    EXPECT_EQ(scan().eligible, GetParam().eligible ? 1 : 0);
    EXPECT_EQ(scan().cpuKind, CpuKind::Intel);
}

INSTANTIATE_TEST_SUITE_P(Cases, EligibilityTest,
                         ::testing::Values(GateCase{L"21999", L"1", false}, GateCase{L"22000", L"1", true},
                                           GateCase{L"19045", L"1", false}, GateCase{L"26100", L"1", true},
                                           GateCase{L"22631", L"3", false}, GateCase{L"22631", L"2", false},
                                           GateCase{L"", L"1", false}));

struct LockedReasonCase {
    const char* name;
    void (*setUp)(sim::Machine& m);
    const wchar_t* reason;
};

class LockedReasonTest : public ScanTest, public ::testing::WithParamInterface<LockedReasonCase> {};

TEST_P(LockedReasonTest, NamesTheFirstRequirementThePcMisses) {
    const LockedReasonCase& c = GetParam();
    c.setUp(machine());
    RunScan();
    EXPECT_EQ(scan().eligible, 0);
    EXPECT_EQ(std::wstring(scan().lockedReason), c.reason);
    EXPECT_EQ(std::wstring(LockedReason()), c.reason);
}

constexpr wchar_t kNoAnswer[] =
    L"Windows PowerShell and CIM did not answer; Quillmarsh reads this PC through them.";

INSTANTIATE_TEST_SUITE_P(
    Cases, LockedReasonTest,
    ::testing::Values(
        LockedReasonCase{"Windows10", [](sim::Machine& m) { m.inventory.buildNumber = L"19045"; },
                         L"This PC runs Windows 10 (build 19045); Quillmarsh needs Windows 11."},
        LockedReasonCase{"LastBuildBefore11", [](sim::Machine& m) { m.inventory.buildNumber = L"21999"; },
                         L"This PC runs Windows 10 (build 21999); Quillmarsh needs Windows 11."},
        LockedReasonCase{"Windows81", [](sim::Machine& m) { m.inventory.buildNumber = L"9600"; },
                         L"This PC runs an earlier Windows (build 9600); Quillmarsh needs Windows 11."},
        // The build comes first: an old server names its Windows.
        LockedReasonCase{"OldServer",
                         [](sim::Machine& m) {
                             m.inventory.buildNumber = L"17763";
                             m.inventory.productType = L"3";
                         },
                         L"This PC runs Windows 10 (build 17763); Quillmarsh needs Windows 11."},
        LockedReasonCase{
            "Server", [](sim::Machine& m) { m.inventory.productType = L"3"; },
            L"This PC runs a server edition of Windows; Quillmarsh needs a Windows 11 workstation "
            L"edition."},
        LockedReasonCase{
            "DomainController", [](sim::Machine& m) { m.inventory.productType = L"2"; },
            L"This PC runs a server edition of Windows; Quillmarsh needs a Windows 11 workstation "
            L"edition."},
        LockedReasonCase{"TwoProcessors",
                         [](sim::Machine& m) {
                             m.inventory.processors = {sim::Processor{L"GenuineIntel", L"Xeon", 32},
                                                       sim::Processor{L"GenuineIntel", L"Xeon", 32}};
                         },
                         L"This PC reports more than one processor; Quillmarsh needs a single AMD or Intel "
                         L"processor."},
        LockedReasonCase{
            "OtherVendor",
            [](sim::Machine& m) {
                m.inventory.processors = {sim::Processor{L"CentaurHauls", L"VIA", 4}};
            },
            L"This PC's processor is from CentaurHauls; Quillmarsh needs an AMD or Intel processor."},
        LockedReasonCase{"EmptyVendor",
                         [](sim::Machine& m) {
                             m.inventory.processors = {sim::Processor{L"", L"Unnamed", 4}};
                         },
                         L"This PC's processor is from an unnamed maker; Quillmarsh needs an AMD or Intel "
                         L"processor."},
        LockedReasonCase{"NoPowerShell", [](sim::Machine& m) { m.powerShell.installed = false; }, kNoAnswer},
        LockedReasonCase{"FailedRun", [](sim::Machine& m) { m.powerShell.exitCode = 1; }, kNoAnswer},
        // A script that stops early is not read as a Windows 10 PC.
        LockedReasonCase{"NoDoneLine",
                         [](sim::Machine& m) {
                             m.inventory.reachesEnd = false;
                             m.inventory.buildNumber = L"19045";
                         },
                         kNoAnswer}),
    [](const ::testing::TestParamInfo<LockedReasonCase>& test) { return std::string(test.param.name); });

TEST_F(ScanTest, AnEligibleScanClearsTheReasonAndAFailedOneNamesItAgain) {
    facts().buildNumber = L"19045";
    RunScan();
    ASSERT_EQ(std::wstring(LockedReason()),
              L"This PC runs Windows 10 (build 19045); Quillmarsh needs Windows 11.");
    facts().buildNumber = L"22631";
    RunScan();
    EXPECT_EQ(scan().eligible, 1);
    EXPECT_EQ(std::wstring(scan().lockedReason), L"");
    machine().powerShell.installed = false;
    RunScan();
    EXPECT_EQ(std::wstring(LockedReason()), kNoAnswer);
}

// --- what a scan that stops early leaves ------------------------------------------

enum class StopAt { RunFails, NoDoneLine, NotEligible, End };

class EarlyStopTest : public ScanTest, public ::testing::WithParamInterface<StopAt> {
  protected:
    void SeedPreviousScan() {
        ScanResult& s = scan();
        s.eligible = 1;
        s.cpuKind = CpuKind::AmdX3d;
        CopyText(s.activeScheme, 64, L"previous scheme");
        s.maxProcessorStateAc = 42;
        for (int i = 0; i < kCatalogueItemCount; ++i) {
            s.changeOffered[i] = 1;
            s.seenCount[i] = 5;
            CopyText(catalogue[i].installedFullName, kPackageNameUnits, L"stale");
        }
        for (int i = 0; i < 3; ++i) {
            s.restoreOffered[i] = 1;
            s.animationState[i] = AnimationOff;
        }
        CopyText(s.rememberedPlan, 64, L"previous plan");
        CopyText(s.displaySummary, 128, L"previous summary");
        CopyText(s.refreshAdvice, 240, L"previous advice");
        appState.inventory.count = 5;
    }
};

TEST_P(EarlyStopTest, KeepsOrResetsEachGroupOfResults) {
    const StopAt stop = GetParam();
    SeedPreviousScan();
    if (stop == StopAt::RunFails) {
        machine().powerShell.exitCode = 1;
    } else if (stop == StopAt::NoDoneLine) {
        facts().reachesEnd = false;
    } else if (stop == StopAt::NotEligible) {
        facts().buildNumber = L"19045";
    }
    // Balanced is active and a Plan record names High performance: the end remembers it.
    PutRecord(L"Plan", kHighPerformanceScheme);
    RunScan();
    const ScanResult& s = scan();
    const bool parsed = stop != StopAt::RunFails;
    const bool finished = stop == StopAt::End;

    EXPECT_EQ(appState.inventory.count > 0, parsed);
    EXPECT_EQ(s.cpuKind, parsed ? CpuKind::Intel : CpuKind::AmdX3d);
    for (int item = kFirstAppItem; item < kCatalogueItemCount; ++item) {
        EXPECT_EQ(s.changeOffered[item], parsed ? 1 : 0) << item;
        EXPECT_EQ(s.seenCount[item], parsed ? 1 : 0) << item;
        EXPECT_EQ(std::wstring(catalogue[item].installedFullName).empty(), !parsed) << item;
    }
    EXPECT_EQ(s.eligible, finished ? 1 : 0);
    EXPECT_EQ(s.changeOffered[1], finished ? 1 : 0);
    EXPECT_EQ(s.changeOffered[2], finished ? 1 : 0);
    EXPECT_EQ(s.restoreOffered[0], finished ? 1 : 0);
    EXPECT_EQ(s.restoreOffered[1], 0);
    EXPECT_EQ(s.restoreOffered[2], 0);
    EXPECT_EQ(std::wstring(s.activeScheme), finished ? kBalancedScheme : L"previous scheme");
    EXPECT_EQ(s.maxProcessorStateAc, finished ? 100 : 42);
    EXPECT_EQ(s.animationState[1], finished ? 1 : 0);
    EXPECT_EQ(std::wstring(s.rememberedPlan), finished ? kHighPerformanceScheme : L"previous plan");
    EXPECT_EQ(std::wstring(s.displaySummary), finished ? L"1920 x 1080    /    60 Hz" : L"previous summary");
    EXPECT_NE(std::wstring(s.refreshAdvice) == L"previous advice", finished);
}

INSTANTIATE_TEST_SUITE_P(StopPoints, EarlyStopTest,
                         ::testing::Values(StopAt::RunFails, StopAt::NoDoneLine, StopAt::NotEligible,
                                           StopAt::End));

struct FailedRunCase {
    const char* name;
    void (*breakIt)(sim::Machine& m);
};

class FailedRunTest : public ScanTest, public ::testing::WithParamInterface<FailedRunCase> {};

TEST_P(FailedRunTest, LeavesAnEmptyStoreAndNoEligibility) {
    GetParam().breakIt(machine());
    RunScan();
    EXPECT_EQ(appState.inventory.count, 0);
    EXPECT_EQ(LookupInventory(L"os"), kUnavailable);
    EXPECT_EQ(scan().eligible, 0);
    EXPECT_EQ(scan().changeOffered[3], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRunTest,
    ::testing::Values(FailedRunCase{"NoPowerShell", [](sim::Machine& m) { m.powerShell.installed = false; }},
                      FailedRunCase{"NonZeroExit", [](sim::Machine& m) { m.powerShell.exitCode = 2; }},
                      FailedRunCase{"NoProcessor", [](sim::Machine& m) { m.inventory.processors.clear(); }},
                      FailedRunCase{"OutputTooLong",
                                    [](sim::Machine& m) { m.powerShell.appendedOutput.assign(262144, 'x'); }},
                      FailedRunCase{"ProcessCannotStart",
                                    [](sim::Machine& m) {
                                        m.Fail(sim::Call::CreateProcessW_PowerShell, os::kErrorFileNotFound);
                                    }}),
    [](const ::testing::TestParamInfo<FailedRunCase>& test) { return std::string(test.param.name); });

// --- app inventory ----------------------------------------------------------------

struct AppCase {
    const char* name;
    std::vector<sim::StorePackage> newsPackages; // every Microsoft.BingNews package of the user
    int seen;
    int offered;
    std::wstring fullName;
};

const std::wstring kNewsFullName = L"Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";

sim::StorePackage News(const std::wstring& fullName = kNewsFullName) {
    return sim::StorePackage{L"Microsoft.BingNews", fullName};
}

sim::StorePackage NewsWith(bool sim::StorePackage::*flag) {
    sim::StorePackage package = News();
    package.*flag = true;
    return package;
}

sim::StorePackage NewsWithStatus(const std::wstring& status) {
    sim::StorePackage package = News();
    package.status = status;
    return package;
}

class AppInventoryTest : public ScanTest, public ::testing::WithParamInterface<AppCase> {};

TEST_P(AppInventoryTest, OffersAnAppSeenOnceWithAPassingFullName) {
    const AppCase& c = GetParam();
    std::vector<sim::StorePackage>& packages = facts().packages;
    packages.erase(std::remove_if(packages.begin(), packages.end(),
                                  [](const sim::StorePackage& p) { return p.name == L"Microsoft.BingNews"; }),
                   packages.end());
    packages.insert(packages.begin(), c.newsPackages.begin(), c.newsPackages.end());
    RunScan();
    EXPECT_EQ(scan().seenCount[3], c.seen);
    EXPECT_EQ(scan().changeOffered[3], c.offered);
    if (c.offered) {
        EXPECT_EQ(std::wstring(catalogue[3].installedFullName), c.fullName);
    }
    EXPECT_EQ(scan().changeOffered[4], 1); // the other apps are unaffected
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppInventoryTest,
    ::testing::Values(
        AppCase{"Installed", {News()}, 1, 1, kNewsFullName}, AppCase{"NotInstalled", {}, 0, 0, L""},
        AppCase{
            "InstalledTwice", {News(), News(L"Microsoft.BingNews_4.56.1.0_x64__8wekyb3d8bbwe")}, 2, 0, L""},
        AppCase{"NameInAnotherCase",
                {sim::StorePackage{L"microsoft.bingnews", kNewsFullName}},
                1,
                1,
                kNewsFullName},
        AppCase{"NonRemovable", {NewsWith(&sim::StorePackage::nonRemovable)}, 1, 0, L""},
        AppCase{"Framework", {NewsWith(&sim::StorePackage::isFramework)}, 1, 0, L""},
        AppCase{"DevelopmentMode", {NewsWith(&sim::StorePackage::isDevelopmentMode)}, 1, 0, L""},
        AppCase{"StatusNotOk", {NewsWithStatus(L"NeedsRemediation")}, 1, 0, L""},
        AppCase{"StatusOkInAnotherCase", {NewsWithStatus(L"OK")}, 1, 1, kNewsFullName},
        AppCase{"FullNameOfAnotherPublisher", {News(L"Microsoft.BingNews_4.55.0.0_x64__contoso")}, 1, 0, L""},
        AppCase{"FullNameThatEndsTheQuotedString",
                {News(L"Microsoft.BingNews_1';Remove-AppxPackage x;'_x64__8wekyb3d8bbwe")},
                1,
                0,
                L""}),
    [](const ::testing::TestParamInfo<AppCase>& test) { return std::string(test.param.name); });

TEST_F(ScanTest, WithoutTheAppsLineNoAppIsOffered) {
    facts().packageQueryFails = true;
    RunScan();
    EXPECT_EQ(scan().eligible, 1);
    for (int item = kFirstAppItem; item < kCatalogueItemCount; ++item) {
        EXPECT_EQ(scan().changeOffered[item], 0) << item;
        EXPECT_EQ(scan().seenCount[item], 0) << item;
    }
}

TEST_F(ScanTest, AppOffersNeedTheAppsLineToReadAsANumber) {
    machine().powerShell.outputReplaced = true;
    machine().powerShell.replacementOutput =
        "build=22631\r\ntype=1\r\nvendor=GenuineIntel\r\ncpu=Intel\r\n"
        "seen=Microsoft.BingNews\r\npkg=Microsoft.BingNews_1.0.0.0_x64__8wekyb3d8bbwe\r\n"
        "pkg=Microsoft.BingNews_2.0.0.0_x64__8wekyb3d8bbwe\r\n"
        "seen=Microsoft.Todos\r\npkg=Microsoft.Todos_1.0.0.0_x64__8wekyb3d8bbwe\r\n"
        "apps=yes\r\ndone=1\r\n";
    RunScan();
    EXPECT_EQ(scan().changeOffered[3], 0);
    EXPECT_EQ(scan().changeOffered[9], 0);

    machine().powerShell.replacementOutput.replace(machine().powerShell.replacementOutput.find("apps=yes"), 8,
                                                   "apps=1");
    RunScan();
    EXPECT_EQ(scan().changeOffered[3], 1);
    // A later passing line replaces the earlier full name.
    EXPECT_EQ(std::wstring(catalogue[3].installedFullName), L"Microsoft.BingNews_2.0.0.0_x64__8wekyb3d8bbwe");
    EXPECT_EQ(scan().changeOffered[9], 1);
    EXPECT_EQ(scan().changeOffered[4], 0); // no seen line for it
}

// --- the Balanced switch ----------------------------------------------------------

struct BalancedCase {
    const char* name;
    const wchar_t* vendor;
    const wchar_t* cpu;
    bool laptop;
    os::Guid active;
    bool balancedInstalled;
    int offered;
};

class BalancedOfferTest : public ScanTest, public ::testing::WithParamInterface<BalancedCase> {};

TEST_P(BalancedOfferTest, IsMadeToDesktopsOnPowerSaverAndX3dDesktopsOnHighPerformance) {
    const BalancedCase& c = GetParam();
    UseProcessor(c.vendor, c.cpu);
    if (c.laptop) {
        UseLaptop();
    }
    machine().power.powerSchemes.push_back(sim::PowerScheme{kCustomScheme, 20, 100});
    machine().power.activeScheme = c.active;
    if (!c.balancedInstalled) {
        sim::RemovePowerScheme(os::kBalancedSchemeGuid);
    }
    RunScan();
    ASSERT_EQ(scan().eligible, 1);
    EXPECT_EQ(scan().changeOffered[0], c.offered);
}

const wchar_t kIntel[] = L"GenuineIntel";
const wchar_t kAmd[] = L"AuthenticAMD";
const wchar_t kCore[] = L"Intel(R) Core(TM) i7-14700K";
const wchar_t kRyzen[] = L"AMD Ryzen 7 7700X 8-Core Processor";
const wchar_t kRyzenX3d[] = L"AMD Ryzen 7 7800X3D 8-Core Processor";

INSTANTIATE_TEST_SUITE_P(
    Matrix, BalancedOfferTest,
    ::testing::Values(
        BalancedCase{"IntelDesktopOnPowerSaver", kIntel, kCore, false, os::kPowerSaverSchemeGuid, true, 1},
        BalancedCase{"IntelLaptopOnPowerSaver", kIntel, kCore, true, os::kPowerSaverSchemeGuid, true, 0},
        BalancedCase{"IntelDesktopOnHighPerformance", kIntel, kCore, false, os::kHighPerformanceSchemeGuid,
                     true, 0},
        BalancedCase{"AmdDesktopOnPowerSaver", kAmd, kRyzen, false, os::kPowerSaverSchemeGuid, true, 1},
        BalancedCase{"AmdDesktopOnHighPerformance", kAmd, kRyzen, false, os::kHighPerformanceSchemeGuid, true,
                     0},
        BalancedCase{"X3dDesktopOnHighPerformance", kAmd, kRyzenX3d, false, os::kHighPerformanceSchemeGuid,
                     true, 1},
        BalancedCase{"X3dDesktopOnPowerSaver", kAmd, kRyzenX3d, false, os::kPowerSaverSchemeGuid, true, 1},
        BalancedCase{"X3dLaptopOnHighPerformance", kAmd, kRyzenX3d, true, os::kHighPerformanceSchemeGuid,
                     true, 0},
        BalancedCase{"X3dDesktopOnBalanced", kAmd, kRyzenX3d, false, os::kBalancedSchemeGuid, true, 0},
        BalancedCase{"X3dDesktopOnACustomPlan", kAmd, kRyzenX3d, false, kCustomScheme, true, 0},
        BalancedCase{"BalancedNotInstalled", kIntel, kCore, false, os::kPowerSaverSchemeGuid, false, 0}),
    [](const ::testing::TestParamInfo<BalancedCase>& test) { return std::string(test.param.name); });

TEST_F(ScanTest, AWorkstationWithoutBatteryCountsAsADesktop) {
    facts().pcSystemType = 3;
    machine().power.activeScheme = os::kPowerSaverSchemeGuid;
    RunScan();
    EXPECT_EQ(scan().changeOffered[0], 1);
}

TEST_F(ScanTest, ADesktopWithABatteryIsNotOfferedBalanced) {
    facts().hasBattery = true;
    machine().power.activeScheme = os::kPowerSaverSchemeGuid;
    RunScan();
    EXPECT_EQ(LookupInventory(L"desktop"), kUnavailable);
    EXPECT_EQ(scan().changeOffered[0], 0);
}

// --- processor cap ----------------------------------------------------------------

struct CapCase {
    const char* name;
    uint32_t value;
    std::optional<sim::Call> failingCall;
    int32_t cap;
};

class ProcessorCapTest : public ScanTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(ProcessorCapTest, IsTheActiveSchemesAcMaximumOrMinusOne) {
    const CapCase& c = GetParam();
    sim::FindPowerScheme(os::kBalancedSchemeGuid)->maxProcessorStateAc = c.value;
    if (c.failingCall) {
        machine().Fail(*c.failingCall, os::kErrorProcNotFound);
    }
    RunScan();
    EXPECT_EQ(scan().maxProcessorStateAc, c.cap);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessorCapTest,
    ::testing::Values(CapCase{"Full", 100, std::nullopt, 100}, CapCase{"Capped", 65, std::nullopt, 65},
                      CapCase{"Zero", 0, std::nullopt, 0}, CapCase{"Above100", 101, std::nullopt, -1},
                      CapCase{"ReadFails", 100, sim::Call::PowerReadACValueIndex, -1},
                      CapCase{"ActiveSchemeUnknown", 100, sim::Call::PowerGetActiveScheme, -1}),
    [](const ::testing::TestParamInfo<CapCase>& test) { return std::string(test.param.name); });

TEST_F(ScanTest, AnUnknownActiveSchemeLeavesItEmptyAndOffersNoSwitch) {
    machine().Fail(sim::Call::PowerGetActiveScheme, os::kErrorCallNotImplemented);
    machine().power.activeScheme = os::kPowerSaverSchemeGuid;
    RunScan();
    EXPECT_EQ(scan().eligible, 1);
    EXPECT_EQ(std::wstring(scan().activeScheme), L"");
    EXPECT_EQ(scan().changeOffered[0], 0);
}

// --- restore offers ---------------------------------------------------------------

struct PlanCase {
    const char* name;
    std::wstring record; // empty: no record
    os::Guid active;
    int offered;
};

class PlanRestoreTest : public ScanTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(PlanRestoreTest, IsOfferedForASavedPlanWhileBalancedIsActive) {
    const PlanCase& c = GetParam();
    if (!c.record.empty()) {
        PutRecord(L"Plan", c.record);
    }
    machine().power.activeScheme = c.active;
    RunScan();
    EXPECT_EQ(scan().restoreOffered[0], c.offered);
    EXPECT_EQ(std::wstring(scan().rememberedPlan), c.offered ? c.record : L"");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanRestoreTest,
    ::testing::Values(
        PlanCase{"HighPerformanceWhileBalanced", kHighPerformanceScheme, os::kBalancedSchemeGuid, 1},
        PlanCase{"PowerSaverWhileBalanced", kPowerSaverScheme, os::kBalancedSchemeGuid, 1},
        PlanCase{"HighPerformanceWhilePowerSaver", kHighPerformanceScheme, os::kPowerSaverSchemeGuid, 0},
        PlanCase{"HighPerformanceWhileHighPerformance", kHighPerformanceScheme,
                 os::kHighPerformanceSchemeGuid, 0},
        PlanCase{"BalancedWhileBalanced", kBalancedScheme, os::kBalancedSchemeGuid, 0},
        PlanCase{"UpperCaseWhileBalanced", L"8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C", os::kBalancedSchemeGuid,
                 0},
        PlanCase{"TooLongForTheBuffer", std::wstring(kHighPerformanceScheme) + std::wstring(28, L' '),
                 os::kBalancedSchemeGuid, 0},
        PlanCase{"NoRecord", L"", os::kBalancedSchemeGuid, 0}),
    [](const ::testing::TestParamInfo<PlanCase>& test) { return std::string(test.param.name); });

TEST_F(ScanTest, APlanRecordOfAnotherTypeIsAbsent) {
    sim::PutRegistryDword(kRecoverySubkey, L"Plan", 1);
    RunScan();
    EXPECT_EQ(scan().restoreOffered[0], 0);
}

struct AnimationCase {
    const char* name;
    int item;
    const wchar_t* record; // null: no record
    int state;             // -1: Windows does not report it
    int restoreOffered;
    int changeOffered;
};

class AnimationOfferTest : public ScanTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(AnimationOfferTest, OffersTheChangeWhenOnAndTheRestoreWhenOffWithARecord) {
    const AnimationCase& c = GetParam();
    const bool controls = c.item == 1;
    if (c.record != nullptr) {
        PutRecord(controls ? L"Controls" : L"Windows", c.record);
    }
    int32_t& setting =
        controls ? machine().animations.clientAreaAnimation : machine().animations.minimizeAnimation;
    if (c.state < 0) {
        machine().Fail(controls ? sim::Call::SystemParametersInfoW_GetClientAreaAnimation
                                : sim::Call::SystemParametersInfoW_GetAnimation,
                       os::kErrorInvalidParameter);
    } else {
        setting = c.state;
    }
    RunScan();
    EXPECT_EQ(scan().animationState[c.item], c.state);
    EXPECT_EQ(scan().restoreOffered[c.item], c.restoreOffered);
    EXPECT_EQ(scan().changeOffered[c.item], c.changeOffered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationOfferTest,
    ::testing::Values(AnimationCase{"ControlsRecordWhileOff", 1, L"on", 0, 1, 0},
                      AnimationCase{"ControlsRecordWhileOn", 1, L"on", 1, 0, 1},
                      AnimationCase{"ControlsNoRecordWhileOn", 1, nullptr, 1, 0, 1},
                      AnimationCase{"ControlsNoRecordWhileOff", 1, nullptr, 0, 0, 0},
                      AnimationCase{"ControlsCapitalisedRecordWhileOff", 1, L"On", 0, 0, 0},
                      AnimationCase{"ControlsRecordWhileNotReported", 1, L"on", -1, 0, 0},
                      AnimationCase{"WindowsRecordWhileOff", 2, L"on", 0, 1, 0},
                      AnimationCase{"WindowsRecordWhileOn", 2, L"on", 1, 0, 1},
                      AnimationCase{"WindowsRecordWithATrailingBlank", 2, L"on ", 0, 0, 0}),
    [](const ::testing::TestParamInfo<AnimationCase>& test) { return std::string(test.param.name); });

TEST_F(ScanTest, ARecordThatCannotBeReadOffersNoRestoreButTheStateIsStillRead) {
    PutRecord(L"Controls", L"on");
    machine().animations.clientAreaAnimation = 0;
    machine().Fail(sim::Call::RegGetValueW, os::kErrorAccessDenied);
    RunScan();
    EXPECT_EQ(scan().animationState[1], 0);
    EXPECT_EQ(scan().restoreOffered[1], 0);
}

// A stored text with an embedded NUL ("on\0junk") or none at all: the scan offers
// no restore for a record the record functions would refuse to clear.
struct MalformedRecordCase {
    const char* name;
    int item;
    std::wstring stored; // the bytes stored, NULs included, plus one terminator
};

class MalformedRecordTest : public ScanTest, public ::testing::WithParamInterface<MalformedRecordCase> {};

TEST_P(MalformedRecordTest, OffersNoRestoreTheRecordFunctionsWouldRefuse) {
    const MalformedRecordCase& c = GetParam();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(c.stored.c_str());
    sim::PutRegistryValue(kRecoverySubkey, RecoveryValueName(c.item), os::kRegSz,
                          std::vector<uint8_t>(bytes, bytes + (c.stored.size() + 1) * sizeof(wchar_t)));
    machine().power.activeScheme = os::kBalancedSchemeGuid;
    machine().animations.clientAreaAnimation = 0;
    machine().animations.minimizeAnimation = 0;
    RunScan();
    EXPECT_EQ(scan().restoreOffered[c.item], 0);
    EXPECT_EQ(std::wstring(scan().rememberedPlan), L"");
    wchar_t text[kRecoveryValueUnits];
    EXPECT_EQ(ReadRecoveryValue(c.item, text), RecordUnusable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecordTest,
    ::testing::Values(MalformedRecordCase{"PlanWithJunkAfterANul", 0,
                                          std::wstring(kHighPerformanceScheme) + L'\0' + L"junk"},
                      MalformedRecordCase{"ControlsWithJunkAfterANul", 1, std::wstring(L"on\0junk", 7)},
                      MalformedRecordCase{"WindowsWithJunkAfterANul", 2, std::wstring(L"on\0junk", 7)},
                      MalformedRecordCase{"EmptyControls", 1, L""}, MalformedRecordCase{"EmptyPlan", 0, L""}),
    [](const ::testing::TestParamInfo<MalformedRecordCase>& test) { return std::string(test.param.name); });

TEST_F(ScanTest, AValidRecordIsOfferedAndReadAlikeByTheRecordFunctions) {
    PutRecord(L"Windows", L"on");
    machine().animations.minimizeAnimation = 0;
    RunScan();
    EXPECT_EQ(scan().restoreOffered[2], 1);
    wchar_t text[kRecoveryValueUnits];
    EXPECT_EQ(ReadRecoveryValue(2, text), RecordValid);
}

// --- display summary and refresh advice -------------------------------------------

struct RefreshCase {
    const char* name;
    uint32_t currentRate;
    std::vector<os::DisplayMode> modes;
    std::wstring advice;
};

const std::wstring kCheckRate = L"Check the primary display rate in Windows.";
const std::wstring kNoHigherAt60 = L"1920 x 1080    /    60 Hz. No higher rate detected at this resolution.";

os::DisplayMode Mode(uint32_t rate, uint32_t width = 1920, uint32_t height = 1080, uint32_t bits = 32,
                     uint32_t flags = 0) {
    return os::DisplayMode{width, height, bits, rate, flags};
}

class RefreshAdviceTest : public ScanTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshAdviceTest, NamesAHigherProgressiveRateAtTheSameResolution) {
    const RefreshCase& c = GetParam();
    machine().display.currentDisplayMode = Mode(c.currentRate);
    machine().display.displayModes = c.modes;
    RunScan();
    // 0 and 1 stand for the hardware's default, which names no rate.
    EXPECT_EQ(std::wstring(scan().displaySummary),
              L"1920 x 1080    /    " + (c.currentRate < 2 ? std::wstring(L"Unavailable")
                                                           : std::to_wstring(c.currentRate) + L" Hz"));
    EXPECT_EQ(std::wstring(scan().refreshAdvice), c.advice);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshAdviceTest,
    ::testing::Values(
        RefreshCase{"At60WithUpTo61", 60, {Mode(60), Mode(61)}, kNoHigherAt60},
        RefreshCase{"At60With62",
                    60,
                    {Mode(60), Mode(62)},
                    L"60 Hz active. Windows lists up to 62 Hz at this resolution. Check your monitor and "
                    L"cable before "
                    L"switching."},
        RefreshCase{
            "At60With144",
            60,
            {Mode(60), Mode(144), Mode(120)},
            L"60 Hz active. Windows lists up to 144 Hz at this resolution. Check your monitor and cable "
            L"before switching."},
        RefreshCase{"At60WithAnInterlaced144",
                    60,
                    {Mode(60), Mode(144, 1920, 1080, 32, os::kDisplayInterlaced)},
                    kNoHigherAt60},
        RefreshCase{"At60With144AtAnotherResolution", 60, {Mode(60), Mode(144, 2560, 1440)}, kNoHigherAt60},
        RefreshCase{"At60With144AtAnotherDepth", 60, {Mode(60), Mode(144, 1920, 1080, 16)}, kNoHigherAt60},
        RefreshCase{"At60WithNoModesListed", 60, {}, kNoHigherAt60},
        RefreshCase{"At144WithLowerRates",
                    144,
                    {Mode(60), Mode(120), Mode(144)},
                    L"1920 x 1080    /    144 Hz. No higher rate detected at this resolution."},
        RefreshCase{"HardwareDefault0", 0, {Mode(144)}, kCheckRate},
        RefreshCase{"HardwareDefault1", 1, {Mode(144)}, kCheckRate}),
    [](const ::testing::TestParamInfo<RefreshCase>& test) { return std::string(test.param.name); });

TEST_F(ScanTest, AnUnreadableDisplayModeIsUnavailable) {
    machine().Fail(sim::Call::EnumDisplaySettingsW_CurrentSettings, os::kErrorInvalidFunction);
    RunScan();
    EXPECT_EQ(std::wstring(scan().displaySummary), L"Unavailable");
    EXPECT_EQ(std::wstring(scan().refreshAdvice), kCheckRate);
}

} // namespace
