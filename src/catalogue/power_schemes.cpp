#include "catalogue/power_schemes.h"

#include <cwchar>

#include "core/format.h"

namespace {

constexpr bool HexDigitsAre(const wchar_t* text, uint32_t value, int digits) {
    for (int i = 0; i < digits; ++i) {
        const uint32_t nibble = (value >> (4 * (digits - 1 - i))) & 0xF;
        if (text[i] != L"0123456789abcdef"[nibble]) {
            return false;
        }
    }
    return true;
}

// True when text is the scheme string FormatSchemeString makes of scheme.
constexpr bool IsSchemeStringOf(const wchar_t* text, const os::Guid& scheme) {
    const uint8_t* b = scheme.data4;
    if (!HexDigitsAre(text, scheme.data1, 8) || text[8] != L'-' || !HexDigitsAre(text + 9, scheme.data2, 4) ||
        text[13] != L'-' || !HexDigitsAre(text + 14, scheme.data3, 4) || text[18] != L'-' ||
        !HexDigitsAre(text + 19, b[0], 2) || !HexDigitsAre(text + 21, b[1], 2) || text[23] != L'-') {
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        if (!HexDigitsAre(text + 24 + 2 * i, b[2 + i], 2)) {
            return false;
        }
    }
    return text[36] == L'\0';
}

// The strings and the identifiers are one fact, held together by the build.
static_assert(IsSchemeStringOf(kBalancedScheme, os::kBalancedSchemeGuid), "Balanced");
static_assert(IsSchemeStringOf(kHighPerformanceScheme, os::kHighPerformanceSchemeGuid), "High performance");
static_assert(IsSchemeStringOf(kPowerSaverScheme, os::kPowerSaverSchemeGuid), "Power saver");

} // namespace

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
    uint32_t size = 0;
    const uint32_t result = os::PowerReadFriendlyNameSize(scheme, &size);
    return (result == 0 || result == os::kErrorMoreData) && size != 0;
}

const os::Guid& RestoreSchemeGuid(const wchar_t* schemeString) {
    return std::wcscmp(schemeString, kHighPerformanceScheme) == 0 ? os::kHighPerformanceSchemeGuid
                                                                  : os::kPowerSaverSchemeGuid;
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
