#include "capture_file.h"

#include "safe_text.h"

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
    std::FILE* file;
    const std::string* path;
    bool enabled;
    long long size; // -1: not known (a pipe)
    long long done;
    Clock::time_point start;
    Clock::time_point shown;
    bool anyShown;
};

void ShowProgress(const ProgressSource& progress) {
    if (progress.size > 0) {
        std::fprintf(stderr, "\rframestats: %s: %.0f of %.0f MB", ShownText(*progress.path).c_str(),
                     static_cast<double>(progress.done) / kMegabyte,
                     static_cast<double>(progress.size) / kMegabyte);
    } else {
        std::fprintf(stderr, "\rframestats: %s: %.0f MB", ShownText(*progress.path).c_str(),
                     static_cast<double>(progress.done) / kMegabyte);
    }
    std::fflush(stderr);
}

size_t ReadWithProgress(void* context, char* buffer, size_t capacity, bool* failed) {
    ProgressSource& progress = *static_cast<ProgressSource*>(context);
    const size_t got = std::fread(buffer, 1, capacity, progress.file);
    if (std::ferror(progress.file)) {
        *failed = true;
    }
    progress.done += static_cast<long long>(got);
    if (progress.enabled) {
        const Clock::time_point now = Clock::now();
        if (now - progress.start >= kQuietRead &&
            (!progress.anyShown || now - progress.shown >= kProgressStep)) {
            ShowProgress(progress);
            progress.shown = now;
            progress.anyShown = true;
        }
    }
    return got;
}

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
    ProgressSource progress{file, &path, enabled, enabled ? FileSize(file) : -1, 0, Clock::now(), {}, false};
    PlayerCaptureReading reading{measureDisplayed, KeepMetadata, details, nullptr, nullptr, 0.0};
    const FrameImportResult result =
        ReadPlayerCapture(ByteSource{ReadWithProgress, &progress}, filter, &reading, intervals);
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
