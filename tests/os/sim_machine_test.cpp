// The simulated machine holds tests to what they set up: a failure they inject
// must be reached, and every handle they are given must be given back.
#include <gtest/gtest-spi.h>

#include "os/animation.h"
#include "os/file.h"
#include "os/gpu_counter.h"
#include "os/registry.h"
#include "os/system_usage.h"
#include "support/sim_test.h"

namespace {

using SimMachineTest = SimTest;

TEST_F(SimMachineTest, AFailureNeverReachedFailsTheTestNamingTheCall) {
    machine().Fail(sim::Call::RegSetValueExW, 5);
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(),
                            "RegSetValueExW was told to fail with 5 but was never called");
    os::ScopedRegistryKey key;
    ASSERT_EQ(os::CreateUserRegistryKey(L"Software\\Quillmarsh", key.Out()), 0u);
    EXPECT_EQ(os::SetRegistryValue(key.Get(), L"Plan", os::kRegSz, L"", 2), 5u); // reached now
}

TEST_F(SimMachineTest, AFailureStoppedBeforeItWasReachedStillCounts) {
    machine().Fail(sim::Call::GetSystemTimes, 1);
    machine().StopFailing(sim::Call::GetSystemTimes);
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(), "GetSystemTimes was told to fail");
    machine().Fail(sim::Call::GetSystemTimes, 1);
    os::SystemTimes times{};
    EXPECT_FALSE(os::ReadSystemTimes(&times));
}

TEST_F(SimMachineTest, AStoppedFailureLetsTheCallWorkAgain) {
    machine().Fail(sim::Call::GetSystemTimes, 1);
    os::SystemTimes times{};
    EXPECT_FALSE(os::ReadSystemTimes(&times));
    machine().StopFailing(sim::Call::GetSystemTimes);
    EXPECT_TRUE(os::ReadSystemTimes(&times));
}

TEST_F(SimMachineTest, EachOpenHandleFailsTheTestNamingIt) {
    os::RegistryKey key = nullptr;
    ASSERT_EQ(os::CreateUserRegistryKey(L"Software\\Quillmarsh\\Recovery", &key), 0u);
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(), "registry key HKCU\\Software\\Quillmarsh\\Recovery");
    os::CloseRegistryKey(key);

    machine().files[L"C:\\caps\\a.csv"] = sim::File{"x", SIZE_MAX};
    const os::FileHandle file = os::OpenFileForReading(L"C:\\caps\\a.csv");
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(), "file C:\\caps\\a.csv");
    os::CloseFile(file);

    os::PdhQuery query = nullptr;
    ASSERT_EQ(os::OpenPdhQuery(&query), 0u);
    EXPECT_NONFATAL_FAILURE(ExpectMachineLeftClean(), "PDH query");
    EXPECT_EQ(os::ClosePdhQuery(query), 0u);
}

TEST_F(SimMachineTest, AClosedKeyIsNoLongerUsableAndClosingItAgainChangesNothing) {
    os::RegistryKey key = nullptr;
    ASSERT_EQ(os::CreateUserRegistryKey(L"Software\\Quillmarsh", &key), 0u);
    os::CloseRegistryKey(key);
    os::CloseRegistryKey(key);
    EXPECT_EQ(machine().openRegistryKeys, 0);
    EXPECT_EQ(os::SetRegistryValue(key, L"Plan", os::kRegSz, L"", 2), 6u); // ERROR_INVALID_HANDLE
}

TEST_F(SimMachineTest, CallsAreLoggedByTheirWindowsNames) {
    int32_t value = 0;
    machine().Fail(sim::Call::SystemParametersInfoW_GetClientAreaAnimation, 87);
    EXPECT_FALSE(os::GetClientAreaAnimation(&value));
    EXPECT_EQ(machine().calls.back(), "SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION)");
    EXPECT_EQ(os::OpenFileForReading(L"C:\\none.csv"), nullptr);
    EXPECT_EQ(machine().calls.back(), "_wfopen C:\\none.csv");
}

} // namespace
