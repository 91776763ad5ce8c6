#include "changes/power_schemes.h"

#include <cwchar>

#include "core/format.h"

void FormatSchemeString(const os::Guid& scheme, wchar_t* output) {
    const uint8_t* b = scheme.data4;
    FormatText(output, kSchemeStringUnits, L"%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
               static_cast<unsigned long>(scheme.data1), static_cast<unsigned>(scheme.data2),
               static_cast<unsigned>(scheme.data3), b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
}

bool GetActiveSchemeString(wchar_t* output) {
    output[0] = L'\0';
    os::Guid active{};
    if (os::PowerGetActiveScheme(&active) != 0) {
        return false;
    }
    FormatSchemeString(active, output);
    return true;
}

bool SchemeExists(const os::Guid& scheme) {
    constexpr uint32_t kErrorMoreData = 234;
    uint32_t size = 0;
    const uint32_t result = os::PowerReadFriendlyNameSize(scheme, &size);
    return (result == 0 || result == kErrorMoreData) && size != 0;
}

const os::Guid& RestoreSchemeGuid(const wchar_t* schemeString) {
    return std::wcscmp(schemeString, kHighPerformanceScheme) == 0 ? kHighPerformanceGuid : kPowerSaverGuid;
}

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
