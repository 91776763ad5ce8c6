#include "core/canvas.h"

#include "core/palette.h"
#include "support/canvas_recording.h"
#include "support/sim_test.h"

namespace {

using namespace canvas_recording;

class CanvasTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        CreateFonts();
        ClearDrawList(appState.frame.drawing);
    }
};

struct ButtonCase {
    const char* name;
    CommandId id;
    bool primary;
    int hoverId;
    std::vector<uint32_t> fills; // the button's fills, outer first
    uint32_t textColour;
};

class ButtonLookTest : public CanvasTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonLookTest, FillsAndTextColourFollowTheState) {
    const ButtonCase& c = GetParam();
    appState.hoverId = c.hoverId;
    DrawButton(100, 200, 120, 40, L"Go", c.id, c.primary);

    std::vector<uint32_t> fills;
    for (const sim::CanvasOp& op : Ops()) {
        if (op.kind == sim::CanvasOp::Fill) {
            fills.push_back(op.colour);
        }
    }
    EXPECT_EQ(fills, c.fills);
    const sim::CanvasOp* label = FindText(L"Go");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->colour, c.textColour);
    EXPECT_EQ(label->font, 2);
    EXPECT_EQ(label->flags, 37u | kTextEndEllipsisNoPrefix);
    EXPECT_EQ(label->x, 100);
    EXPECT_EQ(label->width, 120);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ButtonLookTest,
    ::testing::Values(
        ButtonCase{"DisabledPrimary", -1, true, -1, {palette::DisabledFill}, palette::SecondaryText},
        ButtonCase{"DisabledNormal", -1, false, -1, {palette::DisabledFill}, palette::SecondaryText},
        ButtonCase{"Primary", 10, true, -1, {palette::Accent}, palette::PanelFill},
        ButtonCase{"PrimaryHovered", 10, true, 10, {palette::AccentHover}, palette::PanelFill},
        ButtonCase{"Normal", 10, false, 11, {palette::Border, palette::PanelFill}, palette::PrimaryText},
        ButtonCase{
            "NormalHovered", 10, false, 10, {palette::Accent, palette::SelectedFill}, palette::Accent}),
    [](const ::testing::TestParamInfo<ButtonCase>& test) { return test.param.name; });

TEST_F(CanvasTest, TheNormalButtonOutlineIsOneUnitAroundItsInnerFill) {
    DrawButton(100, 200, 120, 40, L"Go", 10, false);
    ASSERT_EQ(FillsAt(100, 200, 120, 40).size(), 1u);
    EXPECT_EQ(FillsAt(100, 200, 120, 40)[0].diameter, 14);
    ASSERT_EQ(FillsAt(101, 201, 118, 38).size(), 1u);
    EXPECT_EQ(FillsAt(101, 201, 118, 38)[0].diameter, 12);
}

TEST_F(CanvasTest, ADisabledButtonIsNotClickableAndNeverShowsTheFocusRing) {
    appState.focusId = -1;
    appState.hoverId = -1;
    DrawButton(100, 200, 120, 40, L"Next", -1, false);
    EXPECT_EQ(appState.frame.hitAreaCount, 0);
    EXPECT_EQ(CountFillsOfColour(palette::FocusRing), 0);
}

TEST_F(CanvasTest, AButtonRegistersItsRectangle) {
    DrawButton(100, 200, 120, 40, L"Go", 12, false);
    ASSERT_EQ(appState.frame.hitAreaCount, 1);
    const HitArea& area = appState.frame.hitAreas[0];
    EXPECT_EQ(area.box.x, 100);
    EXPECT_EQ(area.box.y, 200);
    EXPECT_EQ(area.box.Right(), 220);
    EXPECT_EQ(area.box.Bottom(), 240);
    EXPECT_EQ(area.id, 12);
}

TEST_F(CanvasTest, TheFocusRingIsAOneUnitFrameInsetByTwoUnits) {
    appState.focusId = 7;
    RegisterHitArea(100, 200, 120, 40, 7);
    RegisterHitArea(300, 200, 120, 40, 8);                // not focused: no ring
    EXPECT_EQ(CountFillsOfColour(palette::FocusRing), 0); // drawn once the frame's areas are known
    DrawFocusRings();
    const std::vector<std::vector<int>> edges = {
        {102, 202, 116, 1}, // top
        {102, 237, 116, 1}, // bottom
        {102, 202, 1, 36},  // left
        {217, 202, 1, 36},  // right
    };
    for (const std::vector<int>& edge : edges) {
        const std::vector<sim::CanvasOp> fills = FillsAt(edge[0], edge[1], edge[2], edge[3]);
        ASSERT_EQ(fills.size(), 1u) << edge[0] << "," << edge[1];
        EXPECT_EQ(fills[0].colour, palette::FocusRing);
        EXPECT_EQ(fills[0].diameter, 0);
    }
    EXPECT_EQ(CountFillsOfColour(palette::FocusRing), 4);
}

TEST_F(CanvasTest, NegativeIdsAndRegistrationsBeyondFortyAreIgnored) {
    RegisterHitArea(0, 0, 10, 10, -3);
    EXPECT_EQ(appState.frame.hitAreaCount, 0);
    EXPECT_FALSE(appState.frame.listFull);
    for (int i = 0; i < 45; ++i) {
        RegisterHitArea(i * 10, 0, 10, 10, i);
    }
    EXPECT_EQ(appState.frame.hitAreaCount, 40);
    EXPECT_EQ(appState.frame.hitAreas[39].id, 39);
    // A full list also draws no ring for an area it did not take.
    appState.focusId = 44;
    ClearDrawList(appState.frame.drawing);
    RegisterHitArea(0, 0, 10, 10, 44);
    EXPECT_EQ(appState.frame.hitAreaCount, 40);
    EXPECT_TRUE(Ops().empty());
    // The frame says so, and the tests fail such a frame.
    EXPECT_TRUE(appState.frame.listFull);
    appState.frame.listFull = false;
}

// A frame whose list is full refuses further commands and says so.
TEST_F(CanvasTest, AFullDrawListLeavesTheCommandOutAndSaysSo) {
    for (int i = 0; i < os::kDrawCommandCapacity; ++i) {
        FillRoundRect(i, 0, 1, 1, 0, 0x123456);
    }
    EXPECT_FALSE(appState.frame.drawing.overflowed);
    DrawLabel(0, 0, 10, 10, kFontBody, 0x123456, L"one more", kTextSingleLine);
    EXPECT_EQ(appState.frame.drawing.count, os::kDrawCommandCapacity);
    EXPECT_TRUE(appState.frame.drawing.overflowed);
    ClearDrawList(appState.frame.drawing);
    EXPECT_FALSE(appState.frame.drawing.overflowed);
}

TEST_F(CanvasTest, ALabelAlwaysAddsEndEllipsisAndNoPrefix) {
    for (uint32_t flags : {36u, 37u, 16u}) {
        ClearDrawList(appState.frame.drawing);
        DrawLabel(1, 2, 3, 4, 3, palette::Warning, L"A & B", flags);
        ASSERT_EQ(Ops().size(), 1u);
        EXPECT_EQ(Ops()[0].flags, flags | 0x8000u | 0x0800u);
        EXPECT_EQ(Ops()[0].font, 3);
        EXPECT_EQ(Ops()[0].colour, palette::Warning);
    }
}

TEST_F(CanvasTest, AnInfoRowIsALabelColumnAndAValueColumn) {
    DrawInfoRow(296, L"Processor", L"8 cores");
    ASSERT_EQ(Ops().size(), 2u);
    const sim::CanvasOp& label = Ops()[0];
    const sim::CanvasOp& value = Ops()[1];
    EXPECT_EQ(label.text, L"Processor");
    EXPECT_EQ(std::vector<int>({label.x, label.y, label.width, label.height, label.font}),
              std::vector<int>({50, 296, 148, 33, 0}));
    EXPECT_EQ(label.colour, palette::SecondaryText);
    EXPECT_EQ(value.text, L"8 cores");
    EXPECT_EQ(std::vector<int>({value.x, value.y, value.width, value.height, value.font}),
              std::vector<int>({200, 296, 675, 33, 1}));
    EXPECT_EQ(value.colour, palette::PrimaryText);
    EXPECT_EQ(value.flags & 0xFFu, 36u);
}

TEST_F(CanvasTest, TheFiveFontsAreCreatedWithTheirHeightsAndWeights) {
    ASSERT_EQ(machine().canvas.fonts.size(), 5u);
    const int heights[] = {14, 15, 16, 21, 27};
    const int weights[] = {600, 400, 600, 600, 600};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(machine().canvas.fonts[i].height, heights[i]);
        EXPECT_EQ(machine().canvas.fonts[i].weight, weights[i]);
    }
}

TEST(PaletteTest, ColoursAreGdiValuesOfTheirHexNames) {
    EXPECT_EQ(palette::WindowBackground, 0x0019110Du);
    EXPECT_EQ(palette::Accent, 0x00FFB889u);
    EXPECT_EQ(palette::FocusRing, 0x002D90F0u);
}

struct ClientCase {
    const char* name;
    os::CanvasBox box;
    int clientWidth;
    int clientHeight;
    os::Rect expected;
};

class CanvasBoxToClientTest : public ::testing::TestWithParam<ClientCase> {};

// Rounded outward: every pixel GDI maps any part of the box to lies inside.
TEST_P(CanvasBoxToClientTest, CoversEveryPixelTheBoxMapsTo) {
    const ClientCase& c = GetParam();
    const os::Rect pixels = os::CanvasBoxToClient(c.box, c.clientWidth, c.clientHeight);
    EXPECT_EQ(pixels.left, c.expected.left);
    EXPECT_EQ(pixels.top, c.expected.top);
    EXPECT_EQ(pixels.right, c.expected.right);
    EXPECT_EQ(pixels.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Mapping, CanvasBoxToClientTest,
    ::testing::Values(
        ClientCase{"At96DpiAUnitIsAPixel", {32, 201, 276, 88}, 920, 666, {32, 201, 308, 289}},
        // 1.5 pixels a unit: 301.5 and 433.5 round out to 301 and 434.
        ClientCase{"At144DpiHalfPixelsRoundOutward", {32, 201, 276, 88}, 1380, 999, {48, 301, 462, 434}},
        ClientCase{"At120DpiQuarterPixels", {50, 486, 816, 45}, 1150, 833, {62, 607, 1083, 665}},
        ClientCase{"TheWholeCanvasIsTheWholeClient", {0, 0, 920, 666}, 1380, 999, {0, 0, 1380, 999}}),
    [](const ::testing::TestParamInfo<ClientCase>& test) { return test.param.name; });

} // namespace
