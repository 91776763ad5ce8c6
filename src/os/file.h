// Reading a file the user chose, as bytes.
#pragma once

#include <cstddef>

#include "os/scoped_handle.h"

namespace os {

struct FileTag;
using FileHandle = FileTag*;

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

// A file closed with fclose on every path out of its owner's scope.
using ScopedFile = ScopedHandle<FileHandle, CloseFile>;

} // namespace os
