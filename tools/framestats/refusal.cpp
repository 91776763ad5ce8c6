#include "refusal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/capture_identities.h"
#include "bench/frame_csv.h"
#include "capture_file.h"
#include "safe_text.h"

const char kCaptureRule[] = "Use a comma-separated per-frame CSV with MsBetweenPresents or FrameTime in "
                            "milliseconds and at least 100 valid intervals.";

namespace {

// The applications named one by one; the rest are counted.
constexpr size_t kNamedApplications = 20;

// A capture file read line by line for a second look (bench/capture_identities).
class CaptureLines {
  public:
    explicit CaptureLines(const std::string& path) : file_(OpenCaptureFile(path)) {
        if (file_ != nullptr) {
            reader_.reset(new CaptureLineReader(StdioByteSource(file_)));
        }
    }
    ~CaptureLines() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    CaptureLines(const CaptureLines&) = delete;
    CaptureLines& operator=(const CaptureLines&) = delete;

    bool Opened() const { return reader_ != nullptr; }
    CaptureLineReader& Reader() { return *reader_; }

    // The next line's fields, terminated; -1 at the end (or for a malformed line).
    // raw gets the line as read.
    int Next(char** fields, std::string* raw) {
        return Kept(reader_ ? reader_->Next(fields, &text_) : -1, raw);
    }

    // The header: the first line that is not "//" metadata.
    int Header(char** fields, std::string* raw) {
        return Kept(reader_ ? reader_->Header(fields, &text_) : -1, raw);
    }

  private:
    int Kept(int count, std::string* raw) const {
        if (count >= 0 && raw != nullptr) {
            *raw = text_;
        }
        return count;
    }

    std::FILE* file_;
    std::unique_ptr<CaptureLineReader> reader_;
    const char* text_ = nullptr;
};

// An option's value as a shell takes it, its control characters escaped.
std::string Quoted(const std::string& captured) {
    const std::string value = ShownText(captured);
    if (!value.empty() && value.find_first_of(" \t\"'&|;<>()$`\\") == std::string::npos) {
        return value;
    }
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string Plural(long long count, const char* one, const char* several) {
    return std::to_string(count) + " " + (count == 1 ? one : several);
}

struct Identity {
    std::string application;
    std::string processId;
    std::string swapChain;
    long long frames;
};

struct Application {
    std::string name;
    long long frames;
    std::vector<const Identity*> identities;
};

// Each identity's data rows, in the order they first appear, grouped by application.
std::vector<Identity> TallyIdentities(const std::string& path, long long* others,
                                      std::vector<Application>* applications) {
    *others = 0;
    std::FILE* file = OpenCaptureFile(path);
    if (file == nullptr) {
        return {};
    }
    CaptureIdentityTally tally{};
    const bool tallied = TallyCaptureIdentities(StdioByteSource(file), &tally);
    std::fclose(file);
    std::vector<Identity> identities;
    if (!tallied) {
        return identities;
    }
    *others = tally.others;
    for (int32_t i = 0; i < tally.identityCount; ++i) {
        const CaptureIdentity& identity = tally.identities.get()[i];
        identities.push_back(Identity{tally.Text(identity.application), tally.Text(identity.processId),
                                      tally.Text(identity.swapChain), identity.frames});
    }
    for (int32_t i = 0; i < tally.applicationCount; ++i) {
        const CaptureApplication& application = tally.applications.get()[i];
        applications->push_back(Application{tally.Text(application.name), application.frames, {}});
    }
    for (int32_t i = 0; i < tally.identityCount; ++i) {
        (*applications)[static_cast<size_t>(tally.identities.get()[i].applicationIndex)].identities.push_back(
            &identities[static_cast<size_t>(i)]);
    }
    return identities;
}

// Which identity columns tell an application's frames apart.
struct Differing {
    bool processes;
    bool swapChains;
};

Differing DifferingOf(const Application& application) {
    Differing differing{false, false};
    for (const Identity* identity : application.identities) {
        differing.processes |= identity->processId != application.identities.front()->processId;
        differing.swapChains |= identity->swapChain != application.identities.front()->swapChain;
    }
    return differing;
}

std::string IdentityText(const Identity& identity, Differing differing) {
    std::string text;
    if (differing.processes && !identity.processId.empty()) {
        text += "process " + ShownText(identity.processId);
    }
    if (differing.swapChains && !identity.swapChain.empty()) {
        text += (text.empty() ? "" : ", ") + std::string("swap chain ") + ShownText(identity.swapChain);
    }
    return text.empty() ? "no process or swap chain" : text;
}

std::string ChoosingOptions(const Identity& identity, Differing differing) {
    std::string options = "--app " + Quoted(identity.application);
    if (differing.processes && !identity.processId.empty()) {
        options += " --pid " + Quoted(identity.processId);
    }
    if (differing.swapChains && !identity.swapChain.empty()) {
        options += " --swapchain " + Quoted(identity.swapChain);
    }
    return options;
}

} // namespace

std::string TooFewFramesMessage(int32_t found) {
    return "Too few frames: " + Plural(found, "valid interval", "valid intervals") + " found, at least " +
           std::to_string(kFrameIntervalMinimum) + " needed. Record a longer capture.";
}

std::string MixedCaptureMessage(const std::string& path) {
    long long others = 0;
    std::vector<Application> applications;
    const std::vector<Identity> identities = TallyIdentities(path, &others, &applications);
    if (applications.empty()) {
        return "Mixed capture: several applications, processes or swap chains. Choose one with --app, --pid or "
               "--swapchain.";
    }
    std::string message = "Mixed capture: " +
                          Plural(static_cast<long long>(applications.size()), "application", "applications");
    if (applications.size() == 1) {
        message += " with " + Plural(static_cast<long long>(identities.size()), "process or swap chain",
                                     "processes or swap chains");
    }
    message += ". Choose the frames to measure:";
    for (size_t i = 0; i < applications.size() && i < kNamedApplications; ++i) {
        const Application& application = applications[i];
        const std::string name = application.name.empty() ? "(no name)" : ShownText(application.name);
        message += "\n  " + name + ": " + Plural(application.frames, "frame", "frames") + ", " +
                   ChoosingOptions(*application.identities.front(), Differing{false, false});
        if (application.identities.size() > 1) {
            const Differing differing = DifferingOf(application);
            for (const Identity* identity : application.identities) {
                message += "\n    " + IdentityText(*identity, differing) + ": " +
                           Plural(identity->frames, "frame", "frames") + ", " +
                           ChoosingOptions(*identity, differing);
            }
        }
    }
    if (applications.size() > kNamedApplications) {
        message += "\n  and " + Plural(static_cast<long long>(applications.size() - kNamedApplications),
                                       "other application", "other applications");
    }
    if (others > 0) {
        message += "\n  and " + Plural(others, "frame", "frames") + " of further processes or swap chains";
    }
    message += "\nWith --app alone, every process and swap chain of that application is measured together.";
    return message;
}

std::string FormatRefusalMessage(const std::string& path) {
    CaptureLines lines(path);
    char* fields[kCsvFieldCapacity];
    std::string header;
    const int headerCount = lines.Header(fields, &header);
    if (headerCount < 0) {
        return kCaptureRule;
    }
    const int valueColumn = std::max(FindCsvColumn(fields, headerCount, "MsBetweenPresents"),
                                     FindCsvColumn(fields, headerCount, "FrameTime"));
    const bool semicolons = valueColumn < 0 && header.find(';') != std::string::npos &&
                            (header.find("MsBetweenPresents") != std::string::npos ||
                             header.find("FrameTime") != std::string::npos);
    bool decimalCommas = false;
    // The first rows: 16,5 between semicolons, or a quoted "16,5" in the value column.
    std::string row;
    for (int rows = 0; rows < 3 && !decimalCommas; ++rows) {
        const int count = lines.Next(fields, &row);
        if (count < 0) {
            break;
        }
        const char* value = semicolons                                ? row.c_str()
                            : valueColumn >= 0 && valueColumn < count ? fields[valueColumn]
                                                                      : "";
        for (const char* comma = std::strchr(value, ','); comma != nullptr;
             comma = std::strchr(comma + 1, ',')) {
            if (comma > value && comma[-1] >= '0' && comma[-1] <= '9' && comma[1] >= '0' && comma[1] <= '9') {
                decimalCommas = true;
            }
        }
    }
    if (!semicolons && !decimalCommas) {
        return kCaptureRule;
    }
    std::string what = semicolons && decimalCommas ? "\";\" between fields and decimal commas"
                       : semicolons                ? "\";\" between fields"
                                                   : "decimal commas";
    return "This looks like a spreadsheet's export in another format (" + what +
           "). Save it as CSV with \",\" between fields and \".\" in numbers, or use the capture as it was "
           "recorded.";
}

std::string DifferentGameMessage(const std::string& beforePath, const char* beforeApplication,
                                 const std::string& afterPath, const char* afterApplication) {
    return "Different game: " + ShownText(beforePath) + " is " + ShownText(beforeApplication) + ", " +
           ShownText(afterPath) + " is " + ShownText(afterApplication) +
           ". Choose a capture from the same application as the baseline.";
}
