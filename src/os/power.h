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

constexpr uint32_t kErrorProcNotFound = 127;

// PowerGetActiveScheme(no root key): on success the identifier is copied out and
// the memory Windows allocated is released with LocalFree.
uint32_t PowerGetActiveScheme(Guid* scheme);

// PowerReadFriendlyName(no root key, scheme, no subgroup, no setting, no buffer, size):
// asks only for the size of the scheme's name.
uint32_t PowerReadFriendlyNameSize(const Guid& scheme, uint32_t* size);

// PowerSetActiveScheme(no root key, scheme).
uint32_t PowerSetActiveScheme(const Guid& scheme);

// PowerReadACValueIndex(no root key, scheme, subgroup, setting, value).
uint32_t PowerReadAcValueIndex(const Guid& scheme, const Guid& subgroup, const Guid& setting, uint32_t* value);

} // namespace os
