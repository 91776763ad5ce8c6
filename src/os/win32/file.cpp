#include "os/file.h"

#include <cstdio>

namespace os {

FileHandle OpenFileForReading(const wchar_t* path) {
    return _wfopen(path, L"rb");
}

size_t ReadFromFile(FileHandle file, void* buffer, size_t bytes) {
    return std::fread(buffer, 1, bytes, static_cast<std::FILE*>(file));
}

bool FileReadFailed(FileHandle file) {
    return std::ferror(static_cast<std::FILE*>(file)) != 0;
}

void CloseFile(FileHandle file) {
    // Only read, never written: a failed close loses nothing.
    static_cast<void>(std::fclose(static_cast<std::FILE*>(file)));
}

} // namespace os
