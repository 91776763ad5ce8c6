// A stand-in for powrprof.dll under Wine, for tests and development only: the
// four power functions the program binds, answering from the [power] section of
// the machine profile:
//   scheme=<guid> cap=<maximum processor state on AC> name=<friendly name>
//   active=<guid>
// Setting the active scheme writes the profile back.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "os/power.h"
#include "profile.h"

namespace {

using standin::Profile;

static_assert(sizeof(GUID) == sizeof(os::Guid), "os::Guid is laid out as a GUID");

struct Scheme {
    GUID guid;
    DWORD cap;
    std::wstring name;
};

struct PowerProfile {
    Profile file;
    std::vector<Scheme> schemes;
    bool hasActive = false;
    GUID active{};
    bool hasActiveLine = false;
    size_t activeLine = 0;
};

bool ParseGuid(const std::string& text, GUID* guid) {
    unsigned long data1 = 0;
    unsigned int data2 = 0, data3 = 0, bytes[8];
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%8lx-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x%n", &data1, &data2, &data3,
                    &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7],
                    &consumed) != 11 ||
        consumed != 36 || text.size() != 36) {
        return false;
    }
    guid->Data1 = data1;
    guid->Data2 = static_cast<unsigned short>(data2);
    guid->Data3 = static_cast<unsigned short>(data3);
    for (int i = 0; i < 8; ++i) {
        guid->Data4[i] = static_cast<unsigned char>(bytes[i]);
    }
    return true;
}

std::string FormatGuid(const GUID& guid) {
    char text[40];
    std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
                  guid.Data4[7]);
    return text;
}

bool SameGuid(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameGuid(const GUID& a, const os::Guid& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool LoadPower(PowerProfile* power) {
    if (!standin::LoadProfile(&power->file)) {
        return false;
    }
    for (size_t index : standin::SectionLines(power->file, "power")) {
        const std::string& line = power->file.lines[index];
        std::string value;
        if (standin::ReadSetting(line, "active", &value)) {
            power->hasActive = ParseGuid(value, &power->active);
            power->hasActiveLine = true;
            power->activeLine = index;
        } else if (standin::ReadSetting(line, "scheme", &value)) {
            // <guid> cap=<n> name=<the rest of the line>
            Scheme scheme{};
            const size_t cap = value.find(" cap=");
            const size_t name = value.find(" name=");
            if (cap == std::string::npos || name == std::string::npos ||
                !ParseGuid(value.substr(0, 36), &scheme.guid)) {
                continue;
            }
            scheme.cap = std::strtoul(value.c_str() + cap + 5, nullptr, 10);
            scheme.name = standin::FromUtf8(value.substr(name + 6));
            power->schemes.push_back(scheme);
        }
    }
    return true;
}

const Scheme* FindScheme(const PowerProfile& power, const GUID* guid) {
    if (!guid) {
        return nullptr;
    }
    for (const Scheme& scheme : power.schemes) {
        if (SameGuid(scheme.guid, *guid)) {
            return &scheme;
        }
    }
    return nullptr;
}

} // namespace

extern "C" {

__declspec(dllexport) DWORD WINAPI PowerGetActiveScheme(HKEY, GUID** activeScheme) {
    PowerProfile power;
    if (!activeScheme) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!LoadPower(&power)) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (!power.hasActive) {
        return ERROR_NOT_FOUND;
    }
    GUID* copy = static_cast<GUID*>(LocalAlloc(LMEM_FIXED, sizeof(GUID)));
    if (!copy) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    *copy = power.active;
    *activeScheme = copy;
    return ERROR_SUCCESS;
}

__declspec(dllexport) DWORD WINAPI PowerSetActiveScheme(HKEY, const GUID* scheme) {
    PowerProfile power;
    if (!LoadPower(&power)) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (!FindScheme(power, scheme)) {
        return ERROR_INVALID_PARAMETER;
    }
    const std::string line = "active=" + FormatGuid(*scheme);
    if (power.hasActiveLine) {
        power.file.lines[power.activeLine] = line;
    } else {
        power.file.lines.push_back("[power]");
        power.file.lines.push_back(line);
    }
    return standin::SaveProfile(power.file) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

// Scheme names only: with no buffer it reports the size; a short buffer gives ERROR_MORE_DATA.
__declspec(dllexport) DWORD WINAPI
    PowerReadFriendlyName(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, UCHAR* buffer,
                          DWORD* bufferSize) {
    PowerProfile power;
    if (!bufferSize) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!LoadPower(&power)) {
        return ERROR_FILE_NOT_FOUND;
    }
    const Scheme* found = FindScheme(power, scheme);
    if (!found || subgroup || setting) {
        return ERROR_FILE_NOT_FOUND;
    }
    const DWORD needed = static_cast<DWORD>((found->name.size() + 1) * sizeof(wchar_t));
    if (!buffer) {
        *bufferSize = needed;
        return ERROR_SUCCESS;
    }
    if (*bufferSize < needed) {
        *bufferSize = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(buffer, found->name.c_str(), needed);
    *bufferSize = needed;
    return ERROR_SUCCESS;
}

// Only the maximum processor state of the processor subgroup.
__declspec(dllexport) DWORD WINAPI
    PowerReadACValueIndex(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, DWORD* value) {
    PowerProfile power;
    if (!value || !subgroup || !setting) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!LoadPower(&power)) {
        return ERROR_FILE_NOT_FOUND;
    }
    const Scheme* found = FindScheme(power, scheme);
    if (!found || !SameGuid(*subgroup, os::kProcessorSettingsSubgroup) ||
        !SameGuid(*setting, os::kProcessorThrottleMaximum)) {
        return ERROR_FILE_NOT_FOUND;
    }
    *value = found->cap;
    return ERROR_SUCCESS;
}

} // extern "C"
