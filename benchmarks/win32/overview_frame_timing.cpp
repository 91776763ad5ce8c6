// Times the live overview frame painted by the GDI canvas into an off-screen
// bitmap, at 96 and 144 DPI, and one live usage sample against the real
// system calls. Prints the figures; it judges nothing.
//
//   tools/wine/run-in-wine.sh build/windows/bin/overview_frame_timing.exe [frames]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../overview_state.h"
#include "bench/live_usage.h"
#include "core/canvas.h"
#include "os/win32/gdi_canvas.h"
#include "os/win32/handles.h"
#include "ui/frame.h"

namespace {

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double time : times) {
        sum += time;
    }
    const double mean = sum / static_cast<double>(times.size());
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    std::printf(
        "%-34s n=%zu  min %.3f  median %.3f  mean %.3f  p99 %.3f  max %.3f ms  (mean %.4f%% of 1000 ms)\n",
        what, times.size(), times.front(), times[times.size() / 2], mean, p99, times.back(), mean / 10);
}

// One frame as WM_PAINT makes it: the off-screen canvas, the frame, one copy.
bool PaintOnce(HDC target, int width, int height) {
    os::win32::OffscreenCanvas canvas;
    if (!canvas.Make(target, width, height)) {
        return false;
    }
    canvas.BeginFrame(nullptr);
    appState.memoryDc = os::win32::Opaque<os::DeviceContext>(canvas.Memory());
    DrawFrame();
    canvas.CopyTo(target, RECT{0, 0, width, height});
    appState.memoryDc = nullptr;
    GdiFlush();
    return true;
}

bool TimeFrames(int width, int height, int frames, std::vector<double>* times) {
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (!target || !bitmap) {
        return false;
    }
    HGDIOBJ previous = SelectObject(target, bitmap);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    bool painted = true;
    for (int i = 0; i < frames / 10 && painted; ++i) {
        painted = PaintOnce(target, width, height); // warm-up: fonts, glyph caches
    }
    for (int i = 0; i < frames && painted; ++i) {
        QueryPerformanceCounter(&start);
        painted = PaintOnce(target, width, height);
        QueryPerformanceCounter(&end);
        times->push_back(Milliseconds(start, end, frequency));
    }
    SelectObject(target, previous);
    DeleteObject(bitmap);
    DeleteDC(target);
    return painted;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int frames = argc > 1 ? std::max(10, _wtoi(argv[1])) : 500;
    ResetAppState();
    CreateFonts();
    PutTypicalOverviewState();

    for (const int dpi : {96, 144}) {
        std::vector<double> times;
        const int width = MulDiv(kCanvasWidth, dpi, 96);
        const int height = MulDiv(kCanvasHeight, dpi, 96);
        if (!TimeFrames(width, height, frames, &times)) {
            std::printf("GDI refused the off-screen canvas at %dx%d\n", width, height);
            return 1;
        }
        char what[64];
        std::snprintf(what, sizeof what, "live overview frame %dx%d (%d DPI)", width, height, dpi);
        Report(what, times);
    }

    OpenGpuCounterQuery();
    std::printf("GPU engine counter: %s\n", appState.gpuQuery ? "present" : "absent");
    SampleLiveUsage();
    std::vector<double> samples;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    for (int i = 0; i < frames; ++i) {
        QueryPerformanceCounter(&start);
        SampleLiveUsage();
        QueryPerformanceCounter(&end);
        samples.push_back(Milliseconds(start, end, frequency));
    }
    CloseGpuCounterQuery();
    Report("SampleLiveUsage, back to back", samples);
    return 0;
}
