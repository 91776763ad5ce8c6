#include "os/power.h"

#include <windows.h>

#include <cstring>

#include "os/win32/scoped.h"
#include "os/win32/system32.h"

namespace os {

namespace {

static_assert(sizeof(Guid) == sizeof(GUID), "os::Guid is laid out as a Windows GUID");

constexpr wchar_t kPowrprof[] = L"powrprof.dll";

using PowerGetActiveSchemeFunction = DWORD(WINAPI*)(HKEY, GUID**);
using PowerReadFriendlyNameFunction = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, const GUID*, UCHAR*,
                                                     DWORD*);
using PowerSetActiveSchemeFunction = DWORD(WINAPI*)(HKEY, const GUID*);
using PowerReadACValueIndexFunction = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, const GUID*, DWORD*);

const GUID* AsGuid(const Guid& guid) {
    return reinterpret_cast<const GUID*>(&guid);
}

} // namespace

uint32_t PowerGetActiveScheme(Guid* scheme) {
    const auto getActive =
        win32::BindSystem32<PowerGetActiveSchemeFunction>(kPowrprof, "PowerGetActiveScheme");
    if (!getActive) {
        return kErrorProcNotFound;
    }
    GUID* active = nullptr;
    const DWORD result = getActive(nullptr, &active);
    win32::ScopedLocalMemory release(active);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    if (!active) {
        return ERROR_INVALID_DATA; // success without an identifier: nothing to read
    }
    std::memcpy(scheme, active, sizeof *scheme);
    return ERROR_SUCCESS;
}

uint32_t PowerReadFriendlyNameSize(const Guid& scheme, uint32_t* size) {
    const auto readName =
        win32::BindSystem32<PowerReadFriendlyNameFunction>(kPowrprof, "PowerReadFriendlyName");
    if (!readName) {
        return kErrorProcNotFound;
    }
    DWORD bytes = 0;
    const DWORD result = readName(nullptr, AsGuid(scheme), nullptr, nullptr, nullptr, &bytes);
    *size = bytes;
    return result;
}

uint32_t PowerSetActiveScheme(const Guid& scheme) {
    const auto setActive =
        win32::BindSystem32<PowerSetActiveSchemeFunction>(kPowrprof, "PowerSetActiveScheme");
    if (!setActive) {
        return kErrorProcNotFound;
    }
    return setActive(nullptr, AsGuid(scheme));
}

uint32_t PowerReadAcValueIndex(const Guid& scheme, const Guid& subgroup, const Guid& setting,
                               uint32_t* value) {
    const auto readAc =
        win32::BindSystem32<PowerReadACValueIndexFunction>(kPowrprof, "PowerReadACValueIndex");
    if (!readAc) {
        return kErrorProcNotFound;
    }
    DWORD index = 0;
    const DWORD result = readAc(nullptr, AsGuid(scheme), AsGuid(subgroup), AsGuid(setting), &index);
    *value = index;
    return result;
}

} // namespace os
