// Registry links under HKEY_CURRENT_USER, as another program could make them, for
// the Windows suite and the journeys' probe. A link is made volatile, so it is
// gone when Wine's server ends whatever happens to a test, and it is deleted as
// itself: RegDeleteKeyW or RegDeleteTreeW through a link would delete the key it
// leads to.
#pragma once

#include <windows.h>

#include <sddl.h>

#include <string>

namespace registry_links {

// "\Registry\User\<the user's SID>\subKey": the absolute name a link holds.
inline std::wstring UserKeyPath(const wchar_t* subKey) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return L"";
    }
    alignas(TOKEN_USER) BYTE buffer[256];
    DWORD size = 0;
    const bool read = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) != 0;
    CloseHandle(token);
    wchar_t* sid = nullptr;
    if (!read || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
        return L"";
    }
    std::wstring path = std::wstring(L"\\Registry\\User\\") + sid + L"\\" + subKey;
    LocalFree(sid);
    return path;
}

// Makes link a volatile link to target; the key above link must exist and link
// must not. True when made.
inline bool MakeRegistryLink(const wchar_t* link, const wchar_t* target) {
    const std::wstring path = UserKeyPath(target);
    HKEY key = nullptr;
    if (path.empty() ||
        RegCreateKeyExW(HKEY_CURRENT_USER, link, 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The name without a terminator, as the kernel keeps it.
    const bool set =
        RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>(path.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
}

// Deletes the link itself, never the key it leads to; true when no link is left.
inline bool DeleteRegistryLink(const wchar_t* link) {
    HKEY key = nullptr;
    const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, link, REG_OPTION_OPEN_LINK, DELETE, &key);
    if (opened == ERROR_FILE_NOT_FOUND) {
        return true;
    }
    if (opened != ERROR_SUCCESS) {
        return false;
    }
    using DeleteKey = LONG(WINAPI*)(HANDLE);
    const auto deleteKey = reinterpret_cast<DeleteKey>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    const bool deleted = deleteKey != nullptr && deleteKey(key) == 0;
    RegCloseKey(key);
    return deleted;
}

} // namespace registry_links
