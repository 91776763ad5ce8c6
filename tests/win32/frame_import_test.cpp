// The file port and the frame-time import against Wine's C runtime and files,
// and the Benchmark page's texts as MinGW formats them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bench/benchmark_page.h"
#include "bench/frame_import.h"
#include "bench/import_refusal.h"
#include "core/app_state.h"
#include "os/file.h"

namespace {

// A file in the temporary folder, removed again at the end of the test.
class TemporaryFile {
  public:
    TemporaryFile(const wchar_t* name, const std::string& bytes) {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        path_ = std::wstring(folder) + name;
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        if (file != INVALID_HANDLE_VALUE) {
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            CloseHandle(file);
        }
    }
    ~TemporaryFile() { DeleteFileW(path_.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const wchar_t* Path() const { return path_.c_str(); }

  private:
    std::wstring path_;
};

// A name Windows keeps in UTF-16: accents, CJK and a character outside the BMP.
const wchar_t kWideName[] = L"Quillmarsh capture \u00e9\u6e2c\xD83C\xDFAE.csv";

// A capture with a byte-order mark and CR LF line ends: 99 frames of 16 ms and
// one of 50 ms.
std::string CrLfCapture() {
    std::string bytes = "\xEF\xBB\xBF"
                        "Application,ProcessID,SwapChainAddress,MsBetweenPresents\r\n";
    for (int i = 0; i < 100; ++i) {
        bytes += std::string("game.exe,4120,0x1A2B,") + (i == 42 ? "50" : "16") + "\r\n";
    }
    return bytes;
}

TEST(Win32FilePort, ReadsAWidePathInBinaryModeUntilTheEnd) {
    const std::string bytes = CrLfCapture();
    TemporaryFile file(kWideName, bytes);
    os::FileHandle handle = os::OpenFileForReading(file.Path());
    ASSERT_NE(handle, nullptr);
    std::string read;
    char chunk[1000];
    for (size_t got; (got = os::ReadFromFile(handle, chunk, sizeof chunk)) > 0;) {
        read.append(chunk, got);
    }
    EXPECT_FALSE(os::FileReadFailed(handle));
    os::CloseFile(handle);
    EXPECT_EQ(read, bytes); // CR LF and the mark arrive unchanged
}

TEST(Win32FilePort, AMissingFileDoesNotOpen) {
    EXPECT_EQ(os::OpenFileForReading(L"C:\\no such folder\\no such capture.csv"), nullptr);
}

TEST(Win32FrameImport, ReadsACaptureThroughTheFilePort) {
    TemporaryFile file(kWideName, CrLfCapture());
    FrameCapture capture;
    ASSERT_EQ(ReadFrameFile(file.Path(), &capture), FrameImportResult::Accepted);
    EXPECT_EQ(capture.intervalCount, 100);
    EXPECT_DOUBLE_EQ(capture.averageFps, 100000.0 / 1634.0);
    EXPECT_DOUBLE_EQ(capture.onePercentLowFps, 20.0);
    EXPECT_EQ(capture.percentile99FrameMs, 16.0);
    EXPECT_STREQ(capture.applicationName, "game.exe");
    EXPECT_EQ(ReadFrameFile(L"C:\\no such folder\\no such capture.csv", &capture),
              FrameImportResult::FormatRefused);
}

TEST(Win32BenchmarkTexts, CellsAreFormattedAsOnLinux) {
    const ComparisonCells points = FormatComparisonCells(25.0, 20.5, L"%");
    EXPECT_STREQ(points.before, L"25.00%");
    EXPECT_STREQ(points.after, L"20.50%");
    EXPECT_STREQ(points.difference, L"-4.50 pp");
    const ComparisonCells frames = FormatComparisonCells(12.0, 16.5, L" ms");
    EXPECT_STREQ(frames.difference, L"+4.50 ms");
    const ComparisonCells none = FormatComparisonCells(-1.0, 97.5, L"");
    EXPECT_STREQ(none.before, L"\u2014");
    EXPECT_STREQ(none.after, L"97.50");
    EXPECT_STREQ(none.difference, L"\u2014");
}

TEST(Win32BenchmarkTexts, TheCaptureLineDecodesTheNameAndCutsItAtNinetyUnits) {
    ResetAppState();
    FrameCapture& before = appState.frameCaptures[0];
    before.intervalCount = 4265;
    before.durationSeconds = 36.168;
    std::strcpy(before.applicationName, "Caf\xC3\xA9 \xF0\x9F\x8E\xAE.exe");
    wchar_t text[256];
    FormatCaptureLine(0, text, 256);
    EXPECT_STREQ(text, L"Before    /    4265 intervals    /    36.2 s    /    Caf\u00e9 \xD83C\xDFAE.exe");

    std::string name(88, 'n');
    name += "\xF0\x9F\x8E\xAE!"; // units 89 and 90 are the pair, 91 is cut
    std::strcpy(before.applicationName, name.c_str());
    FormatCaptureLine(0, text, 256);
    EXPECT_STREQ(text, (L"Before    /    4265 intervals    /    36.2 s    /    " + std::wstring(88, L'n') +
                        L"\xD83C\xDFAE")
                           .c_str());
    ResetAppState();
}

// The refusals' counts and names (%lld, %d, %ls) as MinGW formats them.
TEST(Win32BenchmarkTexts, RefusalsAreFormattedAsOnLinux) {
    std::string bytes = "Application,ProcessID,SwapChainAddress,MsBetweenPresents\r\n";
    for (int i = 0; i < 3; ++i) {
        bytes += "dwm.exe,900,0x10,16\r\nSpi\xC3\xABl.exe,4120,0x20,8\r\n";
    }
    bytes += "dwm.exe,900,0x10,16\r\n";
    MemoryBytes memory{bytes.data(), bytes.size(), 0};
    CaptureIdentityTally tally{};
    ASSERT_TRUE(TallyCaptureIdentities(MemoryByteSource(&memory), &tally));
    wchar_t text[kImportRefusalUnits];
    FormatMixedCapture(tally, text, kImportRefusalUnits);
    EXPECT_STREQ(
        text, L"Mixed capture, frames by application: dwm.exe 4, Spi\u00EBl.exe 3. Export one game and swap "
              L"chain per file.");
    FormatTooFewFrames(4, text, kImportRefusalUnits);
    EXPECT_STREQ(text, L"Too few frames: 4 found, at least 100 needed. Record a longer capture.");
    FormatDifferentGame("csgo.exe", "Spi\xC3\xABl.exe", text, kImportRefusalUnits);
    EXPECT_STREQ(text,
                 L"Different game: Before is csgo.exe, this capture is Spi\u00EBl.exe. Choose a capture from "
                 L"the same application as the baseline.");
}

} // namespace
