// Times the live overview built and replayed by the GDI canvas at 96 and 144 DPI:
// the whole frame into a new bitmap, the whole frame into the kept bitmap, and a
// tick's partial paint into the kept bitmap; and one live usage sample against the real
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
#include "os/canvas.h"
#include "os/win32/gdi_canvas.h"
#include "os/win32/handles.h"
#include "scan/overview_layout.h"
#include "ui/frame.h"

namespace {

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
        "  %-26s n=%zu  min %.3f  median %.3f  mean %.3f  p99 %.3f  max %.3f ms  (mean %.4f%% of 1000 ms)\n",
        what, times.size(), times.front(), times[times.size() / 2], mean, p99, times.back(), mean / 10);
}

// The live figures of frame i: they move every frame, as they do every tick.
void NextFigures(int i) {
    appState.liveUsage = LiveUsage{5.0 + (i * 7) % 90, 3.0 + (i * 11) % 90, 40.0 + (i * 3) % 50};
}

// One frame built and replayed into the canvas, clipped to clip (null: whole), and the copy of area.
void DrawAndCopy(os::win32::GdiCanvas& canvas, HRGN clip, HDC target, const RECT& area) {
    BuildFrame();
    HFONT fonts[kFontCount];
    for (int i = 0; i < kFontCount; ++i) {
        fonts[i] = os::win32::Native(appState.fonts[i]);
    }
    canvas.Replay(appState.frame.drawing, fonts, clip);
    canvas.CopyTo(target, area);
    GdiFlush();
}

enum class Paint {
    FreshBitmap, // a new bitmap every paint, the whole frame drawn and copied
    KeptWhole,   // the kept bitmap, the whole frame drawn and copied
    KeptTick,    // the kept bitmap, clipped to what the tick invalidates, that rectangle copied
};

// The client pixels a tick on the live overview can invalidate (every card's value
// and bar, and the suggested step), and their bounding box.
HRGN TickRegion(int width, int height, RECT* bounds) {
    const os::CanvasBox areas[] = {overview_layout::UsageValue(0),     overview_layout::UsageBar(0),
                                   overview_layout::UsageValue(1),     overview_layout::UsageBar(1),
                                   overview_layout::UsageValue(2),     overview_layout::UsageBar(2),
                                   overview_layout::kSuggestionMessage};
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const os::CanvasBox& area : areas) {
        const os::Rect pixels = os::CanvasBoxToClient(area, width, height);
        HRGN part = CreateRectRgn(pixels.left, pixels.top, pixels.right, pixels.bottom);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    GetRgnBox(region, bounds);
    return region;
}

bool PaintOnce(Paint paint, HDC target, int width, int height, os::win32::GdiCanvas* kept, HRGN tick,
               const RECT& tickBounds) {
    const RECT whole{0, 0, width, height};
    if (paint == Paint::FreshBitmap) {
        os::win32::GdiCanvas canvas;
        if (!canvas.Make(target, width, height)) {
            return false;
        }
        DrawAndCopy(canvas, nullptr, target, whole);
        return true;
    }
    if (paint == Paint::KeptWhole) {
        DrawAndCopy(*kept, nullptr, target, whole);
    } else {
        DrawAndCopy(*kept, tick, target, tickBounds);
    }
    return true;
}

// Interleaved, so the three kinds of paint share whatever else the machine does.
bool TimeFrames(int width, int height, int frames, std::vector<double> (&times)[3]) {
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (!target || !bitmap) {
        return false;
    }
    HGDIOBJ previous = SelectObject(target, bitmap);
    os::win32::GdiCanvas kept;
    RECT tickBounds{};
    HRGN tick = TickRegion(width, height, &tickBounds);
    bool painted = kept.Make(target, width, height);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    const Paint paints[] = {Paint::FreshBitmap, Paint::KeptWhole, Paint::KeptTick};
    for (int i = 0; i < frames / 10 && painted; ++i) {
        for (const Paint paint : paints) {
            painted = painted && PaintOnce(paint, target, width, height, &kept, tick, tickBounds); // warm-up
        }
    }
    for (int i = 0; i < frames && painted; ++i) {
        NextFigures(i);
        for (int p = 0; p < 3 && painted; ++p) {
            QueryPerformanceCounter(&start);
            painted = PaintOnce(paints[p], target, width, height, &kept, tick, tickBounds);
            QueryPerformanceCounter(&end);
            times[p].push_back(Milliseconds(start, end, frequency));
        }
    }
    DeleteObject(tick);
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

    const char* const kinds[] = {"full frame, new bitmap", "full frame, kept bitmap", "tick, kept bitmap"};
    for (const int dpi : {96, 144}) {
        std::vector<double> times[3];
        const int width = MulDiv(kCanvasWidth, dpi, 96);
        const int height = MulDiv(kCanvasHeight, dpi, 96);
        if (!TimeFrames(width, height, frames, times)) {
            std::printf("GDI refused the off-screen canvas at %dx%d\n", width, height);
            return 1;
        }
        std::printf("live overview %dx%d (%d DPI)\n", width, height, dpi);
        for (int p = 0; p < 3; ++p) {
            Report(kinds[p], times[p]);
        }
        std::printf("  median tick / median full frame with a new bitmap: %.3f\n",
                    Median(times[2]) / Median(times[0]));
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
