#include "catalogue/animations.h"

#include "support/system_test.h"

namespace {

using AnimationsTest = SystemTest;

struct SettingCase {
    int item;
    sim::Call getCall;
    sim::Call setCall;
    int32_t sim::AnimationSettings::*setting;
};

class AnimationSettingTest : public AnimationsTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(AnimationSettingTest, ReportsOnOffAndNotReportedApart) {
    const SettingCase& c = GetParam();
    machine().animations.*c.setting = 1;
    EXPECT_EQ(GetAnimationState(c.item), AnimationOn);
    machine().animations.*c.setting = 7; // any value other than 0 is on
    EXPECT_EQ(GetAnimationState(c.item), AnimationOn);
    machine().animations.*c.setting = 0;
    EXPECT_EQ(GetAnimationState(c.item), AnimationOff);
    machine().Fail(c.getCall, os::kErrorInvalidParameter);
    EXPECT_EQ(GetAnimationState(c.item), AnimationUnreported);
}

TEST_P(AnimationSettingTest, SetsTheSettingAndReportsWhatWindowsAnswered) {
    const SettingCase& c = GetParam();
    EXPECT_TRUE(SetAnimationState(c.item, false));
    EXPECT_EQ(machine().animations.*c.setting, 0);
    EXPECT_TRUE(SetAnimationState(c.item, true));
    EXPECT_EQ(machine().animations.*c.setting, 1);
    machine().Fail(c.setCall, os::kErrorInvalidParameter);
    EXPECT_FALSE(SetAnimationState(c.item, false));
    EXPECT_EQ(machine().animations.*c.setting, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Items, AnimationSettingTest,
    ::testing::Values(SettingCase{1, sim::Call::SystemParametersInfoW_GetClientAreaAnimation,
                                  sim::Call::SystemParametersInfoW_SetClientAreaAnimation,
                                  &sim::AnimationSettings::clientAreaAnimation},
                      SettingCase{2, sim::Call::SystemParametersInfoW_GetAnimation,
                                  sim::Call::SystemParametersInfoW_SetAnimation,
                                  &sim::AnimationSettings::minimizeAnimation}));

TEST_F(AnimationsTest, OtherItemsHaveNoAnimationState) {
    EXPECT_EQ(GetAnimationState(0), AnimationUnreported);
    EXPECT_EQ(GetAnimationState(3), AnimationUnreported);
    EXPECT_FALSE(SetAnimationState(0, true));
    EXPECT_TRUE(machine().calls.empty());
}

} // namespace
