#include "bench/csv_lines.h"

#include <algorithm>
#include <cstring>

namespace {

bool Refill(LineReader& reader) {
    reader.begin = 0;
    reader.end = 0;
    reader.lineFeedsEnd = 0;
    if (reader.atEnd) {
        return false;
    }
    bool failed = false;
    const size_t got = reader.source.read(reader.source.context, reader.chunk, kCsvChunkBytes, &failed);
    if (failed || got == 0) {
        // A read error ends the reading and refuses the file; the lines of the
        // failed read are not looked at.
        reader.failed = failed;
        reader.atEnd = true;
        return false;
    }
    reader.end = got;
    std::memset(reader.chunk + got, 0, kCsvReadAhead);
    for (size_t at = got; at > 0; --at) {
        if (reader.chunk[at - 1] == '\n') {
            reader.lineFeedsEnd = at;
            break;
        }
    }
    return true;
}

size_t ReadMemory(void* context, char* buffer, size_t capacity, bool* /*failed*/) {
    MemoryBytes& bytes = *static_cast<MemoryBytes*>(context);
    const size_t take = std::min(capacity, bytes.size - bytes.position);
    if (take > 0) {
        std::memcpy(buffer, bytes.data + bytes.position, take);
    }
    bytes.position += take;
    return take;
}

size_t ReadStdio(void* context, char* buffer, size_t capacity, bool* failed) {
    std::FILE* file = static_cast<std::FILE*>(context);
    const size_t got = std::fread(buffer, 1, capacity, file);
    if (std::ferror(file)) {
        *failed = true;
    }
    return got;
}

} // namespace

void StartLines(LineReader& reader, ByteSource source) {
    reader.source = source;
    reader.begin = 0;
    reader.end = 0;
    reader.lineFeedsEnd = 0;
    reader.atEnd = false;
    reader.failed = false;
}

size_t CopyLine(LineReader& reader, char* line) {
    size_t length = 0;
    while (length < kCsvLineRoom) {
        if (reader.begin == reader.end && !Refill(reader)) {
            break;
        }
        const char* start = reader.chunk + reader.begin;
        size_t take = std::min(reader.end - reader.begin, kCsvLineRoom - length);
        const void* lineFeed = std::memchr(start, '\n', take);
        if (lineFeed != nullptr) {
            take = static_cast<size_t>(static_cast<const char*>(lineFeed) - start) + 1;
        }
        std::memcpy(line + length, start, take);
        length += take;
        reader.begin += take;
        if (lineFeed != nullptr) {
            break;
        }
    }
    if (reader.failed) {
        length = 0;
    }
    line[length] = '\0';
    return length;
}

char* NextLine(LineReader& reader, char* line, size_t* length) {
    if (reader.begin < reader.end) {
        char* start = reader.chunk + reader.begin;
        const size_t window = std::min(reader.end - reader.begin, kCsvLineRoom);
        const void* lineFeed = std::memchr(start, '\n', window);
        if (lineFeed != nullptr) {
            *length = static_cast<size_t>(static_cast<const char*>(lineFeed) - start) + 1;
            reader.begin += *length;
            return start;
        }
    }
    *length = CopyLine(reader, line);
    return *length > 0 ? line : nullptr;
}

size_t TerminateLine(char* text, size_t length) {
    if (text[length - 1] == '\n') {
        text[length - 1] = '\0';
        return length - 1;
    }
    return length; // a copied line, already terminated
}

ByteSource MemoryByteSource(MemoryBytes* bytes) {
    return ByteSource{ReadMemory, bytes};
}

ByteSource StdioByteSource(std::FILE* file) {
    return ByteSource{ReadStdio, file};
}
