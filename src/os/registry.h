// The current user's registry, and the names of the machine's keys (read only).
// Results are Win32 error codes (0 is success).
#pragma once

#include "os/os_types.h"
#include "os/scoped_handle.h"

namespace os {

struct RegistryKeyTag;
using RegistryKey = RegistryKeyTag*;

constexpr uint32_t kRegSz = 1;                     // REG_SZ
constexpr uint32_t kRegExpandSz = 2;               // REG_EXPAND_SZ
constexpr uint32_t kRegBinary = 3;                 // REG_BINARY
constexpr uint32_t kRegDword = 4;                  // REG_DWORD
constexpr uint32_t kRestrictToSz = 0x00000002;     // RRF_RT_REG_SZ
constexpr uint32_t kRestrictToBinary = 0x00000008; // RRF_RT_REG_BINARY
constexpr uint32_t kNoExpand = 0x10000000;         // RRF_NOEXPAND

// RegGetValueW(HKEY_CURRENT_USER, subKey, valueName, restrictFlags, no type, data, size).
// size is the buffer size in bytes on entry and the value's size on return. A
// REG_EXPAND_SZ value comes back expanded, as REG_SZ, and so passes kRestrictToSz;
// with kNoExpand it stays REG_EXPAND_SZ and kRestrictToSz refuses it
// (kErrorUnsupportedType).
uint32_t GetUserRegistryValue(const wchar_t* subKey, const wchar_t* valueName, uint32_t restrictFlags,
                              void* data, uint32_t* size);

// RegCreateKeyExW(HKEY_CURRENT_USER, subKey, no class, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, no security).
uint32_t CreateUserRegistryKey(const wchar_t* subKey, RegistryKey* key);
// RegCreateKeyExW(HKEY_CURRENT_USER, subKey, no class, REG_OPTION_NON_VOLATILE, KEY_READ,
// no security) and RegCloseKey: makes the key, or finds it, without keeping it open.
// *createdNew says whether this call made it (REG_CREATED_NEW_KEY). Under a volatile
// key Windows refuses a new non-volatile one with kErrorChildMustBeVolatile.
uint32_t MakeUserRegistryKey(const wchar_t* subKey, bool* createdNew);
// RegOpenKeyExW(HKEY_CURRENT_USER, subKey, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE) and
// RegQueryValueExW of its "SymbolicLinkValue": *isLink says whether subKey itself
// is a registry link, a key whose REG_LINK value sends every open on to another
// key (links above it on the path are followed). kErrorFileNotFound: no such key.
uint32_t QueryUserRegistryLink(const wchar_t* subKey, bool* isLink);
// RegDeleteKeyW(HKEY_CURRENT_USER, subKey): deletes a key that has no subkeys.
uint32_t DeleteUserRegistryKey(const wchar_t* subKey);
// RegSetValueExW.
uint32_t SetRegistryValue(RegistryKey key, const wchar_t* valueName, uint32_t type, const void* data,
                          uint32_t size);
// RegDeleteValueW.
uint32_t DeleteRegistryValue(RegistryKey key, const wchar_t* valueName);
// RegCloseKey.
void CloseRegistryKey(RegistryKey key);

// The longest key name Windows allows, without its terminator.
constexpr uint32_t kRegistryKeyNameUnits = 255;
// RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, KEY_ENUMERATE_SUB_KEYS | KEY_WOW64_64KEY),
// RegEnumKeyExW over its subkeys, calling visit with each name, and RegCloseKey.
// Nothing on the machine side is ever written. kErrorFileNotFound: no such key.
uint32_t ListMachineRegistrySubKeys(const wchar_t* subKey, void (*visit)(void* context, const wchar_t* name),
                                    void* context);

// A key closed with RegCloseKey on every path out of its owner's scope.
using ScopedRegistryKey = ScopedHandle<RegistryKey, CloseRegistryKey>;

} // namespace os
