#include "refusal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "bench/frame_csv.h"
#include "capture_file.h"
#include "safe_text.h"

const char kCaptureRule[] = "Use a comma-separated per-frame CSV with MsBetweenPresents or FrameTime in "
                            "milliseconds and at least 100 valid intervals.";

namespace {

// The applications named one by one; the rest are counted.
constexpr size_t kNamedApplications = 20;
// The identities a mixed capture is tallied by; past these, rows count as others.
constexpr size_t kTalliedIdentities = 4096;

// A capture read line by line for a second look: the header's fields and each
// data row's, split as the reading splits them.
class CaptureLines {
  public:
    explicit CaptureLines(const std::string& path) : file_(OpenCaptureFile(path)) {
        if (file_ != nullptr) {
            StartLines(lines_, StdioByteSource(file_));
        }
    }
    ~CaptureLines() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    CaptureLines(const CaptureLines&) = delete;
    CaptureLines& operator=(const CaptureLines&) = delete;

    // The next line's fields, terminated; -1 at the end (or for a malformed line).
    // raw gets the line as read.
    int Next(char** fields, std::string* raw) {
        if (file_ == nullptr) {
            return -1;
        }
        size_t length = 0;
        char* text = NextLine(lines_, line_, &length);
        if (text == nullptr) {
            return -1;
        }
        TerminateLine(text, length);
        if (first_ && length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
            text += 3;
        }
        first_ = false;
        if (raw != nullptr) {
            *raw = text;
        }
        const int count = SplitCsvLine(text, fields);
        return count < 0 ? 0 : count;
    }

    // The header: the first line that is not "//" metadata.
    int Header(char** fields, std::string* raw) {
        for (;;) {
            const int count = Next(fields, raw);
            if (count < 0 || raw->compare(0, 2, "//") != 0) {
                return count;
            }
        }
    }

  private:
    std::FILE* file_;
    LineReader lines_;
    char line_[kCsvLineBytes + kCsvReadAhead] = {};
    bool first_ = true;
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

// Each identity's data rows, in the order they first appear.
std::vector<Identity> TallyIdentities(const std::string& path, long long* others) {
    CaptureLines lines(path);
    char* fields[kCsvFieldCapacity];
    std::string raw;
    const int headerCount = lines.Header(fields, &raw);
    const int columns[3] = {FindCsvColumn(fields, headerCount, "Application"),
                            FindCsvColumn(fields, headerCount, "ProcessID"),
                            FindCsvColumn(fields, headerCount, "SwapChainAddress")};
    std::vector<Identity> identities;
    std::map<std::tuple<std::string, std::string, std::string>, size_t> known;
    *others = 0;
    for (;;) {
        const int count = lines.Next(fields, nullptr);
        if (count < 0) {
            break;
        }
        if (count <= 1 && (count == 0 || fields[0][0] == '\0')) {
            continue; // blank
        }
        std::string values[3];
        for (int i = 0; i < 3; ++i) {
            if (columns[i] >= 0 && columns[i] < count) {
                values[i] = fields[columns[i]];
            }
        }
        const auto key = std::make_tuple(values[0], values[1], values[2]);
        const auto found = known.find(key);
        if (found != known.end()) {
            ++identities[found->second].frames;
        } else if (identities.size() < kTalliedIdentities) {
            known.emplace(key, identities.size());
            identities.push_back(Identity{values[0], values[1], values[2], 1});
        } else {
            ++*others;
        }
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
    const std::vector<Identity> identities = TallyIdentities(path, &others);
    std::vector<Application> applications;
    for (const Identity& identity : identities) {
        auto at = std::find_if(
            applications.begin(), applications.end(),
            [&identity](const Application& application) { return application.name == identity.application; });
        if (at == applications.end()) {
            applications.push_back(Application{identity.application, 0, {}});
            at = applications.end() - 1;
        }
        at->frames += identity.frames;
        at->identities.push_back(&identity);
    }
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
