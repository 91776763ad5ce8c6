// Where two frames differ: the boxes a repaint invalidates.
#include "core/draw_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using os::CanvasBox;

void Fill(os::DrawList& list, CanvasBox box, uint32_t colour) {
    os::DrawCommand fill{};
    fill.kind = os::DrawKind::Fill;
    fill.box = box;
    fill.colour = colour;
    AppendDrawCommand(list, fill);
}

void Text(os::DrawList& list, CanvasBox box, const wchar_t* text) {
    os::DrawCommand label{};
    label.kind = os::DrawKind::Text;
    label.box = box;
    AppendDrawCommand(list, label, text);
}

std::vector<CanvasBox> Differing(const os::DrawList& shown, const os::DrawList& next, size_t capacity = 8) {
    std::vector<CanvasBox> boxes(capacity);
    boxes.resize(DifferingBoxes(shown, next, boxes.data(), capacity));
    return boxes;
}

class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearDrawList(*shown);
        ClearDrawList(*next);
        for (os::DrawList* list : {shown.get(), next.get()}) {
            Fill(*list, kBackground, 1);
            Text(*list, kFirst, L"12.5%");
            Text(*list, kSecond, L"Unavailable");
        }
    }
    static constexpr CanvasBox kBackground{0, 0, 920, 666};
    static constexpr CanvasBox kFirst{10, 10, 100, 20};
    static constexpr CanvasBox kSecond{10, 40, 100, 20};
    std::unique_ptr<os::DrawList> shown = std::make_unique<os::DrawList>();
    std::unique_ptr<os::DrawList> next = std::make_unique<os::DrawList>();
};

TEST_F(DrawListTest, TheSameFramesDifferNowhere) {
    EXPECT_TRUE(Differing(*shown, *next).empty());
}

TEST_F(DrawListTest, AChangedTextDiffersInItsBoxAlone) {
    ClearDrawList(*next);
    Fill(*next, kBackground, 1);
    Text(*next, kFirst, L"12.6%");
    Text(*next, kSecond, L"Unavailable");
    EXPECT_EQ(Differing(*shown, *next), (std::vector<CanvasBox>{kFirst}));
}

TEST_F(DrawListTest, ACommandMoreTakesEveryCommandBetweenTheSameEnds) {
    ClearDrawList(*next);
    Fill(*next, kBackground, 1);
    Text(*next, kFirst, L"12.5%");
    Fill(*next, CanvasBox{200, 200, 5, 5}, 2);
    Text(*next, kSecond, L"Unavailable");
    EXPECT_EQ(Differing(*shown, *next), (std::vector<CanvasBox>{CanvasBox{200, 200, 5, 5}}));
    // With the first command changed too, everything from it on differs.
    next->commands[0].colour = 3;
    EXPECT_EQ(Differing(*shown, *next),
              (std::vector<CanvasBox>{kBackground, kFirst, CanvasBox{200, 200, 5, 5}}));
}

TEST_F(DrawListTest, PastItsCapacityTheLastBoxGrowsToHoldTheRest) {
    next->commands[0].colour = 2;
    next->commands[1].colour = 2;
    next->commands[2].colour = 2;
    EXPECT_EQ(Differing(*shown, *next, 2), (std::vector<CanvasBox>{kBackground, CanvasBox{10, 10, 100, 50}}));
    next->commands[0].colour = 1;
    EXPECT_EQ(Differing(*shown, *next, 1), (std::vector<CanvasBox>{CanvasBox{10, 10, 100, 50}}));
}

} // namespace
