#include "bench/frame_import.h"

#include <cstring>
#include <utility>

#include "bench/capture_identities.h"
#include "bench/import_refusal.h"
#include "bench/imported_frames.h"
#include "bench/player_capture.h"
#include "core/app_state.h"
#include "core/change_history.h"
#include "core/text.h"
#include "os/dialogs.h"
#include "os/file.h"
#include "os/file_dialog.h"

namespace {

constexpr wchar_t kCsvFilter[] = L"Per-frame CSV\0*.csv\0";
constexpr uint32_t kPathUnits = 4096;
constexpr uint32_t kDialogFlags = os::kOpenFileMustExist | os::kOpenPathMustExist | os::kOpenNoChangeDir;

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
FrameImportResult ReadPlayerFile(const wchar_t* path, bool measureDisplayed, PlayerCaptureReading* reading,
                                 FrameIntervals* intervals) {
    const os::ScopedFile file(os::OpenFileForReading(path));
    if (!file) {
        return FrameImportResult::FormatRefused;
    }
    *reading = PlayerCaptureReading{measureDisplayed, nullptr, nullptr, nullptr, nullptr, 0.0};
    return ReadPlayerCaptureUpTo(ByteSource{ReadPort, file.Get()}, nullptr, reading, kFrameIntervalLimit,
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
    PlayerCaptureReading reading;
    FrameImportResult result = ReadPlayerFile(path, false, &reading, &intervals);
    const double generated = result == FrameImportResult::Accepted ? reading.frameGenMultiplier : 0.0;
    if (generated > 1.0) {
        // The frames presented count the generated ones; the player saw the frames shown.
        result = ReadPlayerFile(path, true, &reading, &intervals);
    }
    if (result != FrameImportResult::Accepted) {
        return result;
    }
    *intervalsFound = intervals.count;
    result = MeasureKeepingOrder(&intervals, capture, order);
    capture->generatedMultiplier = generated;
    return result;
}

void ImportFrameCapture(int slot) {
    wchar_t path[kPathUnits] = L"";
    if (!os::ShowOpenFileDialog(appState.mainWindow, kCsvFilter, path, kPathUnits, kDialogFlags)) {
        return;
    }
    FrameCapture capture;
    FramesInOrder order{};
    int32_t intervalsFound = -1;
    const FrameImportResult result = ReadFrameFileInOrder(path, &capture, &order, &intervalsFound);
    appState.frameImportRejected = true;
    wchar_t refusal[kImportRefusalUnits];
    if (result != FrameImportResult::Accepted) {
        RefusalText(path, result, intervalsFound, refusal);
        Refuse(refusal, L"Capture not imported");
        return;
    }
    FrameCapture* slots = appState.frameCaptures;
    if (slot == 0) {
        slots[1] = FrameCapture{};
        ForgetImportedFrames(1);
        slots[0] = capture;
        KeepImportedFrames(0, std::move(order), capture);
        NoteFrameCaptureImported(0);
        appState.frameImportRejected = false;
        return;
    }
    if (std::strcmp(capture.applicationName, slots[0].applicationName) != 0) {
        FormatDifferentGame(slots[0].applicationName, capture.applicationName, refusal, kImportRefusalUnits);
        Refuse(refusal, L"Different game");
        return;
    }
    slots[1] = capture;
    KeepImportedFrames(1, std::move(order), capture);
    NoteFrameCaptureImported(1);
    appState.frameImportRejected = false;
    JudgeImportedFrames();
}
