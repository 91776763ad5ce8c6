// The registry adapter against Wine's real registry, in a key of its own that
// holds what the recovery key holds: REG_SZ records and the REG_BINARY BrowserSession.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os/registry.h"
#include "os/win32/handles.h"
#include "registry_links.h"

namespace {

constexpr wchar_t kTestKey[] = L"Software\\Quillmarsh\\Win32Suite\\Recovery";
constexpr uint32_t kRecordBufferBytes = 480;

class Win32Registry : public testing::Test {
  protected:
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillmarsh\\Win32Suite"); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillmarsh\\Win32Suite"); }

    static uint32_t Write(const wchar_t* name, uint32_t type, const void* data, uint32_t size) {
        os::RegistryKey key = nullptr;
        uint32_t result = os::CreateUserRegistryKey(kTestKey, &key);
        if (result == 0) {
            result = os::SetRegistryValue(key, name, type, data, size);
            os::CloseRegistryKey(key);
        }
        return result;
    }
    static uint32_t WriteText(const wchar_t* name, const wchar_t* text) {
        return Write(name, os::kRegSz, text, static_cast<uint32_t>(2 * (wcslen(text) + 1)));
    }
    static uint32_t Delete(const wchar_t* name) {
        os::RegistryKey key = nullptr;
        uint32_t result = os::CreateUserRegistryKey(kTestKey, &key);
        if (result == 0) {
            result = os::DeleteRegistryValue(key, name);
            os::CloseRegistryKey(key);
        }
        return result;
    }
    static uint32_t ReadText(const wchar_t* name, wchar_t* text, uint32_t* size) {
        *size = kRecordBufferBytes;
        return os::GetUserRegistryValue(kTestKey, name, os::kRestrictToSz, text, size);
    }
};

TEST_F(Win32Registry, ReadsAsNotFoundUntilTheFirstWriteCreatesTheKey) {
    wchar_t text[240];
    uint32_t size = 0;
    const uint32_t absent = ReadText(L"Plan", text, &size);
    EXPECT_TRUE(absent == os::kErrorFileNotFound || absent == os::kErrorPathNotFound) << absent;

    os::RegistryKey key = nullptr;
    ASSERT_EQ(os::CreateUserRegistryKey(kTestKey, &key), 0u);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(os::SetRegistryValue(key, L"Controls", os::kRegSz, L"on", 6), 0u);
    os::CloseRegistryKey(key);

    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &opened), ERROR_SUCCESS);
    RegCloseKey(opened);
    ASSERT_EQ(ReadText(L"Controls", text, &size), 0u);
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(text, L"on");
    EXPECT_EQ(ReadText(L"Windows", text, &size), os::kErrorFileNotFound);
}

TEST_F(Win32Registry, OpensTheKeyForSettingValuesOnly) {
    os::RegistryKey key = nullptr;
    ASSERT_EQ(os::CreateUserRegistryKey(kTestKey, &key), 0u);
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(os::win32::Native(key), L"Plan", nullptr, &type, nullptr, &size),
              ERROR_ACCESS_DENIED);
    os::CloseRegistryKey(key);
}

TEST_F(Win32Registry, DeletingAValueThatIsGoneFails) {
    ASSERT_EQ(WriteText(L"Plan", L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c"), 0u);
    EXPECT_EQ(Delete(L"Plan"), 0u);
    EXPECT_EQ(Delete(L"Plan"), os::kErrorFileNotFound);
}

TEST_F(Win32Registry, TheStringRestrictionRefusesOtherTypes) {
    const DWORD dword = 1;
    const BYTE binary[6] = {'o', 0, 'n', 0, 0, 0}; // "on" as bytes, but not a string value
    ASSERT_EQ(Write(L"Controls", os::kRegDword, &dword, sizeof dword), 0u);
    ASSERT_EQ(Write(L"Windows", os::kRegBinary, binary, sizeof binary), 0u);
    for (const wchar_t* name : {L"Controls", L"Windows"}) {
        wchar_t text[240];
        uint32_t size = 0;
        const uint32_t result = ReadText(name, text, &size);
        EXPECT_NE(result, 0u) << name;
        EXPECT_NE(result, os::kErrorFileNotFound) << name;
        EXPECT_NE(result, os::kErrorPathNotFound) << name;
    }
    BYTE read[16];
    uint32_t size = sizeof read;
    EXPECT_EQ(os::GetUserRegistryValue(kTestKey, L"Windows", os::kRestrictToBinary, read, &size), 0u);
    EXPECT_EQ(size, sizeof binary);
}

// The simulated registry does the same (tests/os/sim_registry_test.cpp), with
// the text as stored, where Windows expands %VAR% references.
TEST_F(Win32Registry, TheStringRestrictionAcceptsAnExpandableStringReadAsAString) {
    const wchar_t on[] = L"on";
    ASSERT_EQ(Write(L"Controls", os::kRegExpandSz, on, sizeof on), 0u);
    uint32_t needed = 0;
    EXPECT_EQ(os::GetUserRegistryValue(kTestKey, L"Controls", os::kRestrictToSz, nullptr, &needed), 0u);
    EXPECT_EQ(needed, sizeof on);
    wchar_t text[240];
    uint32_t size = 0;
    ASSERT_EQ(ReadText(L"Controls", text, &size), 0u);
    EXPECT_EQ(size, sizeof on);
    EXPECT_STREQ(text, L"on");
}

// Windows expands from the environment; told not to, the value stays
// REG_EXPAND_SZ, which the string restriction refuses. The simulated registry
// answers the same (tests/os/sim_registry_test.cpp).
TEST_F(Win32Registry, NotExpandedAnExpandableStringIsNotAString) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"QMSTATE", L"on"));
    const wchar_t reference[] = L"%QMSTATE%";
    ASSERT_EQ(Write(L"Controls", os::kRegExpandSz, reference, sizeof reference), 0u);
    ASSERT_EQ(Write(L"Windows", os::kRegSz, reference, sizeof reference), 0u);
    wchar_t text[240];
    uint32_t size = sizeof text;
    ASSERT_EQ(os::GetUserRegistryValue(kTestKey, L"Controls", os::kRestrictToSz, text, &size), 0u);
    EXPECT_STREQ(text, L"on");
    size = sizeof text;
    EXPECT_EQ(os::GetUserRegistryValue(kTestKey, L"Controls", os::kRestrictToSz | os::kNoExpand, text, &size),
              os::kErrorUnsupportedType);
    size = sizeof text;
    ASSERT_EQ(os::GetUserRegistryValue(kTestKey, L"Windows", os::kRestrictToSz | os::kNoExpand, text, &size),
              0u);
    EXPECT_STREQ(text, reference);
    SetEnvironmentVariableW(L"QMSTATE", nullptr);
}

// An existing volatile key opens as if it were a lasting one; below it no new
// lasting key is made. The simulated registry does the same.
TEST_F(Win32Registry, BelowAVolatileKeyNoNewLastingKeyIsMade) {
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                              nullptr, &made, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(made);
    os::RegistryKey key = nullptr;
    ASSERT_EQ(os::CreateUserRegistryKey(kTestKey, &key), 0u);
    os::CloseRegistryKey(key);
    const std::wstring child = std::wstring(kTestKey) + L"\\Child";
    bool created = true;
    EXPECT_EQ(os::MakeUserRegistryKey(child.c_str(), &created), os::kErrorChildMustBeVolatile);
    EXPECT_FALSE(created);
    EXPECT_EQ(os::CreateUserRegistryKey(child.c_str(), &key), os::kErrorChildMustBeVolatile);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, child.c_str(), 0, KEY_READ, &made), ERROR_FILE_NOT_FOUND);
}

// A registry link: it says so when opened as itself, every other open goes on to
// the key it leads to, and a key made or deleted below it is made or deleted
// there. The simulated registry does the same (tests/os/sim_registry_test.cpp).
TEST_F(Win32Registry, ALinkSaysSoAndLeadsEveryOtherOpenToItsTarget) {
    const std::wstring base = L"Software\\Quillmarsh\\Win32Suite";
    const std::wstring target = base + L"\\Target";
    const std::wstring link = base + L"\\Link";
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (target + L"\\Below").c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &made, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(made);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, target.c_str(), L"Kept", REG_SZ, L"theirs", 14),
              ERROR_SUCCESS);
    ASSERT_TRUE(registry_links::MakeRegistryLink(link.c_str(), target.c_str()));

    bool isLink = false;
    EXPECT_EQ(os::QueryUserRegistryLink(link.c_str(), &isLink), 0u);
    EXPECT_TRUE(isLink);
    EXPECT_EQ(os::QueryUserRegistryLink(target.c_str(), &isLink), 0u);
    EXPECT_FALSE(isLink);
    EXPECT_EQ(os::QueryUserRegistryLink((link + L"\\Below").c_str(), &isLink),
              0u); // the link above is followed
    EXPECT_FALSE(isLink);
    EXPECT_EQ(os::QueryUserRegistryLink((base + L"\\Missing").c_str(), &isLink), os::kErrorFileNotFound);
    EXPECT_FALSE(isLink);

    wchar_t text[16] = {};
    uint32_t size = sizeof text;
    EXPECT_EQ(os::GetUserRegistryValue(link.c_str(), L"Kept", os::kRestrictToSz, text, &size), 0u);
    EXPECT_STREQ(text, L"theirs");
    bool created = false;
    ASSERT_EQ(os::MakeUserRegistryKey((link + L"\\Probe").c_str(), &created), 0u);
    EXPECT_TRUE(created);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (target + L"\\Probe").c_str(), 0, KEY_READ, &made),
              ERROR_SUCCESS);
    RegCloseKey(made);
    EXPECT_EQ(os::DeleteUserRegistryKey((link + L"\\Below").c_str()), 0u);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (target + L"\\Below").c_str(), 0, KEY_READ, &made),
              ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(registry_links::DeleteRegistryLink(link.c_str()));
    EXPECT_EQ(os::QueryUserRegistryLink(link.c_str(), &isLink), os::kErrorFileNotFound);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, target.c_str(), 0, KEY_READ, &made), ERROR_SUCCESS);
    RegCloseKey(made);
}

TEST_F(Win32Registry, AKeyIsMadeOnceAndDeletedOnlyWithoutSubkeys) {
    const std::wstring child = std::wstring(kTestKey) + L"\\Child";
    bool created = false;
    ASSERT_EQ(os::MakeUserRegistryKey(child.c_str(), &created), 0u);
    EXPECT_TRUE(created);
    ASSERT_EQ(os::MakeUserRegistryKey(child.c_str(), &created), 0u);
    EXPECT_FALSE(created);
    EXPECT_EQ(os::DeleteUserRegistryKey(kTestKey), os::kErrorAccessDenied); // it has a subkey
    EXPECT_EQ(os::DeleteUserRegistryKey(child.c_str()), 0u);
    EXPECT_EQ(os::DeleteUserRegistryKey(child.c_str()), os::kErrorFileNotFound);
}

TEST_F(Win32Registry, ReportsTheFullSizeOfLongValuesAndEmbeddedNuls) {
    wchar_t longText[301];
    wmemset(longText, L'a', 300);
    longText[300] = L'\0';
    ASSERT_EQ(WriteText(L"Microsoft.BingNews", longText), 0u);
    wchar_t text[240];
    uint32_t size = 0;
    EXPECT_EQ(ReadText(L"Microsoft.BingNews", text, &size), os::kErrorMoreData);

    const wchar_t withNul[] = L"on\0x"; // five units with the final terminator
    ASSERT_EQ(Write(L"Controls", os::kRegSz, withNul, sizeof withNul), 0u);
    ASSERT_EQ(ReadText(L"Controls", text, &size), 0u);
    EXPECT_EQ(size, sizeof withNul);
    EXPECT_STREQ(text, L"on");
}

TEST_F(Win32Registry, RecordWritesAndDeletesLeaveBrowserSessionAlone) {
    BYTE session[32];
    for (int i = 0; i < 32; ++i) {
        session[i] = static_cast<BYTE>(i * 7);
    }
    ASSERT_EQ(Write(L"BrowserSession", os::kRegBinary, session, sizeof session), 0u);
    EXPECT_EQ(WriteText(L"Plan", L"a1841308-3541-4fab-bc81-f71556f20b4a"), 0u);
    EXPECT_EQ(Delete(L"Plan"), 0u);
    EXPECT_EQ(Delete(L"Windows"), os::kErrorFileNotFound);

    BYTE read[4096];
    uint32_t size = sizeof read;
    ASSERT_EQ(os::GetUserRegistryValue(kTestKey, L"BrowserSession", os::kRestrictToBinary, read, &size), 0u);
    ASSERT_EQ(size, sizeof session);
    EXPECT_EQ(std::memcmp(read, session, sizeof session), 0);
    wchar_t text[240];
    EXPECT_NE(ReadText(L"BrowserSession", text, &size), 0u); // not a string value
}

// The machine's keys are only listed: each name one level below, once.
TEST(Win32MachineRegistry, ListsTheNamesOneLevelBelowAKey) {
    const wchar_t* const made[] = {
        L"Software\\QuillmarshTests\\Listed\\Applications",
        L"Software\\QuillmarshTests\\Listed\\S-1-5-21-1\\Microsoft.BingNews_1.0.0.0_x64__8wekyb3d8bbwe",
        L"Software\\QuillmarshTests\\Listed\\S-1-5-21-2"};
    for (const wchar_t* key : made) {
        HKEY created = nullptr;
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr),
            ERROR_SUCCESS);
        RegCloseKey(created);
    }
    std::wstring names;
    const auto keep = [](void* context, const wchar_t* name) {
        *static_cast<std::wstring*>(context) += name + std::wstring(L"|");
    };
    EXPECT_EQ(os::ListMachineRegistrySubKeys(L"Software\\QuillmarshTests\\Listed", keep, &names), 0u);
    EXPECT_EQ(names, L"Applications|S-1-5-21-1|S-1-5-21-2|");
    names.clear();
    EXPECT_EQ(os::ListMachineRegistrySubKeys(L"Software\\QuillmarshTests\\Listed\\S-1-5-21-2", keep, &names),
              0u);
    EXPECT_EQ(names, L"");
    EXPECT_EQ(os::ListMachineRegistrySubKeys(L"Software\\QuillmarshTests\\Missing", keep, &names),
              os::kErrorFileNotFound);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\QuillmarshTests\\Listed");
}

} // namespace
