// The GDI canvas against Wine's GDI: frames rendered into a bitmap at 96 and
// 144 DPI (920 x 666 and 1380 x 999 pixels), read back pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/app_state.h"
#include "core/canvas.h"
#include "core/draw_list.h"
#include "core/palette.h"
#include "gdi_pixels.h"
#include "os/win32/gdi_canvas.h"
#include "os/win32/handles.h"
#include "scan/overview_page.h"
#include "support/overlong_texts.h"
#include "ui/frame.h"
#include "ui/frame_layout.h"

namespace {

// Pixels as 0xRRGGBB.
struct Rendering {
    int width;
    int height;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
    // The pixel holding the canvas point (x, y) units.
    uint32_t AtUnits(double x, double y) const {
        return At(static_cast<int>(x * width / 920), static_cast<int>(y * height / 666));
    }
};

// What a test draws with GDI itself once the frame is replayed.
std::vector<std::function<void(HDC)>> drawnAfterTheFrame;

// Builds a frame with draw, replays it into an off-screen canvas of width x
// height and returns what its one copy puts into a bitmap.
Rendering Render(int width, int height, const std::function<void()>& draw) {
    Rendering rendering{width, height, {}};
    HDC screen = GetDC(nullptr);
    os::win32::GdiCanvas canvas;
    const bool made = canvas.Make(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (made) {
        ClearDrawList(appState.frame.drawing);
        draw();
        gdi_pixels::ReplayFrame(canvas);
        for (const auto& drawDirectly : drawnAfterTheFrame) {
            drawDirectly(canvas.DeviceContext());
        }
        drawnAfterTheFrame.clear();
        rendering.pixels = gdi_pixels::Read(width, height, [&](HDC target) {
            canvas.CopyTo(target, RECT{0, 0, width, height});
        });
    }
    return rendering;
}

class GdiCanvasTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        gdi_pixels::ResetAppStateWithFonts();
        appState.busyPhase = Idle;
    }
    int Width() const { return GetParam() == 96 ? 920 : 1380; }
    int Height() const { return GetParam() == 96 ? 666 : 999; }
    Rendering RenderFrame() { return Render(Width(), Height(), BuildFrame); }
};

TEST_P(GdiCanvasTest, TheLockedScreenHasThePaletteColoursAtItsPlaces) {
    appState.scan.eligible = 0;
    const Rendering frame = RenderFrame();
    ASSERT_FALSE(frame.pixels.empty());
    EXPECT_EQ(frame.AtUnits(100, 630), 0x0D1119u);     // background
    EXPECT_EQ(frame.AtUnits(919.5, 665.5), 0x0D1119u); // to the last pixel
    EXPECT_EQ(frame.AtUnits(700, 40), 0x0A0E16u);      // header band
    EXPECT_EQ(frame.AtUnits(64, 33), 0x3B62F3u);       // the logo tile
    // "Try again" filled, "Revert all" inside its outline and on it.
    constexpr os::CanvasBox tryAgain = frame_layout::kTryAgainButton;
    constexpr os::CanvasBox revertAll = frame_layout::kLockedRevertAllButton;
    EXPECT_EQ(frame.AtUnits(tryAgain.x + 9, tryAgain.y + 10), 0x89B8FFu);
    EXPECT_EQ(frame.AtUnits(revertAll.x + 15, revertAll.y + 10), 0x19202Eu);
    EXPECT_EQ(frame.AtUnits(revertAll.CentreX(), revertAll.y + 0.2), 0x2F3B50u);
}

TEST_P(GdiCanvasTest, TheOverviewFrameShowsTheDividerTheTabsAndADisabledButton) {
    appState.scan.eligible = 1;
    appState.pageId = PageSystemOverview;
    const Rendering frame = RenderFrame();
    ASSERT_FALSE(frame.pixels.empty());
    EXPECT_EQ(frame.AtUnits(606, 560), 0x202838u); // "Previous" on the first sub-page
    EXPECT_EQ(frame.AtUnits(795, 560), 0x19202Eu); // "Next", enabled
    EXPECT_EQ(frame.AtUnits(40, 80), 0x89B8FFu);   // the current tab "Overview"
    EXPECT_EQ(frame.AtUnits(400, 100), 0x19202Eu); // the tab band
    EXPECT_EQ(frame.AtUnits(750, 30), 0x1C2A41u);  // the status chip
}

TEST_P(GdiCanvasTest, OneUnitDividersFillAtLeastOnePixelRowAcrossTheirWidth) {
    appState.scan.eligible = 1;
    appState.pageId = PageGamingSetup;
    const Rendering frame = RenderFrame();
    ASSERT_FALSE(frame.pixels.empty());
    const int top = 114 * frame.height / 666;
    const int bottom = 598 * frame.height / 666;
    for (int x : {0, frame.width / 2, frame.width - 1}) {
        EXPECT_EQ(frame.At(x, top), 0x2F3B50u) << "top divider, x " << x;
    }
    for (int x : {32 * frame.width / 920 + 1, frame.width / 2, 887 * frame.width / 920}) {
        EXPECT_EQ(frame.At(x, bottom), 0x2F3B50u) << "bottom divider, x " << x;
    }
    // The bands meet the divider without a seam of background.
    EXPECT_EQ(frame.At(frame.width / 2, top - 1), 0x19202Eu);
    EXPECT_EQ(frame.AtUnits(460, 64), 0x0A0E16u);
    EXPECT_EQ(frame.AtUnits(460, 66), 0x19202Eu);
    EXPECT_EQ(frame.AtUnits(460, 116), 0x0D1119u);
}

INSTANTIATE_TEST_SUITE_P(Dpi, GdiCanvasTest, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return std::to_string(test.param) + "Dpi";
                         });

// A paint's bitmap holds only its area of the client; the copy of a rectangle of
// it must put the whole frame's pixels there and nothing anywhere else. Parts
// that end short of the area's last row catch a copy that counts rows the wrong way.
struct AreaCopyCase {
    const char* name;
    RECT area; // at 96 DPI, client pixels; scaled by 1.5 at 144 DPI
    RECT copied;
};

class GdiAreaCopyTest : public ::testing::TestWithParam<std::tuple<int, AreaCopyCase>> {
  protected:
    void SetUp() override {
        gdi_pixels::ResetAppStateWithFonts();
        appState.busyPhase = Idle;
        appState.scan.eligible = 0; // the locked screen: colours all over the client
    }
    int Scaled(int pixels) const { return std::get<0>(GetParam()) == 96 ? pixels : pixels * 3 / 2; }
    RECT ScaledRect(const RECT& rect) const {
        return RECT{Scaled(rect.left), Scaled(rect.top), Scaled(rect.right), Scaled(rect.bottom)};
    }
};

TEST_P(GdiAreaCopyTest, ACopyOfPartOfTheAreaShowsTheWholeFramesPixelsThereAlone) {
    const int width = Scaled(920);
    const int height = Scaled(666);
    const RECT area = ScaledRect(std::get<1>(GetParam()).area);
    const RECT copied = ScaledRect(std::get<1>(GetParam()).copied);
    const Rendering whole = Render(width, height, BuildFrame);
    ASSERT_FALSE(whole.pixels.empty());

    HDC screen = GetDC(nullptr);
    os::win32::GdiCanvas canvas;
    const bool made = canvas.Make(screen, width, height, area.right - area.left, area.bottom - area.top);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(made);
    BuildFrame();
    gdi_pixels::ReplayFrame(canvas, nullptr, POINT{area.left, area.top});
    const Rendering part{width, height,
                         gdi_pixels::Read(width, height, [&](HDC target) { canvas.CopyTo(target, copied); })};
    ASSERT_EQ(part.pixels.size(), whole.pixels.size());

    int wrongInside = 0;
    int drawnOutside = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= copied.left && x < copied.right && y >= copied.top && y < copied.bottom;
            if (inside) {
                wrongInside += part.At(x, y) != whole.At(x, y);
            } else {
                drawnOutside += part.At(x, y) != 0; // the target starts black; the frame has no black
            }
        }
    }
    EXPECT_EQ(wrongInside, 0);
    EXPECT_EQ(drawnOutside, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, GdiAreaCopyTest,
    ::testing::Combine(
        ::testing::Values(96, 144),
        ::testing::Values(AreaCopyCase{"TheWholeArea", {100, 40, 500, 300}, {100, 40, 500, 300}},
                          AreaCopyCase{"ItsTopLeft", {100, 40, 500, 300}, {100, 40, 260, 120}},
                          AreaCopyCase{"AnInnerPart", {100, 40, 500, 300}, {180, 90, 420, 250}},
                          AreaCopyCase{"ItsBottomRight", {0, 400, 920, 666}, {460, 600, 920, 666}})),
    [](const ::testing::TestParamInfo<std::tuple<int, AreaCopyCase>>& test) {
        return std::string(std::get<1>(test.param).name) + "At" + std::to_string(std::get<0>(test.param)) +
               "Dpi";
    });

// A tick's paints differ in size from tick to tick and share one small bitmap; a
// whole frame's bitmap is not kept for a tick's paint.
TEST(GdiCanvas, ASmallBitmapServesEveryPaintItHoldsAndALargeOneOnlyItsOwnSize) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    os::win32::GdiCanvas canvas;
    struct Case {
        int bitmapWidth, bitmapHeight; // made
        int areaWidth, areaHeight;     // asked
        bool fits;
    };
    for (const Case c :
         {Case{246, 64, 246, 64, true}, Case{246, 64, 112, 42, true}, Case{246, 64, 247, 64, false},
          Case{246, 64, 112, 65, false}, Case{920, 666, 920, 666, true}, Case{920, 666, 112, 42, false},
          Case{920, 80, 856, 64, false}}) {
        SCOPED_TRACE(::testing::Message() << c.bitmapWidth << " x " << c.bitmapHeight << " asked for "
                                          << c.areaWidth << " x " << c.areaHeight);
        ASSERT_TRUE(canvas.Make(screen, 920, 666, c.bitmapWidth, c.bitmapHeight));
        EXPECT_EQ(canvas.Fits(920, 666, dpi, c.areaWidth, c.areaHeight), c.fits);
        EXPECT_FALSE(canvas.Fits(1380, 999, dpi, c.areaWidth, c.areaHeight)); // another client
        EXPECT_FALSE(canvas.Fits(920, 666, dpi + 1, c.areaWidth, c.areaHeight));
    }
    ReleaseDC(nullptr, screen);
}

// The bounding box of the pixels of one colour.
RECT BoundsOf(const Rendering& r, uint32_t colour) {
    RECT box{r.width, r.height, -1, -1};
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            if (r.At(x, y) == colour) {
                box.left = x < box.left ? x : box.left;
                box.top = y < box.top ? y : box.top;
                box.right = x + 1 > box.right ? x + 1 : box.right;
                box.bottom = y + 1 > box.bottom ? y + 1 : box.bottom;
            }
        }
    }
    return box;
}

TEST(GdiCanvas, AHundredByThirtySixButtonCoversOneHundredFiftyByFiftyFourPixelsAt144Dpi) {
    ResetAppState();
    CreateFonts();
    const Rendering r = Render(1380, 999, [] {
        FillRoundRect(0, 0, 921, 667, 0, palette::WindowBackground);
        DrawButton(100, 100, 100, 36, L"Go", 10, true);
    });
    ASSERT_FALSE(r.pixels.empty());
    const RECT box = BoundsOf(r, 0x89B8FF);
    EXPECT_EQ(box.left, 150);
    EXPECT_EQ(box.top, 150);
    EXPECT_EQ(box.right - box.left, 150);
    EXPECT_EQ(box.bottom - box.top, 54);
}

// A segment row copied from the kept strips against a FillRoundRect per segment,
// on a body as the usage cards draw it, at client sizes whose scale is whole,
// a half, a quarter and uneven, with the split before, inside and after the row.
struct SegmentRowCase {
    int width;
    int height;
    int lit;
};

void PrintTo(const SegmentRowCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height << ", " << c.lit << " lit";
}

class GdiSegmentRowTest : public ::testing::TestWithParam<SegmentRowCase> {
  protected:
    void SetUp() override {
        ResetAppState();
        CreateFonts();
    }
};

TEST_P(GdiSegmentRowTest, TheRowIsPixelForPixelItsSegmentsFilledOneByOne) {
    const SegmentRowCase c = GetParam();
    constexpr SegmentRow row{{340, 257, 9, 13}, 4, 12, 20};
    const auto body = [] {
        FillRoundRect(0, 0, 921, 667, 0, palette::WindowBackground);
        FillRoundRect(322, 201, 276, 86, 20, palette::PanelFill);
    };
    const Rendering oneByOne = Render(c.width, c.height, [&] {
        body();
        for (int i = 0; i < row.count; ++i) {
            FillRoundRect(row.segment.x + row.pitch * i, row.segment.y, row.segment.width, row.segment.height,
                          row.diameter, i < c.lit ? palette::GpuAccent : palette::Border);
        }
    });
    const Rendering copied = Render(c.width, c.height, [&] {
        body();
        FillSegmentRow(row, c.lit, palette::GpuAccent, palette::Border);
    });
    ASSERT_FALSE(oneByOne.pixels.empty());
    int differing = 0;
    for (size_t i = 0; i < oneByOne.pixels.size(); ++i) {
        differing += oneByOne.pixels[i] != copied.pixels[i];
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(copied.AtUnits(row.segment.x + 4, row.segment.y + 6), c.lit > 0 ? 0xBA97FFu : 0x2F3B50u)
        << "the first segment";
}

INSTANTIATE_TEST_SUITE_P(Scales, GdiSegmentRowTest,
                         ::testing::Values(SegmentRowCase{920, 666, 0}, SegmentRowCase{920, 666, 7},
                                           SegmentRowCase{920, 666, 20}, SegmentRowCase{1380, 999, 11},
                                           SegmentRowCase{1150, 832, 13}, SegmentRowCase{1001, 723, 3}),
                         [](const ::testing::TestParamInfo<SegmentRowCase>& test) {
                             return std::to_string(test.param.width) + "By" +
                                    std::to_string(test.param.height) + "Lit" +
                                    std::to_string(test.param.lit);
                         });

// A row of columns (a chart's line) against an exact fill per column, with gaps
// as a dashed line leaves them, at 96, 120 and 144 DPI and an uneven scale.
class GdiColumnsTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ResetAppState();
        CreateFonts();
    }
};

TEST_P(GdiColumnsTest, TheColumnsArePixelForPixelAnExactFillEach) {
    const int width = GetParam();
    const int height = width * 666 / 920;
    os::ColumnSpan spans[40];
    for (int i = 0; i < 40; ++i) {
        const int top = 300 + (i * 7) % 23;
        spans[i] = (i / 4) % 2 == 1
                       ? os::ColumnSpan{0, 0}
                       : os::ColumnSpan{static_cast<int16_t>(top), static_cast<int16_t>(top + 2 + i % 5)};
    }
    const auto body = [] {
        FillRoundRect(0, 0, 921, 667, 0, palette::WindowBackground);
        FillRoundRect(90, 280, 60, 60, 10, palette::PanelFill);
    };
    const Rendering oneByOne = Render(width, height, [&] {
        body();
        for (int i = 0; i < 40; ++i) {
            if (spans[i].top < spans[i].bottom) {
                FillRoundRect(100 + i, spans[i].top, 1, spans[i].bottom - spans[i].top, 0, palette::Warning);
            }
        }
    });
    const Rendering columns = Render(width, height, [&] {
        body();
        FillColumns(100, spans, 40, palette::Warning);
    });
    ASSERT_FALSE(oneByOne.pixels.empty());
    int differing = 0;
    for (size_t i = 0; i < oneByOne.pixels.size(); ++i) {
        differing += oneByOne.pixels[i] != columns.pixels[i];
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(columns.AtUnits(100.5, spans[0].top + 1), 0xFFC172u) << "the first column";
    EXPECT_EQ(columns.AtUnits(105.5, 310), 0x19202Eu) << "a gap shows the panel";
}

INSTANTIATE_TEST_SUITE_P(Scales, GdiColumnsTest, ::testing::Values(920, 1150, 1380, 1001),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return std::to_string(test.param) + "Wide";
                         });

class GdiLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAppState();
        CreateFonts();
    }
    // A clean canvas with one text drawn by the callback.
    static Rendering WithBackground(const std::function<void()>& draw) {
        return Render(920, 666, [&] {
            FillRoundRect(0, 0, 921, 667, 0, palette::WindowBackground);
            draw();
        });
    }
    // DrawTextW itself, with exactly these flags, in font 2 and PrimaryText.
    static void DrawTextDirectly(wchar_t* text, RECT rect, UINT flags) {
        // Drawn once the frame is replayed: a text DrawTextW may change is written
        // back to the caller's buffer, any other is copied now.
        const bool modifies = (flags & DT_MODIFYSTRING) != 0;
        drawnAfterTheFrame.push_back(
            [text, copy = std::wstring(text), modifies, rect, flags](HDC dc) mutable {
                HGDIOBJ previous = SelectObject(dc, os::win32::Native(appState.fonts[2]));
                SetTextColor(dc, palette::PrimaryText);
                DrawTextW(dc, modifies ? text : copy.data(), -1, &rect, flags);
                SelectObject(dc, previous);
            });
    }
};

TEST_F(GdiLabelTest, AnAmpersandIsDrawnAsAnAmpersand) {
    const Rendering label = WithBackground(
        [] { DrawLabel(20, 20, 400, 40, 2, palette::PrimaryText, L"Salt & Pepper", kTextSingleLine); });
    // With prefix processing, "&&" is how a plain ampersand is written.
    const Rendering escaped = WithBackground([] {
        wchar_t text[] = L"Salt && Pepper";
        DrawTextDirectly(text, RECT{20, 20, 420, 60}, kTextSingleLine | DT_END_ELLIPSIS);
    });
    const Rendering prefixed = WithBackground([] {
        wchar_t text[] = L"Salt & Pepper";
        DrawTextDirectly(text, RECT{20, 20, 420, 60}, kTextSingleLine | DT_END_ELLIPSIS);
    });
    ASSERT_FALSE(label.pixels.empty());
    EXPECT_TRUE(label.pixels == escaped.pixels);
    EXPECT_FALSE(label.pixels == prefixed.pixels); // a prefix marker would show
}

TEST_F(GdiLabelTest, ALongLabelEndsInAnEllipsis) {
    static const wchar_t kLong[] = L"Checking Windows, hardware, power and apps. No settings are changing.";
    const RECT rect{20, 20, 220, 60};
    // What GDI shows for this text when it ends in an ellipsis.
    wchar_t shortened[128];
    std::wcscpy(shortened, kLong);
    WithBackground([&] {
        DrawTextDirectly(shortened, rect, kTextSingleLine | DT_END_ELLIPSIS | DT_NOPREFIX | DT_MODIFYSTRING);
    });
    const size_t length = std::wcslen(shortened);
    ASSERT_GT(length, 3u);
    ASSERT_LT(length, std::wcslen(kLong));
    ASSERT_STREQ(shortened + length - 3, L"...");

    const Rendering label =
        WithBackground([&] { DrawLabel(20, 20, 200, 40, 2, palette::PrimaryText, kLong, kTextSingleLine); });
    const Rendering expected =
        WithBackground([&] { DrawTextDirectly(shortened, rect, kTextSingleLine | DT_NOPREFIX); });
    ASSERT_FALSE(label.pixels.empty());
    EXPECT_TRUE(label.pixels == expected.pixels);
}

// The over-long Processor row the native suite checks too: MinGW's formatting cuts
// it before the surrogate pair and terminates it, and the page paints that text.
TEST_F(GdiLabelTest, TheOverlongProcessorRowIsCutAsOnLinuxAndPaintedAsThatText) {
    overlong::PutOverlongProcessor();
    wchar_t text[kDetailRowUnits];
    std::wmemset(text, L'#', kDetailRowUnits);
    FormatProcessorRow(text);
    const std::wstring expected = overlong::ProcessorRow();
    ASSERT_EQ(std::wmemchr(text, L'\0', kDetailRowUnits), text + overlong::kPairAt);
    EXPECT_EQ(std::wstring(text), expected);

    appState.busyPhase = Idle;
    appState.scan.eligible = 1;
    appState.pageId = PageSystemOverview;
    const Rendering page = Render(920, 666, BuildFrame);
    const Rendering row = WithBackground([&] {
        FillRoundRect(32, 298, 856, 138, 18, palette::PanelFill); // the details panel
        DrawInfoRow(296, L"Processor", expected.c_str());
    });
    ASSERT_FALSE(page.pixels.empty());
    ASSERT_FALSE(row.pixels.empty());
    int differing = 0;
    int inked = 0;
    for (int y = 296; y < 329; ++y) {
        for (int x = 200; x < 875; ++x) {
            differing += page.At(x, y) != row.At(x, y);
            inked += row.At(x, y) != 0x19202Eu && row.At(x, y) != 0x0D1119u; // neither panel nor background
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 0); // the row shows text
}

} // namespace
