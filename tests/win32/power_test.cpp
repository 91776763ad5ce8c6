// The power adapter against the stand-in powrprof.dll in System32 (chosen over
// Wine's own with WINEDLLOVERRIDES=powrprof=n), pointed at a profile of the test's
// own; and, in runs of their own, against Wine's own powrprof and a missing one.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "os/power.h"
#include "temp_files.h"

namespace {

using win32_suite::ReadFileText;
using win32_suite::TemporaryPath;

constexpr os::Guid kNotInstalled = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr char kProfile[] = "# power schemes for the Windows suite\n"
                            "[power]\n"
                            "scheme=381b4222-f694-41f0-9685-ff5bb260df2e cap=100 name=Balanced\n"
                            "scheme=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c cap=85 name=High performance\n"
                            "active=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c\n";

class Win32Power : public testing::Test {
  protected:
    void SetUp() override {
        profilePath_ = TemporaryPath(L"quillmarsh-power-suite.profile");
        HANDLE file = CreateFileW(profilePath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, kProfile, sizeof kProfile - 1, &written, nullptr);
        CloseHandle(file);
        SetEnvironmentVariableW(L"QUILLMARSH_STANDIN_PROFILE", profilePath_.c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"QUILLMARSH_STANDIN_PROFILE", nullptr);
        DeleteFileW(profilePath_.c_str());
    }
    std::wstring profilePath_;
};

TEST_F(Win32Power, ReadsTheActiveSchemeAndItsProcessorCap) {
    os::Guid active{};
    ASSERT_EQ(os::PowerGetActiveScheme(&active), 0u);
    EXPECT_TRUE(os::SameGuid(active, os::kHighPerformanceSchemeGuid));

    uint32_t cap = 0;
    EXPECT_EQ(os::PowerReadAcValueIndex(active, os::kProcessorSettingsSubgroup, os::kProcessorThrottleMaximum,
                                        &cap),
              0u);
    EXPECT_EQ(cap, 85u);
    EXPECT_NE(os::PowerReadAcValueIndex(active, os::kProcessorSettingsSubgroup, kNotInstalled, &cap), 0u);
}

TEST_F(Win32Power, AsksOnlyForTheSizeOfASchemeName) {
    struct Case {
        os::Guid scheme;
        bool installed;
        uint32_t size;
    } cases[] = {
        {os::kBalancedSchemeGuid, true, 2 * (8 + 1)},
        {os::kHighPerformanceSchemeGuid, true, 2 * (16 + 1)},
        {os::kPowerSaverSchemeGuid, false, 0},
    };
    for (const Case& c : cases) {
        uint32_t size = 0;
        const uint32_t result = os::PowerReadFriendlyNameSize(c.scheme, &size);
        if (c.installed) {
            EXPECT_TRUE(result == 0 || result == 234) << result;
            EXPECT_EQ(size, c.size);
        } else {
            EXPECT_FALSE((result == 0 || result == 234) && size != 0) << result;
        }
    }
}

TEST_F(Win32Power, SwitchesToAnInstalledSchemeAndRefusesAMissingOne) {
    ASSERT_EQ(os::PowerSetActiveScheme(os::kBalancedSchemeGuid), 0u);
    os::Guid active{};
    ASSERT_EQ(os::PowerGetActiveScheme(&active), 0u);
    EXPECT_TRUE(os::SameGuid(active, os::kBalancedSchemeGuid));
    EXPECT_NE(ReadFileText(profilePath_).find("\nactive=381b4222-f694-41f0-9685-ff5bb260df2e\n"),
              std::string::npos);

    EXPECT_NE(os::PowerSetActiveScheme(os::kPowerSaverSchemeGuid), 0u);
    ASSERT_EQ(os::PowerGetActiveScheme(&active), 0u);
    EXPECT_TRUE(os::SameGuid(active, os::kBalancedSchemeGuid));
}

TEST_F(Win32Power, AMissingProfileIsAFailedCall) {
    DeleteFileW(profilePath_.c_str());
    os::Guid active{};
    EXPECT_NE(os::PowerGetActiveScheme(&active), 0u);
}

// Runs only where CTest starts the suite without the stand-in (windows.powrprof-*
// tests): with Wine's own powrprof, or with none at all.
TEST(Win32PowrprofWithoutStandIn, AnswersAsWineDoesOrAsAMissingDll) {
    wchar_t expected[32] = L"";
    if (!GetEnvironmentVariableW(L"QUILLMARSH_POWRPROF_EXPECTED", expected, 32)) {
        GTEST_SKIP() << "needs a run without the stand-in powrprof.dll";
    }
    const bool missing = std::wstring(expected) == L"missing";
    os::Guid active{};
    uint32_t size = 0;
    uint32_t cap = 0;
    // Wine's own powrprof does not implement the scheme queries and lacks
    // PowerReadACValueIndex; calling that one directly would end the process.
    EXPECT_EQ(os::PowerGetActiveScheme(&active),
              missing ? os::kErrorProcNotFound : ERROR_CALL_NOT_IMPLEMENTED);
    EXPECT_EQ(os::PowerReadFriendlyNameSize(os::kBalancedSchemeGuid, &size),
              missing ? os::kErrorProcNotFound : ERROR_CALL_NOT_IMPLEMENTED);
    EXPECT_EQ(os::PowerReadAcValueIndex(os::kBalancedSchemeGuid, os::kProcessorSettingsSubgroup,
                                        os::kProcessorThrottleMaximum, &cap),
              os::kErrorProcNotFound);
    EXPECT_EQ(os::PowerSetActiveScheme(os::kBalancedSchemeGuid), missing ? os::kErrorProcNotFound : 0u);
}

} // namespace
