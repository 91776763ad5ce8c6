// The three Windows power schemes the program knows, by scheme string.
#pragma once

constexpr wchar_t kBalancedScheme[] = L"381b4222-f694-41f0-9685-ff5bb260df2e";
constexpr wchar_t kHighPerformanceScheme[] = L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c";
constexpr wchar_t kPowerSaverScheme[] = L"a1841308-3541-4fab-bc81-f71556f20b4a";

// "Unavailable" for the empty string, the display name of the three schemes, and
// "Custom / manufacturer" for any other string. A constant text.
const wchar_t* SchemeDisplayName(const wchar_t* schemeString);
