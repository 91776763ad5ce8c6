// The animation settings and display mode adapters against Wine's user32.
#include <windows.h>

#include <gtest/gtest.h>

#include "os/animation.h"
#include "os/display_modes.h"

namespace {

// Puts both animation settings back as they were before the test.
class Win32Animation : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(os::GetClientAreaAnimation(&clientArea_));
        ASSERT_TRUE(os::GetMinimizeAnimation(&minimize_));
    }
    void TearDown() override {
        os::SetClientAreaAnimation(clientArea_ ? 1 : 0);
        os::SetMinimizeAnimation(minimize_ ? 1 : 0);
    }
    int32_t clientArea_ = -1;
    int32_t minimize_ = -1;
};

TEST_F(Win32Animation, ClientAreaAnimationIsSetByValueAndReadBack) {
    for (int32_t wanted : {0, 1, 0}) {
        ASSERT_TRUE(os::SetClientAreaAnimation(wanted));
        int32_t value = -1;
        ASSERT_TRUE(os::GetClientAreaAnimation(&value));
        EXPECT_EQ(value != 0, wanted != 0) << wanted;
    }
}

// Wine keeps no minimise animation: it accepts the change and always reports the
// animation off, so only "off" can be read back here. It does check the
// ANIMATIONINFO size in cbSize and uiParam.
TEST_F(Win32Animation, MinimizeAnimationCallsPassTheStructureSize) {
    ASSERT_TRUE(os::SetMinimizeAnimation(1));
    ASSERT_TRUE(os::SetMinimizeAnimation(0));
    int32_t value = -1;
    ASSERT_TRUE(os::GetMinimizeAnimation(&value));
    EXPECT_EQ(value, 0);
}

TEST(Win32DisplayModes, TheCurrentModeIsOneOfTheListedModes) {
    os::DisplayMode current{};
    ASSERT_TRUE(os::GetCurrentDisplayMode(&current));
    EXPECT_GT(current.width, 0u);
    EXPECT_GT(current.height, 0u);
    EXPECT_GT(current.bitsPerPixel, 0u);

    bool listed = false;
    uint32_t index = 0;
    os::DisplayMode mode{};
    while (index < 100000 && os::GetDisplayMode(index, &mode)) {
        listed |= mode.width == current.width && mode.height == current.height &&
                  mode.bitsPerPixel == current.bitsPerPixel;
        ++index;
    }
    EXPECT_GT(index, 0u);
    EXPECT_LT(index, 100000u) << "the list of modes does not end";
    EXPECT_TRUE(listed);
}

} // namespace
