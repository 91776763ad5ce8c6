#include "bench/frame_import.h"

#include <cstring>
#include <utility>

#include "bench/imported_frames.h"
#include "core/app_state.h"
#include "core/change_history.h"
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

} // namespace

FrameImportResult ReadFrameFile(const wchar_t* path, FrameCapture* capture) {
    const os::ScopedFile file(os::OpenFileForReading(path));
    if (!file) {
        return FrameImportResult::FormatRefused;
    }
    return ReadFrameCapture(ByteSource{ReadPort, file.Get()}, capture);
}

FrameImportResult ReadFrameFileInOrder(const wchar_t* path, FrameCapture* capture, FramesInOrder* order) {
    const os::ScopedFile file(os::OpenFileForReading(path));
    if (!file) {
        return FrameImportResult::FormatRefused;
    }
    *capture = FrameCapture{};
    FrameIntervals intervals;
    const FrameImportResult result =
        ReadFrameIntervals(ByteSource{ReadPort, file.Get()}, nullptr, &intervals);
    return result == FrameImportResult::Accepted ? MeasureKeepingOrder(&intervals, capture, order) : result;
}

void ImportFrameCapture(int slot) {
    wchar_t path[kPathUnits] = L"";
    if (!os::ShowOpenFileDialog(appState.mainWindow, kCsvFilter, path, kPathUnits, kDialogFlags)) {
        return;
    }
    FrameCapture capture;
    FramesInOrder order{};
    const FrameImportResult result = ReadFrameFileInOrder(path, &capture, &order);
    appState.frameImportRejected = true;
    if (result != FrameImportResult::Accepted) {
        Refuse(result == FrameImportResult::MixedCapture ? kFrameMixedMessage : kFrameFormatMessage,
               L"Capture not imported");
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
        Refuse(L"Choose a capture from the same application as the baseline.", L"Different game");
        return;
    }
    slots[1] = capture;
    KeepImportedFrames(1, std::move(order), capture);
    NoteFrameCaptureImported(1);
    appState.frameImportRejected = false;
    JudgeImportedFrames();
}
