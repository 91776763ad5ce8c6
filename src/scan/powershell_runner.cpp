#include "scan/powershell_runner.h"

#include "os/powershell.h"

char PowerShellOutput[kPowerShellOutputBytes];
size_t PowerShellOutputLength = 0;

bool RunPowerShell(const wchar_t* commandText) {
    return os::RunPowerShellCommand(commandText, PowerShellOutput, sizeof PowerShellOutput,
                                    &PowerShellOutputLength);
}
