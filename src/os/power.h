// Power management. The functions are bound at run time from System32's
// powrprof.dll; a missing DLL or function answers kErrorProcNotFound, which
// every caller treats as a failed call. Results are Win32 error codes.
#pragma once

#include "os/os_types.h"

namespace os {

// Laid out as a Windows GUID.
struct Guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

constexpr bool SameGuid(const Guid& left, const Guid& right) {
    for (int i = 0; i < 8; ++i) {
        if (left.data4[i] != right.data4[i]) {
            return false;
        }
    }
    return left.data1 == right.data1 && left.data2 == right.data2 && left.data3 == right.data3;
}

// The standard schemes: GUID_TYPICAL_POWER_SAVINGS, GUID_MIN_POWER_SAVINGS and
// GUID_MAX_POWER_SAVINGS. The program, the simulated machine and the Wine
// stand-ins all use these.
inline constexpr Guid kBalancedSchemeGuid{
    0x381b4222, 0xf694, 0x41f0, {0x96, 0x85, 0xff, 0x5b, 0xb2, 0x60, 0xdf, 0x2e}};
inline constexpr Guid kHighPerformanceSchemeGuid{
    0x8c5e7fda, 0xe8bf, 0x4a96, {0x9a, 0x85, 0xa6, 0xe2, 0x3a, 0x8c, 0x63, 0x5c}};
inline constexpr Guid kPowerSaverSchemeGuid{
    0xa1841308, 0x3541, 0x4fab, {0xbc, 0x81, 0xf7, 0x15, 0x56, 0xf2, 0x0b, 0x4a}};

// GUID_PROCESSOR_SETTINGS_SUBGROUP and GUID_PROCESSOR_THROTTLE_MAXIMUM (Maximum
// processor state). MinGW's import libraries do not provide them.
inline constexpr Guid kProcessorSettingsSubgroup{
    0x54533251, 0x82be, 0x4824, {0x96, 0xc1, 0x47, 0xb6, 0x0b, 0x74, 0x0d, 0x00}};
inline constexpr Guid kProcessorThrottleMaximum{
    0xbc5038f7, 0x23e0, 0x4960, {0x96, 0xda, 0x33, 0xab, 0xaf, 0x59, 0x35, 0xec}};

// PowerGetActiveScheme(no root key): on success the identifier is copied out and
// the memory Windows allocated is released with LocalFree.
uint32_t PowerGetActiveScheme(Guid* scheme);

// PowerReadFriendlyName(no root key, scheme, no subgroup, no setting, no buffer, size):
// asks only for the size of the scheme's name.
uint32_t PowerReadFriendlyNameSize(const Guid& scheme, uint32_t* size);

// PowerSetActiveScheme(no root key, scheme).
uint32_t PowerSetActiveScheme(const Guid& scheme);

// PowerReadACValueIndex(no root key, scheme, subgroup, setting, value).
uint32_t PowerReadAcValueIndex(const Guid& scheme, const Guid& subgroup, const Guid& setting,
                               uint32_t* value);

} // namespace os
