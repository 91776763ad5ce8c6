// The mouse and a screen reader find the same control at every client pixel, at
// 96, 120 and 144 DPI: the mouse's hit test and the accessible object's, on a
// real window sized as start-up sizes it, against boxes one canvas unit wide, so
// a pixel that one of them puts a unit further than the other shows.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "app/window_fit.h"
#include "core/app_state.h"
#include "core/mul_div.h"
#include "gdi_pixels.h"
#include "os/accessibility.h"
#include "os/display.h"
#include "os/win32/handles.h"
#include "os/window.h"
#include "ui/input.h"

namespace {

// MinGW's import library has no usable IID_IAccessible.
constexpr GUID kAccessibleInterface{
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Columns one unit wide from x 100 on, rows one unit high from y 300 on.
constexpr int kStrips = 20;
constexpr int kFirstColumn = 100;
constexpr int kFirstRow = 300;

// The same boxes as clickable areas and as accessible elements, each element's
// command its area's id.
void PlaceStrips() {
    FrameRecord& frame = appState.frame;
    frame.hitAreaCount = 0;
    frame.accessibleCount = 0;
    for (int i = 0; i < 2 * kStrips; ++i) {
        const bool column = i < kStrips;
        const os::CanvasBox box = column ? os::CanvasBox{kFirstColumn + i, 0, 1, os::kCanvasHeight}
                                         : os::CanvasBox{0, kFirstRow + i - kStrips, os::kCanvasWidth, 1};
        frame.hitAreas[frame.hitAreaCount++] = HitArea{box, 200 + i};
        os::AccessibleElement& element = frame.accessibleElements[frame.accessibleCount++];
        element = os::AccessibleElement{};
        element.box = box;
        element.command = 200 + i;
        element.role = os::AccessibleRole::PushButton;
        element.state = os::kAccessibleFocusable;
    }
    os::PublishAccessibleTree(frame.accessibleElements, &frame.accessibleCount);
}

int64_t MousePosition(int x, int y) {
    return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                static_cast<uint16_t>(x));
}

class DpiMappingTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        gdi_pixels::ResetAppStateWithFonts();
        appState.busyPhase = Idle;
        appState.scan.eligible = 1;
        appState.systemDpi = GetParam();
        os::RegisterMainWindowClass(kClass, HandleMainWindowEvent);
        const WindowFit fit = FitWindow(GetParam(), os::Rect{0, 0, 4000, 3000}, os::AdjustMainWindowRect);
        appState.mainWindow = os::CreateMainWindow(kClass, kWindowTitle, 20, 10, fit.width, fit.height);
        ASSERT_NE(appState.mainWindow, nullptr);
        window = os::win32::Native(appState.mainWindow);
        os::ShowMainWindow(appState.mainWindow);
        UpdateWindow(window);
        ASSERT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kAccessibleInterface,
                                             reinterpret_cast<void**>(&object)),
                  S_OK);
        PlaceStrips();
    }

    void TearDown() override {
        if (object) {
            object->Release();
        }
        if (window) {
            DestroyWindow(window);
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) { // the destroy's WM_QUIT too
        }
        appState.mainWindow = nullptr;
    }

    // The command of the element the screen reader finds at a client pixel, -1 none.
    int ReaderFinds(int x, int y) {
        POINT point{x, y};
        ClientToScreen(window, &point);
        VARIANT child{};
        if (object->accHitTest(point.x, point.y, &child) != S_OK || child.vt != VT_I4 ||
            child.lVal == CHILDID_SELF) {
            return -1;
        }
        return appState.frame.accessibleElements[child.lVal - 1].command;
    }

    static constexpr wchar_t kClass[] = L"QuillmarshDpiMappingWindow";
    HWND window = nullptr;
    IAccessible* object = nullptr;
};

TEST_P(DpiMappingTest, EveryClientPixelIsTheSameControlForTheMouseAndTheScreenReader) {
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_EQ(client.right, MulDivRound(os::kCanvasWidth, GetParam(), 96));
    ASSERT_EQ(client.bottom, MulDivRound(os::kCanvasHeight, GetParam(), 96));
    int columnsSeen = 0;
    int rowsSeen = 0;
    int differing = 0;
    std::string first;
    const auto compare = [&](int x, int y) {
        const int mouse = HitTest(MousePosition(x, y));
        const int reader = ReaderFinds(x, y);
        if (mouse != reader && differing++ == 0) {
            first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): the mouse finds " +
                    std::to_string(mouse) + ", the screen reader " + std::to_string(reader);
        }
        return mouse;
    };
    // Across the columns, on a line below the rows; down the rows, left of the columns.
    const int lineY = client.bottom * 3 / 4;
    for (int x = 0; x < client.right; ++x) {
        columnsSeen += compare(x, lineY) >= 200;
    }
    const int lineX = client.right / 20;
    for (int y = 0; y < client.bottom; ++y) {
        rowsSeen += compare(lineX, y) >= 200;
    }
    EXPECT_EQ(differing, 0) << first;
    // Each strip covers its share of the pixels: about one unit's worth each.
    EXPECT_NEAR(columnsSeen, kStrips * client.right / os::kCanvasWidth, kStrips);
    EXPECT_NEAR(rowsSeen, kStrips * client.bottom / os::kCanvasHeight, kStrips);
}

INSTANTIATE_TEST_SUITE_P(Dpi, DpiMappingTest, ::testing::Values(96, 120, 144),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return "At" + std::to_string(test.param) + "Dpi";
                         });

} // namespace
