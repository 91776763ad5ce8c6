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

// A line of four columns at (x, 100), the third from top to 110.
void Columns(os::DrawList& list, int x, int16_t top) {
    const os::ColumnSpan spans[4] = {{100, 102}, {101, 103}, {top, 110}, {0, 0}};
    os::DrawCommand columns{};
    columns.kind = os::DrawKind::Columns;
    columns.box = CanvasBox{x, 100, 4, 10};
    columns.count = 4;
    AppendColumnsCommand(list, columns, spans);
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

TEST_F(DrawListTest, ColumnsDifferByTheirSpansAndACopyKeepsThem) {
    Columns(*shown, 300, 104);
    Columns(*next, 300, 104);
    EXPECT_TRUE(Differing(*shown, *next).empty());
    auto copied = std::make_unique<os::DrawList>();
    CopyDrawList(*copied, *next);
    EXPECT_TRUE(Differing(*shown, *copied).empty());
    EXPECT_EQ(CommandColumns(*copied, copied->commands[3])[2].top, 104);
    // One column moved: the line's box differs, nothing else.
    ClearDrawList(*next);
    Fill(*next, kBackground, 1);
    Text(*next, kFirst, L"12.5%");
    Text(*next, kSecond, L"Unavailable");
    Columns(*next, 300, 105);
    EXPECT_EQ(Differing(*shown, *next), (std::vector<CanvasBox>{CanvasBox{300, 100, 4, 10}}));
}

TEST(DrawListColumnsTest, ColumnsBeyondTheSpansCapacityAreLeftOutAndMarkTheList) {
    auto list = std::make_unique<os::DrawList>();
    ClearDrawList(*list);
    std::vector<os::ColumnSpan> spans(os::kDrawColumnSpans, os::ColumnSpan{1, 2});
    os::DrawCommand columns{};
    columns.kind = os::DrawKind::Columns;
    columns.count = os::kDrawColumnSpans - 1;
    AppendColumnsCommand(*list, columns, spans.data());
    EXPECT_FALSE(list->overflowed);
    columns.count = 2;
    AppendColumnsCommand(*list, columns, spans.data());
    EXPECT_TRUE(list->overflowed);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(list->columnsUsed, os::kDrawColumnSpans - 1);
}

} // namespace
