#include "os/registry.h"

#include <windows.h>

#include "os/win32/handles.h"
#include "os/win32/scoped.h"

namespace os {

static_assert(kRegSz == REG_SZ, "REG_SZ");
static_assert(kRegExpandSz == REG_EXPAND_SZ, "REG_EXPAND_SZ");
static_assert(kRegBinary == REG_BINARY, "REG_BINARY");
static_assert(kRegDword == REG_DWORD, "REG_DWORD");
static_assert(kRestrictToSz == RRF_RT_REG_SZ, "RRF_RT_REG_SZ");
static_assert(kRestrictToBinary == RRF_RT_REG_BINARY, "RRF_RT_REG_BINARY");
static_assert(kNoExpand == RRF_NOEXPAND, "RRF_NOEXPAND");
static_assert(kRegistryKeyNameUnits == 255, "a key name is at most 255 units");

uint32_t GetUserRegistryValue(const wchar_t* subKey, const wchar_t* valueName, uint32_t restrictFlags,
                              void* data, uint32_t* size) {
    DWORD bytes = *size;
    const LSTATUS result =
        RegGetValueW(HKEY_CURRENT_USER, subKey, valueName, restrictFlags, nullptr, data, &bytes);
    *size = bytes;
    return static_cast<uint32_t>(result);
}

uint32_t CreateUserRegistryKey(const wchar_t* subKey, RegistryKey* key) {
    HKEY created = nullptr;
    const LSTATUS result = RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_SET_VALUE, nullptr, &created, nullptr);
    *key = result == ERROR_SUCCESS ? win32::Opaque<RegistryKey>(created) : nullptr;
    return static_cast<uint32_t>(result);
}

uint32_t MakeUserRegistryKey(const wchar_t* subKey, bool* createdNew) {
    win32::ScopedRegKey key;
    DWORD disposition = 0;
    const LSTATUS result = RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_READ, nullptr, key.Out(), &disposition);
    *createdNew = result == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY;
    return static_cast<uint32_t>(result);
}

uint32_t QueryUserRegistryLink(const wchar_t* subKey, bool* isLink) {
    *isLink = false;
    win32::ScopedRegKey key;
    const LSTATUS opened =
        RegOpenKeyExW(HKEY_CURRENT_USER, subKey, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, key.Out());
    if (opened != ERROR_SUCCESS) {
        return static_cast<uint32_t>(opened);
    }
    DWORD type = REG_NONE;
    const LSTATUS queried =
        RegQueryValueExW(key.Get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr);
    *isLink = queried == ERROR_SUCCESS && type == REG_LINK;
    return queried == ERROR_SUCCESS || queried == ERROR_FILE_NOT_FOUND ? 0 : static_cast<uint32_t>(queried);
}

uint32_t DeleteUserRegistryKey(const wchar_t* subKey) {
    return static_cast<uint32_t>(RegDeleteKeyW(HKEY_CURRENT_USER, subKey));
}

uint32_t SetRegistryValue(RegistryKey key, const wchar_t* valueName, uint32_t type, const void* data,
                          uint32_t size) {
    return static_cast<uint32_t>(
        RegSetValueExW(win32::Native(key), valueName, 0, type, static_cast<const BYTE*>(data), size));
}

uint32_t DeleteRegistryValue(RegistryKey key, const wchar_t* valueName) {
    return static_cast<uint32_t>(RegDeleteValueW(win32::Native(key), valueName));
}

void CloseRegistryKey(RegistryKey key) {
    if (key) {
        RegCloseKey(win32::Native(key));
    }
}

uint32_t ListMachineRegistrySubKeys(const wchar_t* subKey, void (*visit)(void* context, const wchar_t* name),
                                    void* context) {
    win32::ScopedRegKey key;
    const LSTATUS opened =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, KEY_ENUMERATE_SUB_KEYS | KEY_WOW64_64KEY, key.Out());
    if (opened != ERROR_SUCCESS) {
        return static_cast<uint32_t>(opened);
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[kRegistryKeyNameUnits + 1];
        DWORD units = kRegistryKeyNameUnits + 1;
        const LSTATUS listed =
            RegEnumKeyExW(key.Get(), index, name, &units, nullptr, nullptr, nullptr, nullptr);
        if (listed == ERROR_NO_MORE_ITEMS) {
            return 0;
        }
        if (listed != ERROR_SUCCESS) {
            return static_cast<uint32_t>(listed);
        }
        visit(context, name);
    }
}

} // namespace os
