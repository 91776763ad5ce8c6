// A tick's partial paint against Wine's GDI: the frame after the tick replayed
// into the kept bitmap, clipped to where it differs from the frame before, must
// be pixel for pixel the same frame replayed whole into a fresh bitmap, at 96
// and 144 DPI.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/canvas.h"
#include "core/draw_list.h"
#include "core/text.h"
#include "gdi_pixels.h"
#include "os/canvas.h"
#include "os/display.h"
#include "os/win32/gdi_canvas.h"
#include "os/win32/handles.h"
#include "os/win32/scoped.h"
#include "os/window.h"
#include "scan/overview_layout.h"
#include "ui/frame.h"

namespace {

// The frame of the state built and replayed into the canvas, clipped to clip (null: whole).
void DrawInto(os::win32::GdiCanvas& canvas, HRGN clip) {
    BuildFrame();
    gdi_pixels::ReplayFrame(canvas, clip);
}

// Where the frame of the state now differs from the frame shown.
std::vector<os::CanvasBox> DifferingFrom(const os::DrawList& shown) {
    BuildFrame();
    os::CanvasBox boxes[24];
    const size_t count = DifferingBoxes(shown, appState.frame.drawing, boxes, std::size(boxes));
    return std::vector<os::CanvasBox>(boxes, boxes + count);
}

// What the canvas holds, read through one copy.
std::vector<uint32_t> PixelsOf(const os::win32::GdiCanvas& canvas) {
    return gdi_pixels::Read(canvas.Width(), canvas.Height(), [&](HDC target) {
        canvas.CopyTo(target, RECT{0, 0, canvas.Width(), canvas.Height()});
    });
}

int CountDiffering(const std::vector<uint32_t>& left, const std::vector<uint32_t>& right) {
    int differing = 0;
    for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
        differing += left[i] != right[i];
    }
    return differing;
}

// The client pixels of the areas, rounded outward as InvalidateCanvasBoxes does.
HRGN RegionOf(const os::CanvasBox* areas, size_t count, int width, int height) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (size_t i = 0; i < count; ++i) {
        const os::Rect pixels = os::CanvasBoxToClient(areas[i], width, height);
        HRGN part = CreateRectRgn(pixels.left, pixels.top, pixels.right, pixels.bottom);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    return region;
}

struct TickCase {
    const char* name;
    std::function<void()> before; // the state the kept bitmap shows
    std::function<void()> tick;   // what the tick changes
};

void PrintTo(const TickCase& tick, std::ostream* out) {
    *out << tick.name;
}

void LiveOverview(double cpu, double gpu3d, double ram) {
    appState.pageId = PageSystemOverview;
    appState.pageIndex = 0;
    appState.liveUsage = LiveUsage{cpu, gpu3d, ram};
}

void CaptureRunning(int32_t countdown, int32_t samples) {
    appState.pageId = PageBeforeAfter;
    appState.pageIndex = 0;
    appState.usageCaptureTarget = 0;
    appState.captureCountdown = countdown;
    appState.captureAccumulator.sampleTicks = samples;
}

void SessionRunning(uint64_t leftMs, int32_t linkCountdown) {
    appState.pageId = PageGamingSession;
    appState.pageIndex = 0;
    appState.gaming.deadlineTick = GetTickCount64() + leftMs;
    appState.gaming.linkCountdown = linkCountdown;
}

const TickCase kLiveFigures{"LiveFigures", [] { LiveOverview(12.5, 3.1, 41.0); },
                            [] {
                                appState.liveUsage = LiveUsage{97.6, 55.0, 93.2};
                            }};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, TickCase>>& test) {
    return std::string(std::get<1>(test.param).name) + "At" + std::to_string(std::get<0>(test.param)) + "Dpi";
}

class PartialPaintTest : public ::testing::TestWithParam<std::tuple<int, TickCase>> {
  protected:
    void SetUp() override {
        gdi_pixels::ResetAppStateWithFonts();
        appState.busyPhase = Idle;
        appState.scan.eligible = 1;
        HDC screen = GetDC(nullptr);
        const bool made = kept.Make(screen, Width(), Height()) && fresh.Make(screen, Width(), Height());
        ReleaseDC(nullptr, screen);
        ASSERT_TRUE(made);
    }
    int Width() const { return std::get<0>(GetParam()) == 96 ? 920 : 1380; }
    int Height() const { return std::get<0>(GetParam()) == 96 ? 666 : 999; }
    const TickCase& Case() const { return std::get<1>(GetParam()); }

    // The kept bitmap shows the frame before the tick; returns where the frame after differs.
    std::vector<os::CanvasBox> PaintBeforeAndTick() {
        Case().before();
        DrawInto(kept, nullptr);
        shownBefore = PixelsOf(kept);
        CopyDrawList(*shownList, appState.frame.drawing);
        Case().tick();
        return DifferingFrom(*shownList);
    }

    std::unique_ptr<os::DrawList> shownList = std::make_unique<os::DrawList>();
    os::win32::GdiCanvas kept;
    os::win32::GdiCanvas fresh;
    std::vector<uint32_t> shownBefore;
};

TEST_P(PartialPaintTest, TheKeptBitmapAfterTheTicksPartialPaintIsTheFullFrame) {
    const std::vector<os::CanvasBox> areas = PaintBeforeAndTick();
    ASSERT_GT(areas.size(), 0u);
    os::win32::ScopedGdiObject region(RegionOf(areas.data(), areas.size(), Width(), Height()));
    DrawInto(kept, static_cast<HRGN>(region.Get()));
    DrawInto(fresh, nullptr);
    const std::vector<uint32_t> partial = PixelsOf(kept);
    const std::vector<uint32_t> full = PixelsOf(fresh);
    ASSERT_FALSE(full.empty());
    ASSERT_EQ(partial.size(), full.size());
    EXPECT_GT(CountDiffering(shownBefore, full), 0) << "the tick changed nothing on screen";
    EXPECT_EQ(CountDiffering(partial, full), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, PartialPaintTest,
    ::testing::Combine(
        ::testing::Values(96, 144),
        ::testing::Values(kLiveFigures,
                          TickCase{"AFigureGoesUnavailable", [] { LiveOverview(12.5, 3.1, 41.0); },
                                   [] { appState.liveUsage.gpu3d = -1; }},
                          TickCase{"CaptureCountdown", [] { CaptureRunning(3, 0); },
                                   [] { appState.captureCountdown = 2; }},
                          TickCase{"CaptureSamples", [] { CaptureRunning(0, 8); },
                                   [] { appState.captureAccumulator.sampleTicks = 9; }},
                          TickCase{"SessionMinutes", [] { SessionRunning(20 * 60000 + 30000, 0); },
                                   [] { appState.gaming.deadlineTick -= 60000; }},
                          TickCase{"SessionLinksAWindow", [] { SessionRunning(20 * 60000, 1); },
                                   [] {
                                       appState.gaming.linkCountdown = 0;
                                       appState.gaming.linkedWindow =
                                           os::win32::Opaque<os::WindowHandle>(GetDesktopWindow());
                                       CopyText(
                                           appState.gaming.statusText, kStatusTextUnits,
                                           L"Linked to the selected window. Closing it ends this session.");
                                   }})),
    CaseName);

// The clip is real: an area left out of the region keeps the pixels of the frame
// before, so the comparison above would see a forgotten area.
class ClipTest : public PartialPaintTest {};

TEST_P(ClipTest, WhatLiesOutsideTheRegionKeepsThePixelsOfTheFrameBefore) {
    const std::vector<os::CanvasBox> areas = PaintBeforeAndTick();
    ASSERT_GT(areas.size(), 1u);
    // Every area but the first, the CPU value.
    os::win32::ScopedGdiObject region(RegionOf(areas.data() + 1, areas.size() - 1, Width(), Height()));
    DrawInto(kept, static_cast<HRGN>(region.Get()));
    DrawInto(fresh, nullptr);
    const std::vector<uint32_t> partial = PixelsOf(kept);
    const std::vector<uint32_t> full = PixelsOf(fresh);
    ASSERT_EQ(partial.size(), full.size());
    const os::Rect card = os::CanvasBoxToClient(areas[0], Width(), Height());
    int cardPixels = 0;
    int keptInCard = 0;
    int differingInCard = 0;
    int differingElsewhere = 0;
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            const size_t at = static_cast<size_t>(y) * Width() + x;
            if (x >= card.left && x < card.right && y >= card.top && y < card.bottom) {
                ++cardPixels;
                keptInCard += partial[at] == shownBefore[at];
                differingInCard += partial[at] != full[at];
            } else {
                differingElsewhere += partial[at] != full[at];
            }
        }
    }
    EXPECT_EQ(keptInCard, cardPixels); // nothing was drawn there
    EXPECT_GT(differingInCard, 0);
    EXPECT_EQ(differingElsewhere, 0);
}

INSTANTIATE_TEST_SUITE_P(LiveOverview, ClipTest,
                         ::testing::Combine(::testing::Values(96, 144), ::testing::Values(kLiveFigures)),
                         CaseName);

// The same through a real window: the tick's areas invalidated as the timer does,
// as one region, painted by WM_PAINT into a bitmap of the paint's rectangle
// only, and read back from the window.
os::WindowEventResult PaintOnly(os::WindowHandle, const os::WindowEvent& event) {
    switch (event.kind) {
    case os::WindowEventKind::Paint:
        PaintFrame();
        return os::WindowEventResult{true, 0};
    case os::WindowEventKind::EraseBackground:
        return os::WindowEventResult{true, 1};
    default:
        return os::WindowEventResult{false, 0};
    }
}

std::vector<uint32_t> WindowPixels(HWND window, int width, int height) {
    return gdi_pixels::Read(width, height, [&](HDC target) {
        HDC source = GetDC(window);
        BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
        ReleaseDC(window, source);
    });
}

class WindowPartialPaintTest : public PartialPaintTest {
  protected:
    void TearDown() override {
        if (window) {
            DestroyWindow(window);
        }
        os::ReleaseCanvas();
        appState.mainWindow = nullptr;
    }
    // A main window of a class of its own with a client of the case's size, its
    // top-left corner at (x, y); sets window, null when Windows refused.
    void OpenWindow(const wchar_t* className, os::WindowEventHandler handler, int x, int y) {
        if (!os::RegisterMainWindowClass(className, handler) &&
            GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            return;
        }
        const os::Rect frame = os::AdjustMainWindowRect(os::Rect{0, 0, Width(), Height()});
        appState.mainWindow = os::CreateMainWindow(className, L"Partial paint", x, y,
                                                   frame.right - frame.left, frame.bottom - frame.top);
        window = os::win32::Native(appState.mainWindow);
    }
    HWND window = nullptr;
};

TEST_P(WindowPartialPaintTest, TheWindowShowsTheFullFrameAfterTheTicksPartialPaint) {
    OpenWindow(L"QuillmarshPartialPaint", PaintOnly, 0, 0);
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_EQ(client.right, Width());
    ASSERT_EQ(client.bottom, Height());

    Case().before();
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window); // the first paint makes the bitmap and draws it whole
    const std::vector<uint32_t> shown = WindowPixels(window, Width(), Height());
    Case().tick();
    const std::vector<os::CanvasBox> areas = DifferingFrom(appState.onScreen);
    ASSERT_GT(areas.size(), 0u);
    RepaintChanges(); // as the timer does
    os::win32::ScopedGdiObject expected(RegionOf(areas.data(), areas.size(), Width(), Height()));
    os::win32::ScopedGdiObject invalid(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetUpdateRgn(window, static_cast<HRGN>(invalid.Get()), FALSE), ERROR);
    EXPECT_TRUE(EqualRgn(static_cast<HRGN>(invalid.Get()), static_cast<HRGN>(expected.Get())));
    UpdateWindow(window);

    DrawInto(fresh, nullptr);
    const std::vector<uint32_t> full = PixelsOf(fresh);
    const std::vector<uint32_t> onScreen = WindowPixels(window, Width(), Height());
    ASSERT_EQ(onScreen.size(), full.size());
    EXPECT_GT(CountDiffering(shown, full), 0) << "the tick changed nothing on screen";
    EXPECT_EQ(CountDiffering(onScreen, full), 0);
}

// Whether each paint's canvas drew on the window itself, in order.
std::vector<bool> drawnOnWindow;

os::WindowEventResult PaintRecordingTheCanvas(os::WindowHandle, const os::WindowEvent& event) {
    if (event.kind == os::WindowEventKind::EraseBackground) {
        return os::WindowEventResult{true, 1};
    }
    if (event.kind != os::WindowEventKind::Paint) {
        return os::WindowEventResult{false, 0};
    }
    PaintFrame();
    drawnOnWindow.push_back(os::win32::LastPaintDrewOnWindow());
    return os::WindowEventResult{true, 0};
}

// Nothing is on a new window to flicker under its first paint, which draws on the
// window itself; every later paint goes through the bitmap. Both show the frame a
// bitmap holds, pixel for pixel: the busy screen of start-up and the overview.
TEST_P(WindowPartialPaintTest, TheFirstPaintDrawsOnTheWindowTheFrameABitmapHolds) {
    OpenWindow(L"QuillmarshFirstPaint", PaintRecordingTheCanvas, 0, 0);
    ASSERT_NE(window, nullptr);
    const std::function<void()> frames[] = {[] { appState.busyPhase = Scanning; },
                                            [this] {
                                                appState.busyPhase = Idle;
                                                Case().before();
                                            }};
    for (const std::function<void()>& frame : frames) {
        os::ReleaseCanvas(); // as for a new window
        drawnOnWindow.clear();
        frame();
        DrawInto(fresh, nullptr);
        const std::vector<uint32_t> full = PixelsOf(fresh);
        ShowWindow(window, SW_SHOWNORMAL);
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        const std::vector<uint32_t> first = WindowPixels(window, Width(), Height());
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        const std::vector<uint32_t> next = WindowPixels(window, Width(), Height());
        EXPECT_EQ(drawnOnWindow, (std::vector<bool>{true, false}));
        ASSERT_EQ(first.size(), full.size());
        EXPECT_EQ(CountDiffering(first, full), 0);
        EXPECT_EQ(CountDiffering(next, full), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ticks, WindowPartialPaintTest,
                         ::testing::Combine(::testing::Values(96, 144), ::testing::Values(kLiveFigures)),
                         CaseName);

} // namespace
