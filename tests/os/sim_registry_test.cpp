// The simulated registry answers as Windows answers; tests/win32/registry_test.cpp
// holds Wine to the same cases.
#include <cstring>
#include <string>
#include <vector>

#include "os/registry.h"
#include "support/sim_test.h"

namespace {

constexpr wchar_t kSubKey[] = L"Software\\Quillmarsh\\Recovery";

class SimRegistryTest : public SimTest {
  protected:
    static void PutText(const wchar_t* name, uint32_t type, const std::wstring& text) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
        sim::PutRegistryValue(kSubKey, name, type,
                              std::vector<uint8_t>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t)));
    }
};

// RegGetValueW expands a REG_EXPAND_SZ value from the environment and from then
// on treats it as REG_SZ; a name that is not set stays as written.
TEST_F(SimRegistryTest, TheStringRestrictionAcceptsAnExpandableStringReadExpandedAsAString) {
    machine().registry.environment[L"qmstate"] = L"on";
    PutText(L"Controls", os::kRegExpandSz, L"%QMSTATE%");
    PutText(L"Windows", os::kRegExpandSz, L"%QMUNSET%-%QMSTATE%");
    uint32_t needed = 0;
    EXPECT_EQ(os::GetUserRegistryValue(kSubKey, L"Controls", os::kRestrictToSz, nullptr, &needed), 0u);
    EXPECT_EQ(needed, 3 * sizeof(wchar_t));
    wchar_t text[240];
    uint32_t size = sizeof text;
    ASSERT_EQ(os::GetUserRegistryValue(kSubKey, L"Controls", os::kRestrictToSz, text, &size), 0u);
    EXPECT_EQ(size, 3 * sizeof(wchar_t));
    EXPECT_STREQ(text, L"on");
    size = sizeof text;
    ASSERT_EQ(os::GetUserRegistryValue(kSubKey, L"Windows", os::kRestrictToSz, text, &size), 0u);
    EXPECT_STREQ(text, L"%QMUNSET%-on");
}

// Not expanded, it is REG_EXPAND_SZ, which the string restriction refuses.
TEST_F(SimRegistryTest, NotExpandedAnExpandableStringIsNotAString) {
    machine().registry.environment[L"QMSTATE"] = L"on";
    PutText(L"Controls", os::kRegExpandSz, L"%QMSTATE%");
    PutText(L"Windows", os::kRegSz, L"%QMSTATE%");
    wchar_t text[240];
    uint32_t size = sizeof text;
    EXPECT_EQ(os::GetUserRegistryValue(kSubKey, L"Controls", os::kRestrictToSz | os::kNoExpand, text, &size),
              os::kErrorUnsupportedType);
    size = sizeof text;
    ASSERT_EQ(os::GetUserRegistryValue(kSubKey, L"Windows", os::kRestrictToSz | os::kNoExpand, text, &size),
              0u);
    EXPECT_STREQ(text, L"%QMSTATE%"); // a REG_SZ value is never expanded
}

// Windows opens an existing volatile key as if it were a lasting one, but
// refuses a new lasting key below it; tests/win32/registry_test.cpp holds Wine
// to the same.
TEST_F(SimRegistryTest, BelowAVolatileKeyNoNewLastingKeyIsMade) {
    sim::PutVolatileRegistryKey(kSubKey);
    os::RegistryKey key = nullptr;
    ASSERT_EQ(os::CreateUserRegistryKey(kSubKey, &key), 0u);
    os::CloseRegistryKey(key);
    const std::wstring child = std::wstring(kSubKey) + L"\\Child";
    EXPECT_EQ(os::CreateUserRegistryKey(child.c_str(), &key), os::kErrorChildMustBeVolatile);
    EXPECT_EQ(key, nullptr);
    bool created = true;
    EXPECT_EQ(os::MakeUserRegistryKey((child + L"\\Grandchild").c_str(), &created),
              os::kErrorChildMustBeVolatile);
    EXPECT_FALSE(created);
    EXPECT_FALSE(sim::RegistryKeyExists(child));
}

// A registry link says so when opened as itself; every other open goes on to the
// key it leads to. tests/win32/registry_test.cpp holds Wine to the same.
TEST_F(SimRegistryTest, ALinkSaysSoAndLeadsEveryOtherOpenToItsTarget) {
    const std::wstring base = L"Software\\Quillmarsh\\Win32Suite";
    const std::wstring target = base + L"\\Target";
    const std::wstring link = base + L"\\Link";
    sim::PutRegistryString(target, L"Kept", L"theirs");
    sim::PutRegistryString(target + L"\\Below", L"Kept", L"below");
    sim::PutRegistryLink(link, target);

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
    EXPECT_TRUE(sim::RegistryKeyExists(target + L"\\Probe"));
    EXPECT_EQ(os::DeleteUserRegistryKey((link + L"\\Probe").c_str()), 0u);
    EXPECT_FALSE(sim::RegistryKeyExists(target + L"\\Probe"));
    os::RegistryKey key = nullptr;
    ASSERT_EQ(os::CreateUserRegistryKey(link.c_str(), &key), 0u);
    EXPECT_EQ(os::SetRegistryValue(key, L"Added", os::kRegSz, L"", sizeof(wchar_t)), 0u);
    os::CloseRegistryKey(key);
    EXPECT_NE(sim::FindRegistryValue(target, L"Added"), nullptr);
}

TEST_F(SimRegistryTest, AKeyIsMadeOnceAndDeletedOnlyWithoutSubkeys) {
    const std::wstring child = std::wstring(kSubKey) + L"\\Child";
    bool created = false;
    ASSERT_EQ(os::MakeUserRegistryKey(child.c_str(), &created), 0u);
    EXPECT_TRUE(created);
    ASSERT_EQ(os::MakeUserRegistryKey(child.c_str(), &created), 0u);
    EXPECT_FALSE(created);
    EXPECT_EQ(os::DeleteUserRegistryKey(kSubKey), os::kErrorAccessDenied); // it has a subkey
    EXPECT_TRUE(sim::RegistryKeyExists(kSubKey));
    EXPECT_EQ(os::DeleteUserRegistryKey(child.c_str()), 0u);
    EXPECT_FALSE(sim::RegistryKeyExists(child));
    EXPECT_EQ(os::DeleteUserRegistryKey(child.c_str()), os::kErrorFileNotFound);
}

TEST_F(SimRegistryTest, AnExpandableStringIsNotBinary) {
    PutText(L"Controls", os::kRegExpandSz, L"on");
    uint8_t data[16];
    uint32_t size = sizeof data;
    EXPECT_EQ(os::GetUserRegistryValue(kSubKey, L"Controls", os::kRestrictToBinary, data, &size),
              os::kErrorUnsupportedType);
}

TEST_F(SimRegistryTest, ABufferTooSmallGetsTheSizeNeeded) {
    PutText(L"Plan", os::kRegSz, L"abcdef");
    wchar_t text[4];
    uint32_t size = sizeof text;
    EXPECT_EQ(os::GetUserRegistryValue(kSubKey, L"Plan", os::kRestrictToSz, text, &size), os::kErrorMoreData);
    EXPECT_EQ(size, 7 * sizeof(wchar_t));
}

TEST_F(SimRegistryTest, AStringStoredWithoutItsTerminatorComesBackTerminated) {
    const std::wstring on = L"on";
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(on.c_str());
    sim::PutRegistryValue(kSubKey, L"Controls", os::kRegSz,
                          std::vector<uint8_t>(bytes, bytes + on.size() * sizeof(wchar_t)));
    wchar_t text[8];
    std::memset(text, 0xFF, sizeof text);
    uint32_t size = sizeof text;
    ASSERT_EQ(os::GetUserRegistryValue(kSubKey, L"Controls", os::kRestrictToSz, text, &size), 0u);
    EXPECT_EQ(size, 3 * sizeof(wchar_t));
    EXPECT_STREQ(text, L"on");
}

// As tests/win32/registry_test.cpp lists Wine's keys.
TEST_F(SimRegistryTest, ListsTheMachinesNamesOneLevelBelowAKey) {
    machine().registry.machineKeys = {
        L"Software\\Listed\\Applications",
        L"Software\\Listed\\S-1-5-21-1\\Microsoft.BingNews_1.0.0.0_x64__8wekyb3d8bbwe",
        L"Software\\Listed\\s-1-5-21-1\\Other", L"Software\\Listed\\S-1-5-21-2",
        L"Software\\ListedToo\\Elsewhere"};
    std::wstring names;
    const auto keep = [](void* context, const wchar_t* name) {
        *static_cast<std::wstring*>(context) += name + std::wstring(L"|");
    };
    EXPECT_EQ(os::ListMachineRegistrySubKeys(L"Software\\Listed", keep, &names), 0u);
    EXPECT_EQ(names, L"Applications|S-1-5-21-1|S-1-5-21-2|");
    names.clear();
    EXPECT_EQ(os::ListMachineRegistrySubKeys(L"software\\listed\\S-1-5-21-2", keep, &names), 0u);
    EXPECT_EQ(names, L"");
    EXPECT_EQ(os::ListMachineRegistrySubKeys(L"Software\\Missing", keep, &names), os::kErrorFileNotFound);
    machine().registry.machineKeysDenied.insert(L"Software\\Listed");
    EXPECT_EQ(os::ListMachineRegistrySubKeys(L"Software\\Listed", keep, &names), os::kErrorAccessDenied);
    EXPECT_EQ(names, L"");
}

} // namespace
