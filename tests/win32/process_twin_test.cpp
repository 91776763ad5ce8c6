// The process ports against real processes under Wine, on the cases the
// simulated machine answers alike (tests/support/process_twin_cases.h). The
// child is the project's test browser, started here and ended here by its
// handle; no other process of the machine is changed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "os/errors.h"
#include "os/process.h"
#include "support/process_twin_cases.h"

namespace {

using process_twin::Subject;

constexpr DWORD kReadyTimeoutMs = 20000;
constexpr DWORD kExitTimeoutMs = 20000;

std::wstring ModulePath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

std::wstring TestBrowserProgram() {
    const std::wstring module = ModulePath();
    return module.substr(0, module.find_last_of(L'\\')) + L"\\standins\\test_browser.exe";
}

uint64_t CreationTimeThrough(HANDLE process) {
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!GetProcessTimes(process, &creation, &exit, &kernel, &user)) {
        return 0;
    }
    return (static_cast<uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
}

// This process, the test browser as the child, and an id no process has.
class RealMachine : public process_twin::Machine {
  public:
    RealMachine() = default;
    ~RealMachine() override {
        EndChild();
        if (child_ != nullptr) {
            CloseHandle(child_);
        }
    }
    RealMachine(const RealMachine&) = delete;
    RealMachine& operator=(const RealMachine&) = delete;

    bool StartChild() override {
        const std::wstring program = TestBrowserProgram();
        const std::wstring eventName = L"Local\\QuillmarshProcessTwin." +
                                       std::to_wstring(GetCurrentProcessId()) + L"." +
                                       std::to_wstring(++started_);
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        if (ready == nullptr) {
            return false;
        }
        std::wstring commandLine = L"\"" + program + L"\" run " + eventName;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        bool running = false;
        if (CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, DETACHED_PROCESS,
                           nullptr, nullptr, &startup, &info)) {
            CloseHandle(info.hThread);
            child_ = info.hProcess;
            childId_ = info.dwProcessId;
            running = WaitForSingleObject(ready, kReadyTimeoutMs) == WAIT_OBJECT_0;
        }
        CloseHandle(ready);
        return running;
    }
    // Ends the child by the handle it was started with, which stays open until
    // the machine goes.
    void EndChild() override {
        if (child_ != nullptr && WaitForSingleObject(child_, 0) == WAIT_TIMEOUT) {
            TerminateProcess(child_, 0);
            WaitForSingleObject(child_, kExitTimeoutMs);
        }
    }
    uint32_t OwnId() const override { return GetCurrentProcessId(); }
    uint32_t ChildId() const override { return childId_; }
    std::wstring ImagePathOf(Subject subject) const override {
        return subject == Subject::OwnProcess ? ModulePath() : TestBrowserProgram();
    }
    uint64_t CreationTimeOf(Subject subject) const override {
        return CreationTimeThrough(subject == Subject::OwnProcess ? GetCurrentProcess() : child_);
    }

  private:
    static int started_;
    HANDLE child_ = nullptr;
    DWORD childId_ = 0;
};

int RealMachine::started_ = 0;

bool RunsUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The case as Wine answers it. Wine's OpenProcessToken asks no right of the
// process handle, so a handle with the change right alone opens the token;
// Windows wants the limited query right, as the simulated machine does.
process_twin::Case AsWineAnswers(process_twin::Case c) {
    if (RunsUnderWine() && c.openError == 0) {
        c.reads.token = true;
    }
    return c;
}

class Win32ProcessTwin : public testing::TestWithParam<process_twin::Case> {};

TEST_P(Win32ProcessTwin, AnswersAsTheSimulatedMachine) {
    RealMachine machine;
    process_twin::RunCase(AsWineAnswers(GetParam()), machine);
}

INSTANTIATE_TEST_SUITE_P(Cases, Win32ProcessTwin, testing::ValuesIn(process_twin::kCases),
                         process_twin::CaseName);

// Windows' code for a call refused for a right the handle lacks; the simulated
// ports answer such a call with a failure alone, as the program reads no code
// from them.
TEST(Win32ProcessRights, ACallTheHandleLacksTheRightForAnswersAccessDenied) {
    RealMachine machine;
    ASSERT_TRUE(machine.StartChild());
    uint32_t error = 0;
    const os::ScopedProcess readOnly(
        os::OpenProcessWithAccess(machine.ChildId(), os::kReadPriorityClassAccess, &error));
    ASSERT_TRUE(readOnly);
    SetLastError(0);
    EXPECT_FALSE(os::ChangePriorityClass(readOnly.Get(), os::kBelowNormalPriorityClass));
    EXPECT_EQ(GetLastError(), os::kErrorAccessDenied);

    const os::ScopedProcess changeOnly(
        os::OpenProcessWithAccess(machine.ChildId(), os::kChangePriorityClassAccess, &error));
    ASSERT_TRUE(changeOnly);
    SetLastError(0);
    EXPECT_EQ(os::ReadPriorityClass(changeOnly.Get()), 0u);
    EXPECT_EQ(GetLastError(), os::kErrorAccessDenied);
}

} // namespace
