// The three Windows power schemes the program knows by scheme string (their
// identifiers are in os/power.h), and the probes that read the active scheme.
#pragma once

#include "os/power.h"

// The string forms of os::kBalancedSchemeGuid, os::kHighPerformanceSchemeGuid and
// os::kPowerSaverSchemeGuid; FormatSchemeString gives them (tested).
constexpr wchar_t kBalancedScheme[] = L"381b4222-f694-41f0-9685-ff5bb260df2e";
constexpr wchar_t kHighPerformanceScheme[] = L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c";
constexpr wchar_t kPowerSaverScheme[] = L"a1841308-3541-4fab-bc81-f71556f20b4a";

constexpr int kSchemeStringUnits = 64;

// Lower-case hexadecimal without braces: "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x".
void FormatSchemeString(const os::Guid& scheme, wchar_t* output /* kSchemeStringUnits */);

// Empties output, then fills it with the active scheme's string. False when Windows
// cannot say which scheme is active; output stays empty.
bool GetActiveSchemeString(wchar_t* output /* kSchemeStringUnits */);

// True when the scheme is installed: the size query of its friendly name answers
// 0 or ERROR_MORE_DATA with a size other than 0.
bool SchemeExists(const os::Guid& scheme);

// The scheme a saved plan string returns to: the High performance string selects
// High performance, every other string Power saver (only those two are ever saved).
const os::Guid& RestoreSchemeGuid(const wchar_t* schemeString);

// "Unavailable" for the empty string, the display name of the three schemes, and
// "Custom / manufacturer" for any other string. A constant text.
const wchar_t* SchemeDisplayName(const wchar_t* schemeString);
