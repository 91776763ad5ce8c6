#include "capture_file.h"

#include "ranged_capture.h"
#include "safe_text.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A read that has taken longer than this shows its progress.
constexpr std::chrono::milliseconds kQuietRead{1000};
constexpr std::chrono::milliseconds kProgressStep{250};
constexpr double kMegabyte = 1024.0 * 1024.0;

#ifdef _WIN32
std::FILE* OpenFile(const std::string& path) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (units <= 0) {
        return nullptr;
    }
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], units);
    return _wfopen(wide.c_str(), L"rb"); // a directory does not open
}

bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

long long FileSize(std::FILE* file) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        return -1; // a pipe or a console: no size, and no offsets to read from
    }
    return _filelengthi64(_fileno(file));
}
#else
std::FILE* OpenFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    struct stat status;
    if (file != nullptr && (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode))) {
        std::fclose(file); // a directory opens here, but is no file to read
        return nullptr;
    }
    return file;
}

bool StandardErrorIsTerminal() {
    return isatty(fileno(stderr)) != 0;
}

long long FileSize(std::FILE* file) {
    struct stat status;
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode)
               ? static_cast<long long>(status.st_size)
               : -1;
}
#endif

struct ProgressSource {
    const std::string* path;
    bool enabled;
    long long size; // -1: not known (a pipe)
    std::atomic<long long> done;
    Clock::time_point start;
    Clock::time_point shown;
    bool anyShown;
};

void ShowProgress(const ProgressSource& progress) {
    const long long done = progress.done.load();
    if (progress.size > 0) {
        // The ranges of a reading split across threads look at a few bytes twice.
        std::fprintf(stderr, "\rframestats: %s: %.0f of %.0f MB", ShownText(*progress.path).c_str(),
                     static_cast<double>(std::min(done, progress.size)) / kMegabyte,
                     static_cast<double>(progress.size) / kMegabyte);
    } else {
        std::fprintf(stderr, "\rframestats: %s: %.0f MB", ShownText(*progress.path).c_str(),
                     static_cast<double>(done) / kMegabyte);
    }
    std::fflush(stderr);
}

// Counts got bytes read; shows shows the line, from one thread only.
void NoteRead(ProgressSource& progress, size_t got, bool shows) {
    progress.done += static_cast<long long>(got);
    if (shows && progress.enabled) {
        const Clock::time_point now = Clock::now();
        if (now - progress.start >= kQuietRead &&
            (!progress.anyShown || now - progress.shown >= kProgressStep)) {
            ShowProgress(progress);
            progress.shown = now;
            progress.anyShown = true;
        }
    }
}

struct StreamSource {
    std::FILE* file;
    ProgressSource* progress;
};

size_t ReadWithProgress(void* context, char* buffer, size_t capacity, bool* failed) {
    StreamSource& source = *static_cast<StreamSource*>(context);
    const size_t got = std::fread(buffer, 1, capacity, source.file);
    if (std::ferror(source.file)) {
        *failed = true;
    }
    NoteRead(*source.progress, got, true);
    return got;
}

bool SeekTo(std::FILE* file, uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// A file's bytes for a reading split across threads: each range opens the
// file again, so every thread has its own position. Only the range from the
// file's start shows the progress line.
class CaptureFileBytes : public CaptureBytes {
  public:
    CaptureFileBytes(const std::string& path, uint64_t size, ProgressSource* progress)
        : path_(path), size_(size), progress_(progress) {}
    uint64_t Size() const override { return size_; }

    std::unique_ptr<Range> Open(uint64_t offset, uint64_t length) override {
        std::FILE* file = OpenFile(path_);
        if (file == nullptr || !SeekTo(file, offset)) {
            if (file != nullptr) {
                std::fclose(file);
            }
            return nullptr;
        }
        return std::make_unique<FileRange>(file, length, progress_, offset == 0);
    }

  private:
    class FileRange : public Range {
      public:
        FileRange(std::FILE* file, uint64_t length, ProgressSource* progress, bool shows)
            : file_(file), left_(length), progress_(progress), shows_(shows) {}
        ~FileRange() override { std::fclose(file_); }
        FileRange(const FileRange&) = delete;
        FileRange& operator=(const FileRange&) = delete;

        size_t Read(char* buffer, size_t capacity, bool* failed) override {
            const size_t take = static_cast<size_t>(std::min<uint64_t>(capacity, left_));
            const size_t got = take > 0 ? std::fread(buffer, 1, take, file_) : 0;
            if (std::ferror(file_)) {
                *failed = true;
            }
            left_ -= got;
            NoteRead(*progress_, got, shows_);
            return got;
        }

      private:
        std::FILE* file_;
        uint64_t left_;
        ProgressSource* progress_;
        bool shows_;
    };

    std::string path_;
    uint64_t size_;
    ProgressSource* progress_;
};

bool SameIgnoringCase(const std::string& left, const char* right) {
    size_t at = 0;
    for (; at < left.size() && right[at] != '\0'; ++at) {
        if (std::tolower(static_cast<unsigned char>(left[at])) !=
            std::tolower(static_cast<unsigned char>(right[at]))) {
            return false;
        }
    }
    return at == left.size() && right[at] == '\0';
}

void KeepMetadata(void* context, const char* name, const char* value) {
    CaptureDetails& details = *static_cast<CaptureDetails*>(context);
    if (details.Metadata(name) == nullptr) {
        details.metadata.emplace_back(name, value);
    }
}

} // namespace

std::FILE* OpenCaptureFile(const std::string& path) {
    return OpenFile(path);
}

Outcome OutcomeOf(FrameImportResult result) {
    switch (result) {
    case FrameImportResult::Accepted:
        return Outcome::Accepted;
    case FrameImportResult::MixedCapture:
        return Outcome::MixedCapture;
    case FrameImportResult::NoRowSelected:
        return Outcome::NoRowSelected;
    case FrameImportResult::TooLarge:
        return Outcome::TooLarge;
    case FrameImportResult::FormatRefused:
        break;
    }
    return Outcome::FormatRefused;
}

const std::string* CaptureDetails::Metadata(const char* name) const {
    for (const auto& entry : metadata) {
        if (SameIgnoringCase(entry.first, name)) {
            return &entry.second;
        }
    }
    return nullptr;
}

Outcome ReadCaptureFile(const std::string& path, const FrameRowFilter* filter, bool measureDisplayed,
                        CaptureDetails* details, FrameIntervals* intervals) {
    *details = CaptureDetails{};
    std::FILE* file = OpenCaptureFile(path);
    if (file == nullptr) {
        return Outcome::CannotOpen;
    }
    const bool enabled = StandardErrorIsTerminal();
    const long long size = FileSize(file);
    ProgressSource progress{&path, enabled, size, {0}, Clock::now(), {}, false};
    PlayerCaptureReading reading{measureDisplayed, KeepMetadata, details, nullptr, nullptr, 0.0};
    FrameImportResult result;
    if (size >= 0) {
        CaptureFileBytes bytes(path, static_cast<uint64_t>(size), &progress);
        result = ReadPlayerCaptureInRanges(bytes, filter, &reading, intervals, DefaultRangeSplit());
    } else {
        StreamSource source{file, &progress};
        result = ReadPlayerCapture(ByteSource{ReadWithProgress, &source}, filter, &reading, intervals);
    }
    std::fclose(file);
    if (result == FrameImportResult::Accepted) {
        details->measuredColumn = reading.valueColumn;
        details->frameGenColumn = reading.frameGenColumn != nullptr ? reading.frameGenColumn : "";
        details->frameGenMultiplier = reading.frameGenMultiplier;
    }
    if (progress.anyShown) {
        ShowProgress(progress);
        std::fputc('\n', stderr);
    }
    return OutcomeOf(result);
}
