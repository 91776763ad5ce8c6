#include "core/pager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "core/palette.h"
#include "support/canvas_recording.h"
#include "support/sim_test.h"

namespace {

using namespace canvas_recording;

// Boxes of no page: the pager draws wherever its caller's layout says.
constexpr os::CanvasBox kPrevious{100, 500, 90, 30};
constexpr os::CanvasBox kNumber{191, 500, 80, 30};
constexpr os::CanvasBox kNext{272, 500, 95, 30};

class PagerTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        CreateFonts();
        ClearDrawList(appState.frame.drawing);
    }
};

struct PagerCase {
    const char* name;
    int pageIndex;
    int pageCount;
    std::wstring counter;
    std::vector<int> areaIds; // the buttons that turn a page
};

class PagerCaseTest : public PagerTest, public ::testing::WithParamInterface<PagerCase> {};

TEST_P(PagerCaseTest, DrawsBothButtonsAndTheCounterEnablingOnlyTheWaysThatLeadToAPage) {
    const PagerCase& c = GetParam();
    appState.pageIndex = c.pageIndex;
    appState.pageCount = c.pageCount;
    DrawPager(kPrevious, kNumber, kNext);

    EXPECT_EQ(Texts(), std::vector<std::wstring>({L"Previous", c.counter, L"Next"}));
    const sim::CanvasOp* counter = FindText(c.counter);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(PlaceOf(*counter), PlaceOf(kNumber));
    EXPECT_EQ(counter->font, kFontButton);
    EXPECT_EQ(counter->colour, palette::SecondaryText);
    EXPECT_EQ(counter->flags, kTextCentred | kTextEndEllipsisNoPrefix);
    for (const auto& [box, id] : {std::pair{kPrevious, cmd::PreviousPage}, std::pair{kNext, cmd::NextPage}}) {
        const bool enabled = std::find(c.areaIds.begin(), c.areaIds.end(), id) != c.areaIds.end();
        ASSERT_FALSE(FillsAt(box).empty());
        EXPECT_EQ(FillsAt(box).front().colour, enabled ? palette::Border : palette::DisabledFill) << id;
    }
    EXPECT_EQ(AreaIds(), c.areaIds);
    // The counter is read as a text beside the two buttons.
    bool counterRead = false;
    for (int i = 0; i < appState.frame.accessibleCount; ++i) {
        const os::AccessibleElement& element = appState.frame.accessibleElements[i];
        counterRead = counterRead || (element.name == c.counter && PlaceOf(element.box) == PlaceOf(kNumber));
    }
    EXPECT_TRUE(counterRead);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PagerCaseTest,
    ::testing::Values(PagerCase{"FirstOfTwo", 0, 2, L"1 / 2", {cmd::NextPage}},
                      PagerCase{"LastOfTwo", 1, 2, L"2 / 2", {cmd::PreviousPage}},
                      PagerCase{"MiddleOfFour", 2, 4, L"3 / 4", {cmd::PreviousPage, cmd::NextPage}}),
    [](const ::testing::TestParamInfo<PagerCase>& test) { return test.param.name; });

TEST_F(PagerTest, ASinglePageHasNoPager) {
    appState.pageIndex = 0;
    appState.pageCount = 1;
    DrawPager(kPrevious, kNumber, kNext);
    EXPECT_TRUE(Ops().empty());
    EXPECT_EQ(appState.frame.hitAreaCount, 0);
    EXPECT_EQ(appState.frame.accessibleCount, 0);
}

} // namespace
