#include "scan/powershell_runner.h"

#include "os/powershell.h"

char PowerShellOutput[kPowerShellOutputBytes];

bool RunPowerShell(const wchar_t* commandText) {
    return os::RunPowerShellCommand(commandText, PowerShellOutput, sizeof PowerShellOutput);
}
