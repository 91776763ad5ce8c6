#include "os/file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "os/sim/machine.h"

namespace os {

namespace {

sim::OpenedFile& Opened(FileHandle file) {
    return sim::machine().fileSystem.openedFiles.at(static_cast<int>(reinterpret_cast<intptr_t>(file)));
}

} // namespace

FileHandle OpenFileForReading(const wchar_t* path) {
    sim::Machine& m = sim::machine();
    const auto found = m.fileSystem.files.find(path);
    if (sim::EnterCall(sim::Call::Wfopen, path) != 0 || found == m.fileSystem.files.end()) {
        return nullptr;
    }
    const int token = m.fileSystem.nextFileToken++;
    m.fileSystem.openedFiles[token] = sim::OpenedFile{path, &found->second, 0, false};
    return reinterpret_cast<FileHandle>(static_cast<intptr_t>(token));
}

size_t ReadFromFile(FileHandle file, void* buffer, size_t bytes) {
    sim::OpenedFile& opened = Opened(file);
    if (opened.failed) {
        return 0;
    }
    const sim::File& contents = *opened.file;
    const size_t end = std::min(contents.bytes.size(), contents.readErrorAt);
    const size_t take = std::min(bytes, end - std::min(end, opened.position));
    std::memcpy(buffer, contents.bytes.data() + opened.position, take);
    opened.position += take;
    if (take < bytes && opened.position == contents.readErrorAt) {
        opened.failed = true;
    }
    return take;
}

bool FileReadFailed(FileHandle file) {
    return Opened(file).failed;
}

void CloseFile(FileHandle file) {
    sim::Machine& m = sim::machine();
    sim::EnterCall(sim::Call::Fclose);
    m.fileSystem.openedFiles.erase(static_cast<int>(reinterpret_cast<intptr_t>(file)));
}

} // namespace os
