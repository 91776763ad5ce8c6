// The seam's handles: one kind never stands in for another, and the scope
// guards give every handle back on every path.
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include "os/file.h"
#include "os/gpu_counter.h"
#include "os/os_types.h"
#include "os/process.h"
#include "os/registry.h"
#include "support/sim_test.h"

namespace {

template <typename From, typename... Kinds> constexpr int ConvertibleCount() {
    return (0 + ... + (std::is_convertible_v<From, Kinds> ? 1 : 0));
}

// Each kind converts to itself and to none of the others.
template <typename... Kinds> constexpr bool AllDistinct() {
    return (... && (ConvertibleCount<Kinds, Kinds...>() == 1));
}

static_assert(
    AllDistinct<os::RegistryKey, os::FileHandle, os::PdhQuery, os::PdhCounter, os::WindowHandle,
                os::FontHandle, os::DeviceContext, os::ProcessHandle, os::ProcessSnapshot, os::AccessToken>(),
    "a handle of one kind converts to another kind");
static_assert(!std::is_same_v<os::RegistryKey, os::FileHandle> &&
                  !std::is_same_v<os::PdhQuery, os::PdhCounter>,
              "two kinds are one type");
static_assert(!std::is_convertible_v<void*, os::RegistryKey> &&
                  !std::is_convertible_v<void*, os::FileHandle> &&
                  !std::is_convertible_v<void*, os::PdhQuery>,
              "an untyped pointer passes for a handle");

static_assert(!std::is_copy_constructible_v<os::ScopedRegistryKey> &&
                  !std::is_copy_assignable_v<os::ScopedRegistryKey>,
              "a guard can be copied, and would close its handle twice");
static_assert(std::is_nothrow_move_constructible_v<os::ScopedFile> &&
                  std::is_nothrow_move_assignable_v<os::ScopedFile>,
              "a guard cannot be handed on");

using ScopedHandleTest = SimTest;

constexpr wchar_t kSubKey[] = L"Software\\Quillmarsh\\Guarded";

TEST_F(ScopedHandleTest, AKeyIsClosedWhenItsGuardGoesOutOfScope) {
    {
        os::ScopedRegistryKey key;
        ASSERT_EQ(os::CreateUserRegistryKey(kSubKey, key.Out()), 0u);
        EXPECT_TRUE(key);
        EXPECT_EQ(machine().registry.openRegistryKeys, 1);
    }
    EXPECT_EQ(machine().registry.openRegistryKeys, 0);
    EXPECT_EQ(machine().calls.back(), "RegCloseKey");
}

TEST_F(ScopedHandleTest, AMovedKeyIsClosedOnceByItsNewOwner) {
    os::ScopedRegistryKey first;
    ASSERT_EQ(os::CreateUserRegistryKey(kSubKey, first.Out()), 0u);
    const os::RegistryKey handle = first.Get();
    {
        os::ScopedRegistryKey second(std::move(first));
        EXPECT_FALSE(first); // NOLINT(bugprone-use-after-move): the moved-from guard holds nothing
        EXPECT_EQ(second.Get(), handle);
    }
    EXPECT_EQ(machine().registry.openRegistryKeys, 0);
    first.Reset();
    EXPECT_EQ(std::count(machine().calls.begin(), machine().calls.end(), "RegCloseKey"), 1);
}

TEST_F(ScopedHandleTest, ReusingAGuardForAnotherKeyClosesTheFirst) {
    os::ScopedRegistryKey key;
    ASSERT_EQ(os::CreateUserRegistryKey(kSubKey, key.Out()), 0u);
    ASSERT_EQ(os::CreateUserRegistryKey(kSubKey, key.Out()), 0u);
    EXPECT_EQ(machine().registry.openRegistryKeys, 1);
}

TEST_F(ScopedHandleTest, AReleasedQueryIsLeftToItsNewOwner) {
    os::PdhQuery kept = nullptr;
    {
        os::ScopedPdhQuery query;
        ASSERT_EQ(os::OpenPdhQuery(query.Out()), 0u);
        kept = query.Release();
    }
    EXPECT_EQ(machine().usage.openPdhQueries, 1);
    EXPECT_EQ(os::ClosePdhQuery(kept), 0u);
}

TEST_F(ScopedHandleTest, AFileIsClosedWhenItsGuardGoesOutOfScope) {
    machine().fileSystem.files[L"C:\\caps\\a.csv"] = sim::File{"x", SIZE_MAX};
    {
        const os::ScopedFile file(os::OpenFileForReading(L"C:\\caps\\a.csv"));
        ASSERT_TRUE(file);
        EXPECT_EQ(machine().fileSystem.openedFiles.size(), 1u);
    }
    EXPECT_TRUE(machine().fileSystem.openedFiles.empty());
    EXPECT_EQ(machine().calls.back(), "fclose");
}

TEST_F(ScopedHandleTest, AGuardThatGotNothingClosesNothing) {
    machine().Fail(sim::Call::RegCreateKeyExW, os::kErrorAccessDenied);
    {
        os::ScopedRegistryKey key;
        EXPECT_EQ(os::CreateUserRegistryKey(kSubKey, key.Out()), 5u);
        EXPECT_FALSE(key);
    }
    EXPECT_EQ(std::count(machine().calls.begin(), machine().calls.end(), "RegCloseKey"), 0);
}

} // namespace
