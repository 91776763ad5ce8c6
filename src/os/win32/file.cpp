#include "os/file.h"

#include <cstdio>

#include "os/win32/handles.h"

namespace os {

FileHandle OpenFileForReading(const wchar_t* path) {
    return win32::Opaque<FileHandle>(_wfopen(path, L"rb"));
}

size_t ReadFromFile(FileHandle file, void* buffer, size_t bytes) {
    return std::fread(buffer, 1, bytes, win32::Native(file));
}

bool FileReadFailed(FileHandle file) {
    return std::ferror(win32::Native(file)) != 0;
}

void CloseFile(FileHandle file) {
    // Only read, never written: a failed close loses nothing.
    static_cast<void>(std::fclose(win32::Native(file)));
}

} // namespace os
