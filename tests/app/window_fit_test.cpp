#include <gtest/gtest.h>

#include "app/window_fit.h"

namespace {

// A frame of 8 units left, right and bottom and a 31-unit caption.
os::Rect AddFrame(os::Rect client) {
    return os::Rect{client.left - 8, client.top - 31, client.right + 8, client.bottom + 8};
}

struct FitCase {
    int systemDpi;
    os::Rect workArea;
    int expectedDpi;
    int expectedClientWidth;
    int expectedClientHeight;
};

class FitWindowTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWindowTest, KeepsTheFirstDpiThatFits) {
    const FitCase& c = GetParam();
    const WindowFit fit = FitWindow(c.systemDpi, c.workArea, AddFrame);
    EXPECT_EQ(fit.dpi, c.expectedDpi);
    EXPECT_EQ(fit.clientWidth, c.expectedClientWidth);
    EXPECT_EQ(fit.clientHeight, c.expectedClientHeight);
    EXPECT_EQ(fit.width, fit.clientWidth + 16);
    EXPECT_EQ(fit.height, fit.clientHeight + 39);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitWindowTest,
    ::testing::Values(
        // Fits at the system DPI: one unit is one pixel at 96.
        FitCase{96, {0, 0, 1920, 1040}, 96, 920, 666}, FitCase{144, {0, 0, 2560, 1400}, 144, 1380, 999},
        // Equal sizes fit: 936 x 705 outer at 96 DPI.
        FitCase{96, {0, 0, 936, 705}, 96, 920, 666},
        // One unit too short steps down one DPI at a time until it fits.
        FitCase{96, {0, 0, 936, 704}, 95, 910, 659},
        // 144 DPI on a 1366 x 728 work area steps down to 99, the first height that fits.
        FitCase{144, {0, 40, 1366, 768}, 99, 949, 687},
        // Too small even at 61: the 61-DPI size is kept.
        FitCase{96, {0, 0, 400, 300}, 61, 585, 423}));

TEST(FitWindow, TriesEveryDpiDownToSixtyOne) {
    static int calls;
    calls = 0;
    FitWindow(96, os::Rect{0, 0, 10, 10}, [](os::Rect client) {
        ++calls;
        return client;
    });
    EXPECT_EQ(calls, 96 - 61 + 1);
}

TEST(CentreOrigin, CentresAndMayGoNegative) {
    EXPECT_EQ(CentreOrigin(0, 1920, 936), 492);
    EXPECT_EQ(CentreOrigin(40, 768, 705), 51);
    // Larger than the work area: a negative origin, truncated towards zero.
    EXPECT_EQ(CentreOrigin(0, 400, 601), -100);
    EXPECT_EQ(CentreOrigin(0, 400, 603), -101);
}

} // namespace
