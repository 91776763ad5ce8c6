// The three Windows power schemes the program knows, by scheme string and by
// identifier, and the probes that read the active scheme.
#pragma once

#include "os/power.h"

constexpr wchar_t kBalancedScheme[] = L"381b4222-f694-41f0-9685-ff5bb260df2e";
constexpr wchar_t kHighPerformanceScheme[] = L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c";
constexpr wchar_t kPowerSaverScheme[] = L"a1841308-3541-4fab-bc81-f71556f20b4a";

// GUID_TYPICAL_POWER_SAVINGS, GUID_MIN_POWER_SAVINGS, GUID_MAX_POWER_SAVINGS.
inline constexpr os::Guid kBalancedGuid{
    0x381b4222, 0xf694, 0x41f0, {0x96, 0x85, 0xff, 0x5b, 0xb2, 0x60, 0xdf, 0x2e}};
inline constexpr os::Guid kHighPerformanceGuid{
    0x8c5e7fda, 0xe8bf, 0x4a96, {0x9a, 0x85, 0xa6, 0xe2, 0x3a, 0x8c, 0x63, 0x5c}};
inline constexpr os::Guid kPowerSaverGuid{
    0xa1841308, 0x3541, 0x4fab, {0xbc, 0x81, 0xf7, 0x15, 0x56, 0xf2, 0x0b, 0x4a}};

// GUID_PROCESSOR_SETTINGS_SUBGROUP and GUID_PROCESSOR_THROTTLE_MAXIMUM (Maximum
// processor state). MinGW's import libraries do not provide them.
inline constexpr os::Guid kProcessorSettingsSubgroup{
    0x54533251, 0x82be, 0x4824, {0x96, 0xc1, 0x47, 0xb6, 0x0b, 0x74, 0x0d, 0x00}};
inline constexpr os::Guid kProcessorThrottleMaximum{
    0xbc5038f7, 0x23e0, 0x4960, {0x96, 0xda, 0x33, 0xab, 0xaf, 0x59, 0x35, 0xec}};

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
