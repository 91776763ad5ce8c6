#include "output_file.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::FILE* OpenForWriting(const std::string& path) {
#ifdef _WIN32
    const int units = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (units <= 0) {
        return nullptr;
    }
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], units);
    return _wfopen(wide.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

} // namespace

bool WriteWholeFile(const std::string& path, const std::string& text) {
    std::FILE* file = OpenForWriting(path);
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}
