#include "changes/power_schemes.h"

#include <cwchar>

const wchar_t* SchemeDisplayName(const wchar_t* schemeString) {
    if (schemeString[0] == L'\0') {
        return L"Unavailable";
    }
    if (std::wcscmp(schemeString, kHighPerformanceScheme) == 0) {
        return L"High performance";
    }
    if (std::wcscmp(schemeString, kPowerSaverScheme) == 0) {
        return L"Power saver";
    }
    if (std::wcscmp(schemeString, kBalancedScheme) == 0) {
        return L"Balanced";
    }
    return L"Custom / manufacturer";
}
