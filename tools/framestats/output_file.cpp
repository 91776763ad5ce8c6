#include "output_file.h"

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

namespace {

#ifdef _WIN32
std::wstring Wide(const std::string& path) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (units <= 0) {
        return std::wstring();
    }
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], units);
    wide.resize(static_cast<size_t>(units) - 1);
    return wide;
}

// The volume and the file index: the file's identity whatever path names it.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* information) {
    const std::wstring wide = Wide(path);
    if (wide.empty()) {
        return false;
    }
    HANDLE file = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool known = GetFileInformationByHandle(file, information) != 0;
    CloseHandle(file);
    return known;
}

bool WriteAll(HANDLE file, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const DWORD step = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 20));
        DWORD written = 0;
        if (WriteFile(file, text.data() + done, step, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        done += written;
    }
    return FlushFileBuffers(file) != 0;
}
#else
bool WriteAll(int file, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(file, text.data() + done, text.size() - done);
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return fsync(file) == 0;
}

// The file a path leads to through its links, so that the new file is made
// beside it and a link stays a link; the path itself when it does not exist.
std::string ResolvedTarget(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}
#endif

} // namespace

bool SameExistingFile(const std::string& first, const std::string& second) {
#ifdef _WIN32
    BY_HANDLE_FILE_INFORMATION one;
    BY_HANDLE_FILE_INFORMATION other;
    return FileIdentity(first, &one) && FileIdentity(second, &other) &&
           one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
#else
    struct stat one;
    struct stat other;
    return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
#endif
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
#ifdef _WIN32
    const std::wstring target = Wide(path);
    if (target.empty()) {
        return false;
    }
    const std::wstring partial = target + L".partial-" + std::to_wstring(GetCurrentProcessId());
    HANDLE file =
        CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool written = WriteAll(file, text);
    const bool closed = CloseHandle(file) != 0;
    if (written && closed &&
        MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
            0) {
        return true;
    }
    DeleteFileW(partial.c_str());
    return false;
#else
    const std::string target = ResolvedTarget(path);
    const std::string partial = target + ".partial-" + std::to_string(getpid());
    const int file = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        return false;
    }
    const bool written = WriteAll(file, text);
    const bool closed = close(file) == 0;
    if (written && closed && std::rename(partial.c_str(), target.c_str()) == 0) {
        return true;
    }
    std::remove(partial.c_str());
    return false;
#endif
}
