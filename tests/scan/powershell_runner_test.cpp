#include "scan/powershell_runner.h"

#include <cstring>
#include <string>

#include "support/system_test.h"

namespace {

class PowerShellRunnerTest : public SystemTest {
  protected:
    void Answer(const std::string& bytes) {
        machine().powerShell.outputReplaced = true;
        machine().powerShell.replacementOutput = bytes;
    }
};

TEST_F(PowerShellRunnerTest, RunsTheTextAndKeepsItsOutputTerminated) {
    std::memset(PowerShellOutput, 'x', 16);
    Answer("Present\r\n");
    EXPECT_TRUE(RunPowerShell(L"[Console]::WriteLine('Present')"));
    ASSERT_EQ(machine().powerShell.commands.size(), 1u);
    EXPECT_EQ(machine().powerShell.commands[0], L"[Console]::WriteLine('Present')");
    EXPECT_STREQ(PowerShellOutput, "Present\r\n");
}

TEST_F(PowerShellRunnerTest, NoOutputAndExitZeroGiveAnEmptyString) {
    std::memset(PowerShellOutput, 'x', 16);
    EXPECT_TRUE(RunPowerShell(L"exit 0"));
    EXPECT_STREQ(PowerShellOutput, "");
}

TEST_F(PowerShellRunnerTest, TheWholeBufferBarOneByteIsUsable) {
    Answer(std::string(kPowerShellOutputBytes - 1, 'a'));
    EXPECT_TRUE(RunPowerShell(L"exit 0"));
    EXPECT_EQ(std::strlen(PowerShellOutput), kPowerShellOutputBytes - 1);

    Answer(std::string(kPowerShellOutputBytes, 'a'));
    EXPECT_FALSE(RunPowerShell(L"exit 0"));
    EXPECT_EQ(PowerShellOutput[kPowerShellOutputBytes - 1], '\0');
}

TEST_F(PowerShellRunnerTest, ANonZeroExitFailsButKeepsTheOutput) {
    Answer("partial\r\n");
    machine().powerShell.exitCode = 2;
    EXPECT_FALSE(RunPowerShell(L"exit 2"));
    EXPECT_STREQ(PowerShellOutput, "partial\r\n");
}

TEST_F(PowerShellRunnerTest, NothingStartedLeavesTheOutputAsItWas) {
    std::strcpy(PowerShellOutput, "previous");
    machine().powerShell.installed = false;
    EXPECT_FALSE(RunPowerShell(L"exit 0"));
    EXPECT_STREQ(PowerShellOutput, "previous");

    machine().powerShell.installed = true;
    EXPECT_FALSE(RunPowerShell(std::wstring(16000, L'a').c_str())); // the command line cannot fit
    EXPECT_STREQ(PowerShellOutput, "previous");
    EXPECT_TRUE(machine().powerShell.commands.empty());
}

} // namespace
