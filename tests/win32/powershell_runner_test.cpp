// The PowerShell runner under Wine, against the stand-in powershell.exe installed
// at the PowerShell path (tools/standins). Command texts starting with "#standin"
// make that child print, write to standard error, sleep and exit as a test needs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "os/powershell.h"
#include "os/win32/powershell_runner.h"

namespace {

constexpr size_t kOutputCapacity = 262144;
char output[kOutputCapacity];

std::wstring SystemDirectory() {
    wchar_t directory[MAX_PATH];
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    return std::wstring(directory, length);
}

std::wstring PowerShellPath() {
    return SystemDirectory() + L"\\WindowsPowerShell\\v1.0\\powershell.exe";
}

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end()); // ASCII paths and texts only
}

// Output of an earlier run, to show which runs leave the buffer alone.
void FillWithEarlierOutput() {
    std::memset(output, 'p', sizeof output);
    std::strcpy(output, "earlier output");
}

// The process id a test child printed first ("pid=N").
DWORD ChildProcessId() {
    EXPECT_EQ(std::strncmp(output, "pid=", 4), 0) << output;
    return static_cast<DWORD>(std::strtoul(output + 4, nullptr, 10));
}

bool AllBytesAre(const char* bytes, size_t count, char value) {
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != value) {
            return false;
        }
    }
    return true;
}

class PowerShellRunner : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(GetFileAttributesW(PowerShellPath().c_str()), INVALID_FILE_ATTRIBUTES)
            << "the stand-in powershell.exe is not installed; tools/wine/prepare-prefix.sh installs it";
        FillWithEarlierOutput();
    }
};

struct RunCase {
    const char* command;
    bool succeeds;
    const char* output;
};

TEST_F(PowerShellRunner, ReportsTheExitCodeAndKeepsOnlyStandardOutput) {
    const RunCase cases[] = {
        {"#standin exit=0", true, ""},
        {"#standin lines=3", true, "line 1\r\nline 2\r\nline 3\r\n"},
        {"#standin stderr=5000 exit=0", true, ""},
        {"#standin stderr=100 lines=1 stderr=100", true, "line 1\r\n"},
        {"#standin lines=2 exit=4", false, "line 1\r\nline 2\r\n"},
        {"#standin exit=1", false, ""},
        {"not a command the child knows", false, ""},
    };
    for (const RunCase& run : cases) {
        FillWithEarlierOutput();
        EXPECT_EQ(os::RunPowerShellCommand(Wide(run.command).c_str(), output, sizeof output), run.succeeds)
            << run.command;
        EXPECT_STREQ(output, run.output) << run.command;
    }
}

TEST_F(PowerShellRunner, StartsTheChildHiddenInTheSystemDirectoryWithNulInput) {
    ASSERT_TRUE(os::RunPowerShellCommand(L"#standin report", output, sizeof output));
    const std::string expected = "cmdline=\"" + Narrow(PowerShellPath()) +
                                 "\" -NoProfile -NonInteractive -Command \"#standin report\"\r\n" +
                                 "cwd=" + Narrow(SystemDirectory()) + "\r\nstdin=0\r\nconsole=0\r\n";
    EXPECT_EQ(std::string(output), expected);
}

TEST_F(PowerShellRunner, ReadsOutputStillInThePipeWhenTheChildExits) {
    // The child writes after the runner has started waiting on it, then ends at once.
    ASSERT_TRUE(os::RunPowerShellCommand(L"#standin sleep=100 print=3000", output, sizeof output));
    EXPECT_EQ(std::strlen(output), 3000u);
    EXPECT_TRUE(AllBytesAre(output, 3000, 'x'));

    // More than the pipe holds: the child waits for the runner to read.
    ASSERT_TRUE(os::RunPowerShellCommand(L"#standin lines=20000", output, sizeof output));
    std::string expected;
    for (int i = 1; i <= 20000; ++i) {
        expected += "line " + std::to_string(i) + "\r\n";
    }
    EXPECT_EQ(std::string(output), expected);
}

// A NUL the child writes is output like any other byte: the length says where the
// output ends.
TEST_F(PowerShellRunner, CountsANulTheChildWritesAsOutput) {
    size_t length = 0;
    ASSERT_TRUE(
        os::RunPowerShellCommand(L"#standin print=3 nul print=2 nul", output, sizeof output, &length));
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(std::string(output, length + 1), std::string("xxx\0xx\0", 8));
}

TEST_F(PowerShellRunner, Stores262143BytesAndFailsOnMoreEvenWithExitCodeZero) {
    ASSERT_TRUE(os::RunPowerShellCommand(L"#standin print=262143 exit=0", output, sizeof output));
    EXPECT_EQ(output[262143], '\0');
    EXPECT_TRUE(AllBytesAre(output, 262143, 'x'));

    FillWithEarlierOutput();
    EXPECT_FALSE(os::RunPowerShellCommand(L"#standin print=262144 exit=0", output, sizeof output));
    const size_t stored = std::strlen(output);
    EXPECT_LT(stored, 262144u);
    EXPECT_TRUE(AllBytesAre(output, stored, 'x'));
}

TEST_F(PowerShellRunner, LeavesAChildWithTooMuchOutputToEndOnItsOwn) {
    // The pause lets the runner read the process id before the flood.
    EXPECT_FALSE(
        os::RunPowerShellCommand(L"#standin pid sleep=200 print=300000 exit=0", output, sizeof output));
    HANDLE child = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ChildProcessId());
    ASSERT_NE(child, nullptr);
    // It lost its reader and lingers a second before it ends with its own code.
    EXPECT_EQ(WaitForSingleObject(child, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_EQ(WaitForSingleObject(child, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD exitCode = 0;
    GetExitCodeProcess(child, &exitCode);
    EXPECT_EQ(exitCode, 7u);
    CloseHandle(child);
}

TEST_F(PowerShellRunner, GivesUpAtTheTimeLimitAndLeavesTheChildRunning) {
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(
        os::win32::RunPowerShellCommandWithin(L"#standin pid sleep=20000", output, sizeof output, 500));
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_GE(elapsed, 500u);
    EXPECT_LT(elapsed, 5000u);
    EXPECT_EQ(std::strchr(output, '\n') - output, static_cast<ptrdiff_t>(std::strlen(output) - 1)) << output;

    HANDLE child = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, ChildProcessId());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(WaitForSingleObject(child, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the runner ended the child";
    TerminateProcess(child, 0); // the test's own clean-up
    CloseHandle(child);
}

// The length of the command line the runner builds around a command text.
size_t CommandLineLength(size_t textLength) {
    const std::wstring frame = L"\"" + PowerShellPath() + L"\" -NoProfile -NonInteractive -Command \"\"";
    return frame.size() + textLength;
}

TEST_F(PowerShellRunner, RunsA15999UnitCommandLineAndRefusesALongerOne) {
    std::wstring text = L"#standin lines=1";
    text.append(15999 - CommandLineLength(text.size()), L' ');
    ASSERT_EQ(CommandLineLength(text.size()), 15999u);
    EXPECT_TRUE(os::RunPowerShellCommand(text.c_str(), output, sizeof output));
    EXPECT_STREQ(output, "line 1\r\n");

    FillWithEarlierOutput();
    text += L' ';
    EXPECT_FALSE(os::RunPowerShellCommand(text.c_str(), output, sizeof output));
    EXPECT_STREQ(output, "earlier output");
    EXPECT_EQ(output[15], 'p');
}

// Moves the installed powershell.exe aside and back again.
class PowerShellMovedAside {
  public:
    PowerShellMovedAside() : aside_(PowerShellPath() + L".aside") {
        moved_ = MoveFileExW(PowerShellPath().c_str(), aside_.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
    ~PowerShellMovedAside() {
        if (moved_) {
            MoveFileExW(aside_.c_str(), PowerShellPath().c_str(), MOVEFILE_REPLACE_EXISTING);
        }
    }
    bool Moved() const { return moved_; }

  private:
    std::wstring aside_;
    bool moved_;
};

TEST_F(PowerShellRunner, FailsAtOnceWithoutTouchingTheOutputWhenPowerShellIsMissing) {
    PowerShellMovedAside aside;
    ASSERT_TRUE(aside.Moved());
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(os::RunPowerShellCommand(L"#standin lines=1", output, sizeof output));
    EXPECT_LT(GetTickCount64() - start, 1000u);
    EXPECT_STREQ(output, "earlier output");
}

} // namespace
