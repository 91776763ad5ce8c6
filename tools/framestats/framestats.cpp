// framestats: reads one per-frame CSV capture with the program's own import and
// prints its figures, so a batch of captures can be scripted.
//
//   framestats CAPTURE.csv
//
// Exit codes: 0 accepted, 1 refused as not a usable capture, 2 refused as a
// mixed capture, 3 no file named or the file cannot be opened.
#include <cstdio>

#include "bench/frame_csv.h"

namespace {

constexpr int kCannotOpen = 3;

int Report(std::FILE* file) {
    FrameCapture capture;
    const FrameImportResult result = ReadFrameCapture(StdioByteSource(file), &capture);
    std::fclose(file);
    if (result != FrameImportResult::Accepted) {
        std::fprintf(stderr, "%s\n",
                     result == FrameImportResult::MixedCapture ? kFrameMixedMessageUtf8
                                                               : kFrameFormatMessageUtf8);
        return static_cast<int>(result);
    }
    std::printf("Average FPS: %.4f\n", capture.averageFps);
    std::printf("1%% low FPS: %.4f\n", capture.onePercentLowFps);
    std::printf("99th percentile frame: %.4f ms\n", capture.percentile99FrameMs);
    std::printf("Duration: %.3f s\n", capture.durationSeconds);
    std::printf("Intervals: %d\n", capture.intervalCount);
    std::printf("Application: %s\n", capture.applicationName);
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: framestats CAPTURE.csv\n");
    return kCannotOpen;
}

} // namespace

#ifdef _WIN32
// Wide arguments, so any path Windows can name opens.
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        return Usage();
    }
    std::FILE* file = _wfopen(argv[1], L"rb");
    if (file == nullptr) {
        std::fprintf(stderr, "framestats: cannot open %ls\n", argv[1]);
        return kCannotOpen;
    }
    return Report(file);
}
#else
int main(int argc, char** argv) {
    if (argc != 2) {
        return Usage();
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "framestats: cannot open %s\n", argv[1]);
        return kCannotOpen;
    }
    return Report(file);
}
#endif
