#include "catalogue/power_schemes.h"

#include <string>

#include "support/system_test.h"

namespace {

using PowerSchemesTest = SystemTest;

std::wstring SchemeString(const os::Guid& guid) {
    wchar_t text[kSchemeStringUnits];
    FormatSchemeString(guid, text);
    return text;
}

TEST(SchemeString, TheThreeIdentifiersGiveTheirStrings) {
    EXPECT_EQ(SchemeString(os::kBalancedSchemeGuid), kBalancedScheme);
    EXPECT_EQ(SchemeString(os::kHighPerformanceSchemeGuid), kHighPerformanceScheme);
    EXPECT_EQ(SchemeString(os::kPowerSaverSchemeGuid), kPowerSaverScheme);
}

TEST(SchemeString, IsZeroPaddedLowerCaseWithTheLastBytesInStorageOrder) {
    const os::Guid guid{0x0000ABCD, 0x00EF, 0x0A0B, {0x01, 0x02, 0xF3, 0x04, 0x05, 0x06, 0x07, 0xFF}};
    EXPECT_EQ(SchemeString(guid), L"0000abcd-00ef-0a0b-0102-f304050607ff");
}

TEST(SchemeDisplayName, NamesOnlyTheExactStrings) {
    EXPECT_EQ(std::wstring(SchemeDisplayName(L"")), L"Unavailable");
    EXPECT_EQ(std::wstring(SchemeDisplayName(kBalancedScheme)), L"Balanced");
    EXPECT_EQ(std::wstring(SchemeDisplayName(kHighPerformanceScheme)), L"High performance");
    EXPECT_EQ(std::wstring(SchemeDisplayName(kPowerSaverScheme)), L"Power saver");
    EXPECT_EQ(std::wstring(SchemeDisplayName(L"381B4222-F694-41F0-9685-FF5BB260DF2E")),
              L"Custom / manufacturer");
    EXPECT_EQ(std::wstring(SchemeDisplayName(L"{381b4222-f694-41f0-9685-ff5bb260df2e}")),
              L"Custom / manufacturer");
}

TEST(RestoreSchemeGuid, HighPerformanceSelectsItselfAndEverythingElsePowerSaver) {
    EXPECT_EQ(SchemeString(RestoreSchemeGuid(kHighPerformanceScheme)), kHighPerformanceScheme);
    EXPECT_EQ(SchemeString(RestoreSchemeGuid(kPowerSaverScheme)), kPowerSaverScheme);
    EXPECT_EQ(SchemeString(RestoreSchemeGuid(L"")), kPowerSaverScheme);
}

TEST_F(PowerSchemesTest, ActiveSchemeStringIsTheActiveSchemeFormatted) {
    machine().power.activeScheme = os::kHighPerformanceSchemeGuid;
    wchar_t text[kSchemeStringUnits] = L"stale";
    EXPECT_TRUE(GetActiveSchemeString(text));
    EXPECT_EQ(std::wstring(text), kHighPerformanceScheme);
}

TEST_F(PowerSchemesTest, AFailedActiveSchemeReadLeavesAnEmptyString) {
    machine().Fail(sim::Call::PowerGetActiveScheme, os::kErrorCallNotImplemented); // as Wine answers
    wchar_t text[kSchemeStringUnits] = L"stale";
    EXPECT_FALSE(GetActiveSchemeString(text));
    EXPECT_EQ(std::wstring(text), L"");
    EXPECT_EQ(std::wstring(SchemeDisplayName(text)), L"Unavailable");
}

struct ExistsCase {
    const char* name;
    uint32_t failure; // what PowerReadFriendlyName answers instead, 0 for none
    uint32_t answer;  // the size query's own answer
    uint32_t size;    // the size it reports
    bool installed;
    bool exists;
};

class SchemeExistsTest : public PowerSchemesTest, public ::testing::WithParamInterface<ExistsCase> {};

TEST_P(SchemeExistsTest, NeedsASuccessfulSizeQueryWithASize) {
    const ExistsCase& c = GetParam();
    machine().power.friendlyNameSizeAnswer = c.answer;
    sim::FindPowerScheme(os::kBalancedSchemeGuid)->friendlyNameSize = c.size;
    if (c.failure != 0) {
        machine().Fail(sim::Call::PowerReadFriendlyName, c.failure);
    }
    if (!c.installed) {
        sim::RemovePowerScheme(os::kBalancedSchemeGuid);
    }
    EXPECT_EQ(SchemeExists(os::kBalancedSchemeGuid), c.exists);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeExistsTest,
    ::testing::Values(ExistsCase{"SuccessWithASize", 0, 0, 18, true, true},
                      ExistsCase{"MoreDataWithASize", 0, os::kErrorMoreData, 18, true, true},
                      ExistsCase{"SuccessWithoutASize", 0, 0, 0, true, false},
                      ExistsCase{"NotInstalled", 0, 0, 18, false, false},
                      ExistsCase{"NotImplemented", os::kErrorCallNotImplemented, 0, 18, true, false},
                      ExistsCase{"FunctionMissing", os::kErrorProcNotFound, 0, 18, true, false}),
    [](const ::testing::TestParamInfo<ExistsCase>& test) { return std::string(test.param.name); });

} // namespace
