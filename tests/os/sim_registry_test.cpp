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

// RegGetValueW expands a REG_EXPAND_SZ value and from then on treats it as
// REG_SZ. This machine has no environment: the text comes back as stored.
TEST_F(SimRegistryTest, TheStringRestrictionAcceptsAnExpandableStringReadAsAString) {
    PutText(L"Controls", os::kRegExpandSz, L"on");
    uint32_t needed = 0;
    EXPECT_EQ(os::GetUserRegistryValue(kSubKey, L"Controls", os::kRestrictToSz, nullptr, &needed), 0u);
    EXPECT_EQ(needed, 3 * sizeof(wchar_t));
    wchar_t text[240];
    uint32_t size = sizeof text;
    ASSERT_EQ(os::GetUserRegistryValue(kSubKey, L"Controls", os::kRestrictToSz, text, &size), 0u);
    EXPECT_EQ(size, 3 * sizeof(wchar_t));
    EXPECT_STREQ(text, L"on");
}

TEST_F(SimRegistryTest, AnExpandableStringIsNotBinary) {
    PutText(L"Controls", os::kRegExpandSz, L"on");
    uint8_t data[16];
    uint32_t size = sizeof data;
    EXPECT_EQ(os::GetUserRegistryValue(kSubKey, L"Controls", os::kRestrictToBinary, data, &size),
              1630u); // ERROR_UNSUPPORTED_TYPE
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

} // namespace
