#include "bench/frame_import.h"

#include <cstring>
#include <cwchar>
#include <utility>

#include "bench/capture_identities.h"
#include "bench/import_refusal.h"
#include "bench/player_capture.h"
#include "core/app_state.h"
#include "core/change_history.h"
#include "core/format.h"
#include "core/text.h"
#include "os/dialogs.h"
#include "os/file.h"
#include "os/file_dialog.h"
#include "os/thread.h"
#include "os/window.h"

namespace {

constexpr wchar_t kCsvFilter[] = L"Per-frame CSV\0*.csv\0";
// Several names of one folder: Windows writes the folder once, then the names.
constexpr uint32_t kSelectionUnits = 32768;
constexpr uint32_t kDialogFlags = os::kOpenFileMustExist | os::kOpenPathMustExist | os::kOpenNoChangeDir |
                                  os::kOpenAllowMultiSelect | os::kOpenExplorer;
constexpr wchar_t kNotImported[] = L"Capture not imported";
constexpr wchar_t kDifferentGame[] = L"Different game";

wchar_t dialogText[kSelectionUnits]; // what the dialog leaves

// One import's reading. The interface thread writes it before the reading
// thread starts (which orders the writes before the thread's reads) and leaves
// it alone until the thread has posted FramesRead; the thread writes it only
// before posting. So no lock guards it.
struct FrameReading {
    int slot = 0;
    ChosenFiles chosen;
    std::vector<ReadRun> runs; // in the order chosen, up to the first refused
    FrameImportResult result = FrameImportResult::Accepted;
    wchar_t refusal[kImportRefusalUnits] = L""; // why the first refused file was, worded on the thread
    ChartSeries chart;                          // of the first run, measured on the thread when chartMeasured
    bool chartMeasured = false;
};

// Never destroyed: a reading thread may still be reading when the window
// closes and the process ends.
FrameReading& reading = *new FrameReading;
bool readingUnderWay = false;

size_t ReadPort(void* context, char* buffer, size_t capacity, bool* failed) {
    const os::FileHandle file = static_cast<os::FileHandle>(context);
    const size_t got = os::ReadFromFile(file, buffer, capacity);
    if (os::FileReadFailed(file)) {
        *failed = true;
    }
    return got;
}

void Refuse(const wchar_t* text, const wchar_t* caption) {
    os::ShowMessageBox(appState.mainWindow, text, caption, os::kMessageBoxOk);
}

// A player's capture through the file port, up to the import's limit.
FrameImportResult ReadPlayerFile(const wchar_t* path, bool measureDisplayed, PlayerCaptureReading* player,
                                 FrameIntervals* intervals) {
    const os::ScopedFile file(os::OpenFileForReading(path));
    if (!file) {
        return FrameImportResult::FormatRefused;
    }
    *player = PlayerCaptureReading{measureDisplayed, nullptr, nullptr, nullptr, nullptr, 0.0};
    return ReadPlayerCaptureUpTo(ByteSource{ReadPort, file.Get()}, nullptr, player, kFrameIntervalLimit,
                                 intervals);
}

// Why the capture at path was refused; intervalsFound is -1 unless its rows
// were read whole. A mixed capture is read again to name what it holds.
void RefusalText(const wchar_t* path, FrameImportResult result, int32_t intervalsFound,
                 wchar_t (&text)[kImportRefusalUnits]) {
    if (result == FrameImportResult::MixedCapture) {
        CaptureIdentityTally tally{};
        const os::ScopedFile file(os::OpenFileForReading(path));
        if (file) {
            static_cast<void>(TallyCaptureIdentities(ByteSource{ReadPort, file.Get()}, &tally));
        }
        FormatMixedCapture(tally, text, kImportRefusalUnits);
    } else if (result == FrameImportResult::TooLarge) {
        FormatTooManyFrames(text, kImportRefusalUnits);
    } else if (intervalsFound >= 0 && intervalsFound < kFrameIntervalMinimum) {
        FormatTooFewFrames(intervalsFound, text, kImportRefusalUnits);
    } else {
        CopyText(text, kImportRefusalUnits, kFrameFormatMessage);
    }
}

// The reason, after the file's name when the import held several files.
void RefuseFile(size_t file, const wchar_t* reason, const wchar_t* caption) {
    if (reading.chosen.count == 1) {
        Refuse(reason, caption);
        return;
    }
    const wchar_t* path = reading.chosen.paths[file];
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    wchar_t text[1024];
    FormatText(text, L"%ls\n\n%ls", slash == nullptr ? path : slash + 1, reason);
    Refuse(text, caption);
}

// The reading thread: every chosen file in turn, until one is refused.
void ReadChosenFiles(int /*unused*/) {
    reading.runs.clear();
    reading.result = FrameImportResult::Accepted;
    for (int file = 0; file < reading.chosen.count; ++file) {
        ReadRun run{};
        int32_t intervalsFound = -1;
        const wchar_t* path = reading.chosen.paths[file];
        reading.result = ReadFrameFileInOrder(path, &run.capture, &run.frames, &intervalsFound);
        if (reading.result != FrameImportResult::Accepted) {
            RefusalText(path, reading.result, intervalsFound, reading.refusal);
            break;
        }
        reading.runs.push_back(std::move(run));
    }
    const FramesInOrder* first = reading.runs.empty() ? nullptr : &reading.runs.front().frames;
    reading.chartMeasured = reading.result == FrameImportResult::Accepted && first != nullptr &&
                            MeasureChartSeries(first->values.get(), first->count, &reading.chart);
    os::PostFramesRead(appState.mainWindow);
}

// The first run whose application differs from name, or the run count.
size_t FirstOtherApplication(const char* name) {
    size_t run = 0;
    while (run < reading.runs.size() && std::strcmp(reading.runs[run].capture.applicationName, name) == 0) {
        ++run;
    }
    return run;
}

} // namespace

FrameImportResult ReadFrameFile(const wchar_t* path, FrameCapture* capture) {
    const os::ScopedFile file(os::OpenFileForReading(path));
    if (!file) {
        return FrameImportResult::FormatRefused;
    }
    return ReadFrameCapture(ByteSource{ReadPort, file.Get()}, capture);
}

FrameImportResult ReadFrameFileInOrder(const wchar_t* path, FrameCapture* capture, FramesInOrder* order,
                                       int32_t* intervalsFound) {
    *capture = FrameCapture{};
    *intervalsFound = -1;
    FrameIntervals intervals;
    PlayerCaptureReading player;
    FrameImportResult result = ReadPlayerFile(path, false, &player, &intervals);
    const double generated = result == FrameImportResult::Accepted ? player.frameGenMultiplier : 0.0;
    if (generated > 1.0) {
        // The frames presented count the generated ones; the player saw the frames shown.
        result = ReadPlayerFile(path, true, &player, &intervals);
    }
    if (result != FrameImportResult::Accepted) {
        return result;
    }
    *intervalsFound = intervals.count;
    result = MeasureKeepingOrder(&intervals, capture, order);
    capture->generatedMultiplier = generated;
    return result;
}

void ReadChosenPaths(const wchar_t* selection, ChosenFiles* chosen) {
    chosen->count = 0;
    const wchar_t* first = selection;
    const wchar_t* name = first + std::wcslen(first) + 1;
    if (first[0] == L'\0') {
        return;
    }
    if (name[0] == L'\0') {
        chosen->count = 1;
        if (!FormatText(chosen->paths[0], L"%ls", first)) {
            chosen->paths[0][0] = L'\0';
        }
        return;
    }
    // A drive's root ends with its backslash already ("C:\").
    const wchar_t* separator = first[std::wcslen(first) - 1] == L'\\' ? L"" : L"\\";
    for (; name[0] != L'\0'; name += std::wcslen(name) + 1, ++chosen->count) {
        if (chosen->count < kMostRunsPerSide &&
            !FormatText(chosen->paths[chosen->count], L"%ls%ls%ls", first, separator, name)) {
            chosen->paths[chosen->count][0] = L'\0';
        }
    }
}

void ImportFrameCapture(int slot) {
    if (readingUnderWay) {
        return; // the import buttons are disabled meanwhile
    }
    dialogText[0] = L'\0';
    dialogText[1] = L'\0';
    if (!os::ShowOpenFileDialog(appState.mainWindow, kCsvFilter, dialogText, kSelectionUnits, kDialogFlags)) {
        return;
    }
    ReadChosenPaths(dialogText, &reading.chosen);
    if (reading.chosen.count == 0) {
        return;
    }
    if (reading.chosen.count > kMostRunsPerSide) {
        appState.frameImportRejected = true;
        Refuse(L"Choose at most 10 captures for one side.", kNotImported);
        return;
    }
    reading.slot = slot;
    readingUnderWay = true;
    if (!os::StartWorkerThread(ReadChosenFiles, 0)) {
        ReadChosenFiles(0); // no thread: read here, and finish from the message as well
    }
}

bool FrameReadingUnderWay() {
    return readingUnderWay;
}

int FramesBeingRead() {
    return readingUnderWay ? reading.chosen.count : 0;
}

void FinishFrameImport() {
    if (!readingUnderWay) {
        return;
    }
    readingUnderWay = false;
    appState.frameImportRejected = true;
    if (reading.result != FrameImportResult::Accepted) {
        RefuseFile(reading.runs.size(), reading.refusal, kNotImported);
        reading.runs.clear();
        return;
    }
    FrameCapture* slots = appState.frameCaptures;
    const int slot = reading.slot;
    const char* baseline =
        slot == 0 ? reading.runs.front().capture.applicationName : slots[0].applicationName;
    const size_t other = FirstOtherApplication(baseline);
    if (other < reading.runs.size()) {
        wchar_t refusal[kImportRefusalUnits];
        FormatDifferentGame(baseline, reading.runs[other].capture.applicationName, refusal,
                            kImportRefusalUnits);
        RefuseFile(other, refusal, kDifferentGame);
        reading.runs.clear();
        return;
    }
    const FrameCapture side = SideOfRuns(reading.runs);
    if (slot == 0) {
        slots[1] = FrameCapture{};
        ForgetImportedFrames(1);
    }
    slots[slot] = side;
    KeepImportedRuns(slot, std::move(reading.runs), side, reading.chartMeasured ? &reading.chart : nullptr);
    reading.runs.clear();
    NoteFrameCaptureImported(slot);
    appState.frameImportRejected = false;
    if (slot == 1) {
        JudgeImportedFrames();
    }
}
