// The Apply and Revert all tasks on the real adapters under Wine: the stand-in PowerShell and
// powrprof answer from a profile of the test's own, the animation settings and the
// recovery records are Wine's (the suite puts them back after every test).
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "catalogue/recovery_records.h"
#include "changes/apply.h"
#include "changes/planning.h"
#include "changes/revert.h"
#include "os/animation.h"
#include "scan/scan.h"
#include "temp_files.h"

namespace {

using win32_suite::ReadFileText;
using win32_suite::TemporaryPath;

// Runs the whole chain of scan, selection, planning and apply against a profile file, then checks
// the item statuses, the rewritten profile, the animation setting and the recovery records. Each
// test first calls UseProfile, because the scan reads its facts from there, and then
// ReviewAndApply, which leaves its results in appState. Two tests go on to reset appState and undo
// the changes, once through the restore page and once through Revert all, with only the recovery
// records, the profile and the system settings carried over.
constexpr char kNews[] = "Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";
constexpr char kWeather[] = "Microsoft.BingWeather_4.53.60911.0_x64__8wekyb3d8bbwe";

// Two removable packages and three power schemes, with High performance active so that item 0 has
// something to switch. newsFlags is appended to the news package's line only: "locked" gives
// "installed copy locked", while the weather package stays free of flags.
std::string Profile(const char* newsFlags) {
    return std::string("[inventory]\n"
                       "os=Microsoft Windows 11 Pro   /   Build 22631\n"
                       "build=22631\n"
                       "type=1\n"
                       "vendor=AuthenticAMD\n"
                       "cpu=AMD Ryzen 7 7800X3D 8-Core Processor   /   16 threads\n"
                       "desktop=1\n"
                       "*packages\n"
                       "done=1\n"
                       "[packages]\n") +
           kNews + " installed copy " + newsFlags + "\n" + kWeather +
           " installed copy\n"
           "[power]\n"
           "scheme=381b4222-f694-41f0-9685-ff5bb260df2e cap=100 name=Balanced\n"
           "scheme=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c cap=100 name=High performance\n"
           "scheme=a1841308-3541-4fab-bc81-f71556f20b4a cap=100 name=Power saver\n"
           "active=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c\n";
}

// Gives an empty string for every state but RecordValid, so comparing with a real value fails for
// absent and unreadable records alike. Tests that need to prove absence call ReadRecoveryValue
// themselves and compare with RecordAbsent.
std::wstring Record(int item) {
    wchar_t text[kRecoveryValueUnits];
    return ReadRecoveryValue(item, text) == RecordValid ? std::wstring(text) : std::wstring();
}

class Win32ApplyTask : public testing::Test {
  protected:
    // Called by each test and not by SetUp, because the profile text differs between tests. It
    // returns void since gtest's ASSERT macros need that.
    void UseProfile(const std::string& profile) {
        profilePath_ = TemporaryPath(L"quillmarsh-apply-suite.profile");
        HANDLE file = CreateFileW(profilePath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, profile.data(), static_cast<DWORD>(profile.size()), &written, nullptr);
        CloseHandle(file);
        SetEnvironmentVariableW(L"QUILLMARSH_STANDIN_PROFILE", profilePath_.c_str());
    }
    void SetUp() override {
        ResetAppState();
        ClearInstalledFullNames();
        // The result is not checked, as a missing key is the wanted start as well. A record left
        // from before would otherwise be taken for one written by this test.
        RegDeleteTreeW(HKEY_CURRENT_USER, kRecoverySubkey);
        // Motion must be on at the start: item 1 then has something to turn off, and its record is
        // expected to hold "on".
        ASSERT_TRUE(os::SetClientAreaAnimation(1));
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"QUILLMARSH_STANDIN_PROFILE", nullptr);
        DeleteFileW(profilePath_.c_str());
    }
    // The review of the items on the Gaming setup page, then Apply.
    void ReviewAndApply(std::initializer_list<int> items) {
        // The page is set before the scan, the items are selected after it, and planning follows
        // the selection, since it is the selected items that have to become Ready.
        appState.pageId = PageGamingSetup;
        RunScan();
        ASSERT_EQ(appState.scan.eligible, 1);
        for (int item : items) {
            appState.itemSelected[item] = 1;
        }
        PlanForReview();
        // Checked before Apply so that an item refused in planning is not mistaken for one that
        // failed while being changed.
        for (int item : items) {
            ASSERT_EQ(appState.itemStatus[item], Ready) << item;
        }
        RunApplyTask();
    }
    std::wstring profilePath_;
};

TEST_F(Win32ApplyTask, SwitchesThePlanTurnsOffMotionAndRemovesTwoAppsWithTheirRecords) {
    UseProfile(Profile(""));
    ReviewAndApply({0, 1, 3, 4});
    for (int item : {0, 1, 3, 4}) {
        EXPECT_EQ(appState.itemStatus[item], Confirmed) << item;
    }
    const std::string profile = ReadFileText(profilePath_);
    // This is the scheme named Balanced in the profile. The record checked further down holds the
    // scheme that was active before, not this one.
    EXPECT_NE(profile.find("\nactive=381b4222-f694-41f0-9685-ff5bb260df2e\n"), std::string::npos);
    EXPECT_NE(profile.find(std::string("\n") + kNews + " removed copy\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find(std::string("\n") + kWeather + " removed copy\n"), std::string::npos) << profile;
    int32_t animation = -1;
    ASSERT_TRUE(os::GetClientAreaAnimation(&animation));
    EXPECT_EQ(animation, 0);
    EXPECT_EQ(Record(0), kHighPerformanceScheme);
    EXPECT_EQ(Record(1), L"on");
    // sizeof counts the terminating null, hence the minus one; widening character by character
    // works because the names are plain ASCII.
    EXPECT_EQ(Record(3), std::wstring(kNews, kNews + sizeof kNews - 1));
    EXPECT_EQ(Record(4), std::wstring(kWeather, kWeather + sizeof kWeather - 1));
}

// The locked package comes first in the list, so the Confirmed status of item 4 also shows that
// one failed removal does not stop the next.
TEST_F(Win32ApplyTask, ALockedPackageIsUnconfirmedKeepsItsRecordAndStaysInstalled) {
    UseProfile(Profile("locked"));
    ReviewAndApply({3, 4});
    EXPECT_EQ(appState.itemStatus[3], Unconfirmed);
    EXPECT_EQ(appState.itemStatus[4], Confirmed);
    EXPECT_EQ(Record(3), std::wstring(kNews, kNews + sizeof kNews - 1));
    const std::string profile = ReadFileText(profilePath_);
    EXPECT_NE(profile.find(std::string("\n") + kNews + " installed copy locked\n"), std::string::npos)
        << profile;
}

TEST_F(Win32ApplyTask, RestoresThePlanFromTheRestorePageAndClearsItsRecord) {
    UseProfile(Profile(""));
    ReviewAndApply({0});
    ASSERT_EQ(appState.itemStatus[0], Confirmed);
    // Drops the statuses and selections of the first half, so the restore offer in the next scan
    // has to come from the stored record.
    ResetAppState();
    appState.pageId = PageRestoreSettings;
    RunScan();
    ASSERT_EQ(appState.scan.restoreOffered[0], 1);
    appState.itemSelected[0] = 1;
    PlanForReview();
    ASSERT_EQ(appState.itemStatus[0], Ready);
    RunApplyTask();
    EXPECT_EQ(appState.itemStatus[0], Confirmed);
    wchar_t text[kRecoveryValueUnits];
    EXPECT_EQ(ReadRecoveryValue(0, text), RecordAbsent);
    EXPECT_NE(ReadFileText(profilePath_).find("\nactive=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c\n"),
              std::string::npos);
}

TEST_F(Win32ApplyTask, RevertAllPutsBackWhatApplyChangedAndClearsEveryRecord) {
    UseProfile(Profile(""));
    ReviewAndApply({0, 1, 3, 4});
    for (int item : {0, 1, 3, 4}) {
        ASSERT_EQ(appState.itemStatus[item], Confirmed) << item;
    }
    // After this reset, the recovery scan must rebuild its entries from the records;
    // RunRevertAllTask then works on what that scan found.
    ResetAppState();
    RunRecoveryScanTask();
    EXPECT_EQ(appState.entryCount, 4);
    EXPECT_EQ(appState.actionableCount, 4);
    RunRevertAllTask();
    for (int item : {0, 1, 3, 4}) {
        // Entries are indexed by item number and not packed: four entries exist, yet the last one
        // used here is at index 4 and index 2 is skipped.
        EXPECT_EQ(appState.recoveryEntries[item].state, Restored) << item;
        wchar_t text[kRecoveryValueUnits];
        EXPECT_EQ(ReadRecoveryValue(item, text), RecordAbsent) << item;
    }
    const std::string profile = ReadFileText(profilePath_);
    EXPECT_NE(profile.find("\nactive=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find(std::string("\n") + kNews + " installed copy\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find(std::string("\n") + kWeather + " installed copy\n"), std::string::npos) << profile;
    int32_t animation = -1;
    ASSERT_TRUE(os::GetClientAreaAnimation(&animation));
    EXPECT_EQ(animation, 1);
}

} // namespace
