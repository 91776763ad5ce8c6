#include "profile.h"

#include <windows.h>

#include <cstring>

#include "os/ascii_case.h"

namespace standin {

namespace {

std::wstring ProfilePath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"QUILLMARSH_STANDIN_PROFILE", path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        return path;
    }
    return kProfilePath;
}

bool ReadWholeFile(const std::wstring& path, std::string* contents) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    char buffer[4096];
    DWORD read = 0;
    bool ok = true;
    for (;;) {
        if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) {
            ok = false;
            break;
        }
        if (read == 0) {
            break;
        }
        contents->append(buffer, read);
    }
    CloseHandle(file);
    return ok;
}

} // namespace

bool LoadProfile(Profile* profile) {
    profile->path = ProfilePath();
    profile->lines.clear();
    std::string contents;
    if (!ReadWholeFile(profile->path, &contents)) {
        return false;
    }
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            end = contents.size();
        }
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        profile->lines.push_back(line);
        start = end + 1;
    }
    return true;
}

bool SaveProfile(const Profile& profile) {
    std::string contents;
    for (const std::string& line : profile.lines) {
        contents += line;
        contents += '\n';
    }
    const std::wstring temporary = profile.path + L".new";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok =
        WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
        written == contents.size();
    CloseHandle(file);
    if (!ok) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return MoveFileExW(temporary.c_str(), profile.path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::vector<size_t> SectionLines(const Profile& profile, const char* section) {
    const std::string header = std::string("[") + section + "]";
    std::vector<size_t> result;
    bool inside = false;
    for (size_t i = 0; i < profile.lines.size(); ++i) {
        const std::string& line = profile.lines[i];
        if (!line.empty() && line[0] == '[') {
            inside = line == header;
            continue;
        }
        if (inside && !line.empty() && line[0] != '#') {
            result.push_back(i);
        }
    }
    return result;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
            ++end;
        }
        if (end > i) {
            words.push_back(line.substr(i, end - i));
        }
        i = end;
    }
    return words;
}

bool ReadSetting(const std::string& line, const char* key, std::string* value) {
    const size_t length = std::strlen(key);
    if (line.compare(0, length, key) != 0 || line.size() <= length || line[length] != '=') {
        return false;
    }
    *value = line.substr(length + 1);
    return true;
}

std::vector<Package> ReadPackages(const Profile& profile) {
    std::vector<Package> packages;
    for (size_t index : SectionLines(profile, "packages")) {
        const std::vector<std::string> words = Words(profile.lines[index]);
        if (words.size() < 2 || words[0][0] == '*') {
            continue;
        }
        Package package;
        package.line = index;
        package.fullName = words[0];
        const size_t firstUnderscore = package.fullName.find('_');
        const size_t lastUnderscore = package.fullName.rfind('_');
        if (firstUnderscore == std::string::npos) {
            continue;
        }
        package.name = package.fullName.substr(0, firstUnderscore);
        package.family = package.name + "_" + package.fullName.substr(lastUnderscore + 1);
        package.installed = words[1] == "installed";
        for (size_t w = 2; w < words.size(); ++w) {
            const std::string& flag = words[w];
            package.localCopy |= flag == "copy";
            package.nonRemovable |= flag == "nonremovable";
            package.framework |= flag == "framework";
            package.developmentMode |= flag == "devmode";
            package.sticky |= flag == "sticky";
            package.locked |= flag == "locked";
            ReadSetting(flag, "status", &package.status);
        }
        packages.push_back(package);
    }
    return packages;
}

bool PackageQueriesFail(const Profile& profile) {
    for (size_t index : SectionLines(profile, "packages")) {
        if (Words(profile.lines[index]) == std::vector<std::string>{"*fail"}) {
            return true;
        }
    }
    return false;
}

bool PackageDirective(const Profile& profile, const char* directive, std::string* value) {
    const std::string start = std::string("*") + directive + " ";
    for (size_t index : SectionLines(profile, "packages")) {
        const std::string& line = profile.lines[index];
        if (line.compare(0, start.size(), start) == 0) {
            *value = line.substr(start.size());
            return true;
        }
    }
    return false;
}

void SetPackageInstalled(Profile* profile, const Package& package, bool installed) {
    std::vector<std::string> words = Words(profile->lines[package.line]);
    words[1] = installed ? "installed" : "removed";
    std::string line;
    for (const std::string& word : words) {
        line += line.empty() ? "" : " ";
        line += word;
    }
    profile->lines[package.line] = line;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (os::FoldAscii(a[i]) != os::FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string ToUtf8(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string result(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], bytes, nullptr,
                        nullptr);
    return result;
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) {
        return std::wstring();
    }
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], units);
    return result;
}

} // namespace standin
