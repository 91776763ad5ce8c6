// Reading a file the user chose, as bytes.
#pragma once

#include <cstddef>

namespace os {

using FileHandle = void*;

// _wfopen(path, "rb"): binary, so line ends arrive as they are. Null when the
// file cannot be opened.
FileHandle OpenFileForReading(const wchar_t* path);

// fread: copies up to bytes bytes and returns how many; fewer at the end of the
// file or after a read error.
size_t ReadFromFile(FileHandle file, void* buffer, size_t bytes);

// ferror: whether a read of this file failed.
bool FileReadFailed(FileHandle file);

// fclose.
void CloseFile(FileHandle file);

} // namespace os
