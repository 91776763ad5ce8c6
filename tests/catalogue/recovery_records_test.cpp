#include "catalogue/recovery_records.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/power_schemes.h"
#include "os/registry.h"
#include "support/system_test.h"

namespace {

const std::wstring kKey = kRecoverySubkey;
const std::wstring kProbe = kKey + L"\\DurabilityCheck";
const std::wstring kNewsFullName = L"Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";

class RecoveryRecordsTest : public SystemTest {
  protected:
    int CallCount(const std::string& entry) {
        return static_cast<int>(std::count(machine().calls.begin(), machine().calls.end(), entry));
    }
};

// A full name for item 3 of exactly length units.
std::wstring NewsFullNameOfLength(size_t length) {
    const std::wstring head = L"Microsoft.BingNews_1.0.0.0_x64_";
    const std::wstring tail = L"_8wekyb3d8bbwe";
    return head + std::wstring(length - head.size() - tail.size(), L'a') + tail;
}

TEST_F(RecoveryRecordsTest, ValueNamesAreThePlanTheTwoSettingsAndThePackageNames) {
    EXPECT_EQ(std::wstring(RecoveryValueName(0)), L"Plan");
    EXPECT_EQ(std::wstring(RecoveryValueName(1)), L"Controls");
    EXPECT_EQ(std::wstring(RecoveryValueName(2)), L"Windows");
    EXPECT_EQ(std::wstring(RecoveryValueName(3)), L"Microsoft.BingNews");
    EXPECT_EQ(std::wstring(RecoveryValueName(9)), L"Microsoft.Todos");
}

enum class Stored { Text, ExpandableText, Dword, Binary };

struct ReadCase {
    const char* name;
    int item;
    Stored stored;
    std::wstring text;
    RecordRead result;
};

class ReadRecoveryValueTest : public RecoveryRecordsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRecoveryValueTest, AcceptsOnlyWhatTheItemWrites) {
    const ReadCase& c = GetParam();
    machine().registry.environment[L"QMPLAN"] = kHighPerformanceScheme; // a valid plan record once expanded
    const std::wstring name = RecoveryValueName(c.item);
    if (c.stored == Stored::Text) {
        sim::PutRegistryString(kKey, name, c.text);
    } else if (c.stored == Stored::ExpandableText) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(c.text.c_str());
        sim::PutRegistryValue(kKey, name, os::kRegExpandSz,
                              std::vector<uint8_t>(bytes, bytes + (c.text.size() + 1) * sizeof(wchar_t)));
    } else if (c.stored == Stored::Dword) {
        sim::PutRegistryDword(kKey, name, 1);
    } else {
        sim::PutRegistryValue(kKey, name, os::kRegBinary, {'o', 0, 'n', 0, 0, 0});
    }
    wchar_t out[kRecoveryValueUnits];
    EXPECT_EQ(ReadRecoveryValue(c.item, out), c.result);
    EXPECT_EQ(std::wstring(out), c.result == RecordValid ? c.text : L"");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadRecoveryValueTest,
    ::testing::Values(
        ReadCase{"PlanHighPerformance", 0, Stored::Text, kHighPerformanceScheme, RecordValid},
        ReadCase{"PlanPowerSaver", 0, Stored::Text, kPowerSaverScheme, RecordValid},
        ReadCase{"PlanBalanced", 0, Stored::Text, kBalancedScheme, RecordUnusable},
        ReadCase{"PlanUpperCase", 0, Stored::Text, L"8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C", RecordUnusable},
        ReadCase{"PlanBraced", 0, Stored::Text, L"{8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c}", RecordUnusable},
        ReadCase{"PlanCustom", 0, Stored::Text, L"e9a42b02-d5df-448d-aa00-03f14749eb61", RecordUnusable},
        ReadCase{"PlanAsBinary", 0, Stored::Binary, L"", RecordUnusable},
        ReadCase{"ControlsOn", 1, Stored::Text, L"on", RecordValid},
        ReadCase{"ControlsOnCapitalised", 1, Stored::Text, L"On", RecordUnusable},
        ReadCase{"ControlsOnWithATrailingBlank", 1, Stored::Text, L"on ", RecordUnusable},
        ReadCase{"ControlsEmbeddedNul", 1, Stored::Text, std::wstring(L"on\0x", 4), RecordUnusable},
        ReadCase{"ControlsEmpty", 1, Stored::Text, L"", RecordUnusable},
        ReadCase{"ControlsAsDword", 1, Stored::Dword, L"", RecordUnusable},
        // Records are REG_SZ: what a REG_EXPAND_SZ value means can depend on the
        // environment, so even one that needs no expansion is no record.
        ReadCase{"ControlsOnExpandable", 1, Stored::ExpandableText, L"on", RecordUnusable},
        ReadCase{"PlanPowerSaverExpandable", 0, Stored::ExpandableText, kPowerSaverScheme, RecordUnusable},
        ReadCase{"PlanFromTheEnvironment", 0, Stored::ExpandableText, L"%QMPLAN%", RecordUnusable},
        ReadCase{"WindowsOn", 2, Stored::Text, L"on", RecordValid},
        ReadCase{"WindowsOff", 2, Stored::Text, L"off", RecordUnusable},
        ReadCase{"AppFullName", 3, Stored::Text, kNewsFullName, RecordValid},
        ReadCase{"AppFullNameOf239Units", 3, Stored::Text, NewsFullNameOfLength(239), RecordValid},
        ReadCase{"AppFullNameOf240Units", 3, Stored::Text, NewsFullNameOfLength(240), RecordUnusable},
        ReadCase{"AppFullNameOfAnotherApp", 4, Stored::Text, kNewsFullName, RecordUnusable},
        ReadCase{"AppFullNameWithAQuote", 3, Stored::Text, L"Microsoft.BingNews_1'_x64__8wekyb3d8bbwe",
                 RecordUnusable},
        ReadCase{"AppAsDword", 3, Stored::Dword, L"", RecordUnusable}),
    [](const ::testing::TestParamInfo<ReadCase>& test) { return std::string(test.param.name); });

TEST_F(RecoveryRecordsTest, WithoutTheKeyEveryReadFindsNoRecord) {
    wchar_t out[kRecoveryValueUnits];
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        EXPECT_EQ(ReadRecoveryValue(item, out), RecordAbsent) << item;
    }
    sim::PutRegistryString(kKey, L"Windows", L"on");
    EXPECT_EQ(ReadRecoveryValue(1, out), RecordAbsent); // the key exists, the value does not
}

TEST_F(RecoveryRecordsTest, ReadFailuresOtherThanMissingMakeTheRecordUnusable) {
    sim::PutRegistryString(kKey, L"Controls", L"on");
    wchar_t out[kRecoveryValueUnits];
    machine().Fail(sim::Call::RegGetValueW, os::kErrorAccessDenied);
    EXPECT_EQ(ReadRecoveryValue(1, out), RecordUnusable);
    machine().Fail(sim::Call::RegGetValueW, os::kErrorPathNotFound);
    EXPECT_EQ(ReadRecoveryValue(1, out), RecordAbsent);
}

TEST_F(RecoveryRecordsTest, TheFirstWriteCreatesTheKeyWithAStringAndItsTerminator) {
    ASSERT_TRUE(WriteRecoveryValue(0, kPowerSaverScheme));
    const sim::RegistryValue* value = sim::FindRegistryValue(kKey, L"Plan");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, os::kRegSz);
    EXPECT_EQ(value->data.size(), (std::wstring(kPowerSaverScheme).size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(sim::RegistryString(kKey, L"Plan"), kPowerSaverScheme);
    EXPECT_EQ(machine().registry.openRegistryKeys, 0);
    wchar_t out[kRecoveryValueUnits];
    EXPECT_EQ(ReadRecoveryValue(0, out), RecordValid);
}

TEST_F(RecoveryRecordsTest, WritingNothingDeletesAndAMissingValueReportsFailure) {
    sim::PutRegistryString(kKey, L"Windows", L"on");
    EXPECT_TRUE(DeleteRecoveryValue(2));
    EXPECT_EQ(sim::FindRegistryValue(kKey, L"Windows"), nullptr);
    EXPECT_FALSE(DeleteRecoveryValue(2));
    EXPECT_EQ(machine().registry.openRegistryKeys, 0);
}

TEST_F(RecoveryRecordsTest, AKeyThatCannotBeOpenedWritesNothing) {
    machine().Fail(sim::Call::RegCreateKeyExW, os::kErrorAccessDenied);
    EXPECT_FALSE(WriteRecoveryValue(1, L"on"));
    EXPECT_EQ(sim::FindRegistryValue(kKey, L"Controls"), nullptr);
    EXPECT_EQ(CallCount("RegSetValueExW Controls"), 0);
}

// A volatile key, or one below a volatile key, is gone at the next restart with
// every record in it: no record goes there.
TEST_F(RecoveryRecordsTest, AVolatileKeyTakesNoRecord) {
    for (const std::wstring& volatileKey : {kKey, std::wstring(L"Software\\Quillmarsh")}) {
        SCOPED_TRACE(std::string(volatileKey.begin(), volatileKey.end()));
        machine().registry.keys.clear();
        machine().registry.volatileKeys.clear();
        machine().calls.clear();
        sim::PutVolatileRegistryKey(volatileKey);
        EXPECT_EQ(WriteRecoveryRecord(1, L"on"), RecordKeyVolatile);
        EXPECT_FALSE(WriteRecoveryValue(1, L"on"));
        EXPECT_EQ(sim::FindRegistryValue(kKey, L"Controls"), nullptr);
        EXPECT_EQ(CallCount("RegSetValueExW Controls"), 0);
        EXPECT_EQ(machine().registry.openRegistryKeys, 0);
    }
}

bool HasSubkeyBelow(const std::wstring& key) {
    for (const auto& entry : sim::machine().registry.keys) {
        if (entry.first.size() > key.size() && entry.first.compare(0, key.size() + 1, key + L"\\") == 0) {
            return true;
        }
    }
    return false;
}

// The check that the key lasts leaves nothing behind.
TEST_F(RecoveryRecordsTest, TheCheckThatTheKeyLastsLeavesNothingBehind) {
    EXPECT_EQ(WriteRecoveryRecord(1, L"on"), RecordWritten);
    EXPECT_FALSE(HasSubkeyBelow(kKey));
    EXPECT_EQ(CallCount("RegDeleteKeyW " + std::string(kProbe.begin(), kProbe.end())), 1);
}

// A key of the probe's name that this write did not make (an interrupted run's,
// or anyone's) is left as it is, values, subkeys and all; the probe takes the
// next name, and only the key made now is deleted.
TEST_F(RecoveryRecordsTest, AProbeNameAlreadyTakenIsLeftAsItIs) {
    sim::PutRegistryString(kProbe, L"Kept", L"theirs");
    sim::PutRegistryString(kProbe + L"\\Below", L"Kept", L"theirs too");
    EXPECT_EQ(WriteRecoveryRecord(2, L"on"), RecordWritten);
    EXPECT_EQ(sim::RegistryString(kKey, L"Windows"), L"on");
    EXPECT_EQ(sim::RegistryString(kProbe, L"Kept"), L"theirs");
    EXPECT_EQ(sim::RegistryString(kProbe + L"\\Below", L"Kept"), L"theirs too");
    EXPECT_EQ(CallCount("RegDeleteKeyW " + std::string(kProbe.begin(), kProbe.end())), 0);
    EXPECT_FALSE(sim::RegistryKeyExists(kProbe + L"2"));

    // Every name taken: nothing made now can tell, so no record, and nothing deleted.
    for (int name = 2; name <= 8; ++name) {
        sim::PutRegistryString(kProbe + std::to_wstring(name), L"Kept", L"theirs");
    }
    machine().calls.clear();
    EXPECT_EQ(WriteRecoveryRecord(1, L"on"), RecordNotWritten);
    EXPECT_EQ(sim::FindRegistryValue(kKey, L"Controls"), nullptr);
    for (const std::string& call : machine().calls) {
        EXPECT_EQ(call.find("RegDeleteKeyW"), std::string::npos) << call;
    }
    EXPECT_FALSE(sim::RegistryKeyExists(kProbe + L"9"));
}

// When the check cannot be made, whether the key lasts is unknown: no record.
TEST_F(RecoveryRecordsTest, AKeyWhoseLastingCannotBeCheckedTakesNoRecord) {
    // The recovery key opens; the probe below it cannot be made.
    machine().BeforeCall(
        sim::Call::RegCreateKeyExW,
        [] { sim::machine().Fail(sim::Call::RegCreateKeyExW, os::kErrorAccessDenied); }, 2);
    EXPECT_EQ(WriteRecoveryRecord(1, L"on"), RecordNotWritten);
    EXPECT_EQ(sim::FindRegistryValue(kKey, L"Controls"), nullptr);
    EXPECT_EQ(machine().registry.openRegistryKeys, 0);
    machine().StopFailing(sim::Call::RegCreateKeyExW);

    // Whether a key is a link cannot be told: no record either.
    machine().Fail(sim::Call::RegOpenKeyExW_OpenLink, os::kErrorAccessDenied);
    EXPECT_EQ(WriteRecoveryRecord(1, L"on"), RecordNotWritten);
    EXPECT_FALSE(DeleteRecoveryValue(1));
    EXPECT_EQ(sim::FindRegistryValue(kKey, L"Controls"), nullptr);
}

// A registry link as the recovery key, or as the program's key above it, leads
// every open to another program's key: no record is written there, no probe made
// or deleted there, and no value of it deleted.
TEST_F(RecoveryRecordsTest, ALinkToAnotherKeyTakesNoRecordAndLosesNothing) {
    const std::wstring other = L"Software\\Another Program\\Settings";
    for (const std::wstring& link : {kKey, std::wstring(kProgramSubkey)}) {
        SCOPED_TRACE(std::string(link.begin(), link.end()));
        machine().registry.keys.clear();
        machine().registry.registryLinks.clear();
        machine().calls.clear();
        const std::wstring probeThere = other + (link == kKey ? L"" : L"\\Recovery") + L"\\DurabilityCheck";
        sim::PutRegistryString(other, L"Controls", L"on");
        sim::PutRegistryString(probeThere, L"Kept", L"theirs");
        sim::PutRegistryLink(link, other);

        EXPECT_EQ(WriteRecoveryRecord(2, L"on"), RecordKeyLinked);
        EXPECT_FALSE(WriteRecoveryValue(2, L"on"));
        EXPECT_FALSE(DeleteRecoveryValue(1));
        EXPECT_FALSE(DeleteRecoveryValueIfEquals(1, L"on"));
        EXPECT_EQ(sim::RegistryString(other, L"Controls"), L"on");
        EXPECT_EQ(sim::RegistryString(probeThere, L"Kept"), L"theirs");
        EXPECT_EQ(sim::FindRegistryValue(other + (link == kKey ? L"" : L"\\Recovery"), L"Windows"), nullptr);
        for (const std::string& call : machine().calls) {
            EXPECT_EQ(call.find("RegSetValueExW"), std::string::npos) << call;
            EXPECT_EQ(call.find("RegDeleteKeyW"), std::string::npos) << call;
            EXPECT_EQ(call.find("RegDeleteValueW"), std::string::npos) << call;
        }
        EXPECT_EQ(machine().registry.openRegistryKeys, 0);
    }
}

// A link elsewhere, below the recovery key or beside the program's key, is no
// obstacle: the records still go into the program's own key.
TEST_F(RecoveryRecordsTest, ALinkThatIsNotOnTheWayIsNoObstacle) {
    sim::PutRegistryLink(L"Software\\Quillmarsh Beside", L"Software\\Another Program");
    sim::PutRegistryLink(kKey + L"\\Elsewhere", L"Software\\Another Program");
    EXPECT_EQ(WriteRecoveryRecord(1, L"on"), RecordWritten);
    EXPECT_EQ(sim::RegistryString(kKey, L"Controls"), L"on");
    EXPECT_TRUE(DeleteRecoveryValue(1));
}

TEST_F(RecoveryRecordsTest, AFailedSetStillClosesTheKey) {
    machine().Fail(sim::Call::RegSetValueExW, os::kErrorAccessDenied);
    EXPECT_FALSE(WriteRecoveryValue(1, L"on"));
    EXPECT_EQ(machine().registry.openRegistryKeys, 0);
}

TEST_F(RecoveryRecordsTest, MatchingTheEntryNeedsAValidRecordWithTheSameText) {
    CopyText(appState.recoveryEntries[3].savedValue, kPackageNameUnits, kNewsFullName.c_str());
    EXPECT_FALSE(RecoveryValueMatchesEntry(3)); // no record
    sim::PutRegistryString(kKey, L"Microsoft.BingNews", kNewsFullName);
    EXPECT_TRUE(RecoveryValueMatchesEntry(3));
    sim::PutRegistryString(kKey, L"Microsoft.BingNews", L"Microsoft.BingNews_4.56.0.0_x64__8wekyb3d8bbwe");
    EXPECT_FALSE(RecoveryValueMatchesEntry(3));
    sim::PutRegistryDword(kKey, L"Microsoft.BingNews", 1);
    EXPECT_FALSE(RecoveryValueMatchesEntry(3));
}

TEST_F(RecoveryRecordsTest, DeleteIfEqualsRemovesOnlyTheExpectedRecord) {
    sim::PutRegistryString(kKey, L"Plan", kHighPerformanceScheme);
    EXPECT_FALSE(DeleteRecoveryValueIfEquals(0, kPowerSaverScheme));
    EXPECT_EQ(sim::RegistryString(kKey, L"Plan"), kHighPerformanceScheme);
    EXPECT_TRUE(DeleteRecoveryValueIfEquals(0, kHighPerformanceScheme));
    EXPECT_EQ(sim::FindRegistryValue(kKey, L"Plan"), nullptr);
    EXPECT_EQ(CallCount("RegDeleteValueW Plan"), 1);

    // Gone already: no delete is attempted.
    EXPECT_FALSE(DeleteRecoveryValueIfEquals(0, kHighPerformanceScheme));
    EXPECT_EQ(CallCount("RegDeleteValueW Plan"), 1);
}

TEST_F(RecoveryRecordsTest, DeleteIfEqualsLeavesAnUnusableRecordAlone) {
    sim::PutRegistryString(kKey, L"Controls", std::wstring(L"on\0x", 4));
    EXPECT_FALSE(DeleteRecoveryValueIfEquals(1, L"on"));
    EXPECT_NE(sim::FindRegistryValue(kKey, L"Controls"), nullptr);
    EXPECT_EQ(CallCount("RegDeleteValueW Controls"), 0);
}

TEST_F(RecoveryRecordsTest, DeleteIfEqualsReportsAFailedDelete) {
    sim::PutRegistryString(kKey, L"Windows", L"on");
    machine().Fail(sim::Call::RegDeleteValueW, os::kErrorAccessDenied);
    EXPECT_FALSE(DeleteRecoveryValueIfEquals(2, L"on"));
    EXPECT_NE(sim::FindRegistryValue(kKey, L"Windows"), nullptr);
}

TEST_F(RecoveryRecordsTest, TheBrowserSessionValueIsNeverTouched) {
    const std::vector<uint8_t> session = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    sim::PutRegistryValue(kKey, L"BrowserSession", os::kRegBinary, session);
    wchar_t out[kRecoveryValueUnits];
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        ReadRecoveryValue(item, out);
        WriteRecoveryValue(item, L"on");
        RecoveryValueMatchesEntry(item);
        DeleteRecoveryValueIfEquals(item, L"on");
        DeleteRecoveryValue(item);
    }
    const sim::RegistryValue* value = sim::FindRegistryValue(kKey, L"BrowserSession");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, os::kRegBinary);
    EXPECT_EQ(value->data, session);
    for (const std::string& call : machine().calls) {
        EXPECT_EQ(call.find("BrowserSession"), std::string::npos) << call;
    }
}

} // namespace
