// The recovery record functions against Wine's real registry, on the program's own
// key, which each test clears (the suite puts it back after every test: user_state.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/recovery_records.h"
#include "registry_links.h"

namespace {

constexpr int kPlan = 0;
constexpr int kControls = 1;
constexpr int kNews = 3; // Microsoft.BingNews

// Another program's key, for the tests that make the program's keys links to it.
constexpr wchar_t kOtherProgramKey[] = L"Software\\Quillmarsh Suite Other Program";

class Win32RecoveryRecords : public testing::Test {
  protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // The links first: a tree deleted through one would be the other program's.
    static void Clear() {
        registry_links::DeleteRegistryLink(kRecoverySubkey);
        registry_links::DeleteRegistryLink(L"Software\\Quillmarsh");
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillmarsh");
        RegDeleteTreeW(HKEY_CURRENT_USER, kOtherProgramKey);
    }

    static void RawWrite(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRecoverySubkey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static bool KeyExists() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecoverySubkey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
        return true;
    }
};

TEST_F(Win32RecoveryRecords, TheFirstWriteCreatesTheKeyAndEveryReadBeforeIsNoRecord) {
    wchar_t text[kRecoveryValueUnits];
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        EXPECT_EQ(ReadRecoveryValue(item, text), RecordAbsent) << item;
    }
    EXPECT_FALSE(KeyExists());

    ASSERT_TRUE(WriteRecoveryValue(kControls, L"on"));
    EXPECT_TRUE(KeyExists());
    ASSERT_EQ(ReadRecoveryValue(kControls, text), RecordValid);
    EXPECT_STREQ(text, L"on");
}

TEST_F(Win32RecoveryRecords, DeletingAMissingValueReportsFailure) {
    ASSERT_TRUE(WriteRecoveryValue(kControls, L"on"));
    EXPECT_FALSE(DeleteRecoveryValue(kPlan));
    EXPECT_FALSE(DeleteRecoveryValueIfEquals(kPlan, L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c"));
    EXPECT_TRUE(DeleteRecoveryValue(kControls));
    EXPECT_FALSE(DeleteRecoveryValue(kControls));
}

TEST_F(Win32RecoveryRecords, OnlyStringValuesOfTheRightShapeAreRecords) {
    const DWORD number = 1;
    RawWrite(L"Plan", REG_DWORD, &number, sizeof number);
    RawWrite(L"Controls", REG_BINARY, "o\0n\0\0\0", 6);
    RawWrite(L"Windows", REG_SZ, L"on\0x", 10); // an embedded NUL
    const std::wstring longName =
        std::wstring(L"Microsoft.BingNews_") + std::wstring(206, L'1') + L"_8wekyb3d8bbwe";
    ASSERT_EQ(longName.size(), 239u);
    const std::wstring tooLong = longName + L"x";
    RawWrite(L"Microsoft.BingNews", REG_SZ, tooLong.c_str(), static_cast<DWORD>(2 * (tooLong.size() + 1)));

    wchar_t text[kRecoveryValueUnits];
    EXPECT_EQ(ReadRecoveryValue(kPlan, text), RecordUnusable);
    EXPECT_EQ(ReadRecoveryValue(kControls, text), RecordUnusable);
    EXPECT_EQ(ReadRecoveryValue(2, text), RecordUnusable);
    EXPECT_EQ(ReadRecoveryValue(kNews, text), RecordUnusable);
    // A record the user cannot use is never deleted by a matching delete.
    EXPECT_FALSE(DeleteRecoveryValueIfEquals(kPlan, L"1"));

    // 239 units is the longest that fits.
    ASSERT_TRUE(WriteRecoveryValue(kNews, longName.c_str()));
    ASSERT_EQ(ReadRecoveryValue(kNews, text), RecordValid);
    EXPECT_EQ(std::wstring(text), longName);
}

// A volatile recovery key, or one below a volatile key, is gone at the next
// restart: no record is written there.
TEST_F(Win32RecoveryRecords, AVolatileKeyTakesNoRecord) {
    for (const wchar_t* volatileKey : {kRecoverySubkey, L"Software\\Quillmarsh"}) {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillmarsh");
        HKEY made = nullptr;
        if (volatileKey == kRecoverySubkey) { // the key above it a lasting one
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quillmarsh", 0, nullptr, 0, KEY_WRITE,
                                      nullptr, &made, nullptr),
                      ERROR_SUCCESS);
            RegCloseKey(made);
        }
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, volatileKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                                  nullptr, &made, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(made);
        EXPECT_EQ(WriteRecoveryRecord(kControls, L"on"), RecordKeyVolatile);
        wchar_t text[kRecoveryValueUnits];
        EXPECT_EQ(ReadRecoveryValue(kControls, text), RecordAbsent);
    }
}

static DWORD SubkeyCount(const wchar_t* subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return 0;
    }
    DWORD subkeys = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    RegCloseKey(key);
    return subkeys;
}

static std::wstring TextValue(const std::wstring& subKey, const wchar_t* name) {
    wchar_t text[64] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS) {
        return L"(none)";
    }
    return text;
}

// A key of the probe's name that this write did not make is left as it is, with
// its values; the probe takes another name and leaves nothing behind.
TEST_F(Win32RecoveryRecords, AProbeNameAlreadyTakenIsLeftAsItIs) {
    const std::wstring taken = std::wstring(kRecoverySubkey) + L"\\DurabilityCheck";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, taken.c_str(), L"Kept", REG_SZ, L"theirs", 14),
              ERROR_SUCCESS);
    EXPECT_EQ(WriteRecoveryRecord(kControls, L"on"), RecordWritten);
    EXPECT_EQ(TextValue(kRecoverySubkey, L"Controls"), L"on");
    EXPECT_EQ(TextValue(taken, L"Kept"), L"theirs");
    EXPECT_EQ(SubkeyCount(kRecoverySubkey), 1u);
}

// The recovery key, or the program's key above it, made a registry link to
// another program's key: no record goes there, no probe is made or deleted there,
// and none of its values is deleted.
TEST_F(Win32RecoveryRecords, ALinkToAnotherProgramsKeyTakesNoRecordAndLosesNothing) {
    for (const wchar_t* link : {kRecoverySubkey, L"Software\\Quillmarsh"}) {
        SCOPED_TRACE(link == kRecoverySubkey ? "the recovery key" : "the program's key");
        Clear();
        const bool recoveryKey = link == kRecoverySubkey;
        // What the program would reach through the link.
        const std::wstring reached = std::wstring(kOtherProgramKey) + (recoveryKey ? L"" : L"\\Recovery");
        const std::wstring theirProbe = reached + L"\\DurabilityCheck";
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, reached.c_str(), L"Controls", REG_SZ, L"on", 6),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, theirProbe.c_str(), L"Kept", REG_SZ, L"theirs", 14),
                  ERROR_SUCCESS);
        if (recoveryKey) {
            HKEY program = nullptr;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quillmarsh", 0, nullptr, 0, KEY_WRITE,
                                      nullptr, &program, nullptr),
                      ERROR_SUCCESS);
            RegCloseKey(program);
        }
        ASSERT_TRUE(registry_links::MakeRegistryLink(link, kOtherProgramKey));

        EXPECT_EQ(WriteRecoveryRecord(2, L"on"), RecordKeyLinked);
        EXPECT_FALSE(DeleteRecoveryValue(kControls));
        EXPECT_FALSE(DeleteRecoveryValueIfEquals(kControls, L"on"));
        EXPECT_EQ(TextValue(reached, L"Controls"), L"on");
        EXPECT_EQ(TextValue(reached, L"Windows"), L"(none)");
        EXPECT_EQ(TextValue(theirProbe, L"Kept"), L"theirs");
        EXPECT_EQ(SubkeyCount(reached.c_str()), 1u);
        ASSERT_TRUE(registry_links::DeleteRegistryLink(link));
    }
}

TEST_F(Win32RecoveryRecords, AWriteLeavesNoSubkeyBehind) {
    ASSERT_EQ(WriteRecoveryRecord(kControls, L"on"), RecordWritten);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kRecoverySubkey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD subkeys = 1;
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(subkeys, 0u);
}

// A REG_EXPAND_SZ value is no record, however it would expand.
TEST_F(Win32RecoveryRecords, AnExpandableStringIsNoRecord) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"QMPLAN", L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c"));
    const wchar_t plan[] = L"%QMPLAN%";
    RawWrite(L"Plan", REG_EXPAND_SZ, plan, sizeof plan);
    RawWrite(L"Controls", REG_EXPAND_SZ, L"on", 6);
    wchar_t text[kRecoveryValueUnits];
    EXPECT_EQ(ReadRecoveryValue(kPlan, text), RecordUnusable);
    EXPECT_EQ(ReadRecoveryValue(kControls, text), RecordUnusable);
    EXPECT_FALSE(DeleteRecoveryValueIfEquals(kPlan, L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c"));
    SetEnvironmentVariableW(L"QMPLAN", nullptr);
}

// The scan reads its offers through ReadRecoveryValue too, so both see these alike.
TEST_F(Win32RecoveryRecords, AStringStoredWithoutItsTerminatorIsReadWithinTheBuffer) {
    RawWrite(L"Controls", REG_SZ, L"on", 4); // no terminator stored
    const std::wstring fullName = L"Microsoft.BingNews_1.0.0.0_x64__8wekyb3d8bbwe";
    RawWrite(L"Microsoft.BingNews", REG_SZ, fullName.c_str(), static_cast<DWORD>(2 * fullName.size()));
    wchar_t text[kRecoveryValueUnits];
    wmemset(text, L'x', kRecoveryValueUnits);
    EXPECT_EQ(ReadRecoveryValue(kControls, text), RecordValid);
    EXPECT_STREQ(text, L"on");
    wmemset(text, L'x', kRecoveryValueUnits);
    EXPECT_EQ(ReadRecoveryValue(kNews, text), RecordValid);
    EXPECT_EQ(std::wstring(text), fullName);
}

TEST_F(Win32RecoveryRecords, TheGamingSessionValueIsNeverTouched) {
    const unsigned char session[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    RawWrite(L"BrowserSession", REG_BINARY, session, sizeof session);

    for (int item = 0; item < kCatalogueItemCount; ++item) {
        WriteRecoveryValue(item, item < 3 ? L"on" : L"x");
        DeleteRecoveryValue(item);
        DeleteRecoveryValueIfEquals(item, L"on");
    }

    unsigned char stored[32] = {};
    DWORD size = sizeof stored;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kRecoverySubkey, L"BrowserSession", RRF_RT_REG_BINARY, nullptr,
                           stored, &size),
              ERROR_SUCCESS);
    ASSERT_EQ(size, sizeof session);
    EXPECT_EQ(std::memcmp(stored, session, sizeof session), 0);
}

} // namespace
