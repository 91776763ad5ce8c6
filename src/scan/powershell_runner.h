// The one way the program talks to Windows PowerShell.
#pragma once

#include <cstddef>

constexpr size_t kPowerShellOutputBytes = 262144;

// The raw standard output of the last run, NUL-terminated: at most 262,143 bytes,
// not converted. Meaningful only after a successful run and until the next one; a
// run that starts no process leaves it as it was.
extern char PowerShellOutput[kPowerShellOutputBytes];
// The bytes of PowerShellOutput before its terminator. A NUL that the child wrote
// is one of them, so it does not end the output.
extern size_t PowerShellOutputLength;

// Runs the command text (single-quoted strings only, no double quote) in a hidden
// Windows PowerShell. True only when the child ended within 90 s with exit code 0
// and its whole output fitted.
bool RunPowerShell(const wchar_t* commandText);
