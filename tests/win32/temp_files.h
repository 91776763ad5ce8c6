// Files in the Wine session's temporary folder, for the tests that hand a
// stand-in a profile and read back what it kept.
#pragma once

#include <windows.h>

#include <string>

#include "os/win32/scoped.h"

namespace win32_suite {

inline std::wstring TemporaryPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// The whole file, or nothing when it cannot be opened.
inline std::string ReadFileText(const std::wstring& path) {
    std::string text;
    const os::win32::ScopedKernelHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.Valid()) {
        return text;
    }
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    return text;
}

} // namespace win32_suite
