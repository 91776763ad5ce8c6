#include "changes/change_list_pages.h"

#include <cwchar>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "catalogue/recovery_records.h"
#include "changes/change_list_layout.h"
#include "core/canvas.h"
#include "core/format.h"
#include "core/palette.h"
#include "support/canvas_recording.h"
#include "support/sim_test.h"
#include "ui/dispatch.h"
#include "ui/frame.h"
#include "ui/frame_layout.h"
#include "ui/input.h"

namespace {

using namespace canvas_recording;
using change_list::Box;
using change_list::RowLook;

constexpr uint32_t kSingleLine = kTextSingleLine | kTextEndEllipsisNoPrefix;
constexpr uint32_t kCentred = kTextCentred | kTextEndEllipsisNoPrefix;
constexpr uint32_t kWrapped = kTextWrapped | kTextEndEllipsisNoPrefix;

constexpr wchar_t kHighPerformanceAdvice[] =
    L"Allow the CPU to scale down at idle. Applies system-wide and may change sleep timings.";
constexpr wchar_t kPowerSaverAdvice[] =
    L"Lift power-saving limits for games. This may increase power use and change sleep timings for the whole PC.";
constexpr wchar_t kSkippedText[] =
    L"State changed or could not be checked safely. Left untouched. Rescan to review.";
constexpr wchar_t kUnconfirmedText[] =
    L"Windows did not confirm the requested state. Allow time for completion, then rescan.";
constexpr wchar_t kRecordUnverifiedText[] =
    L"App kept. Recovery history could not be verified. Check Recovery before retrying.";
constexpr wchar_t kVolatileKeyText[] =
    L"Not changed: the recovery key is volatile, so its record would be lost at restart.";
constexpr wchar_t kLinkedKeyText[] =
    L"Not changed: the recovery key is a link to another key, so its record would go there.";

// An idle X3D desktop on High performance whose scan offers every change and found
// the package list, showing Gaming setup.
class ChangeListTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ShowIdleEligiblePage(PageGamingSetup);
        appState.systemDpi = 96;
        ScanResult& scan = appState.scan;
        scan.cpuKind = CpuKind::AmdX3d;
        std::wcscpy(scan.activeScheme, kHighPerformanceScheme);
        std::wcscpy(scan.rememberedPlan, kHighPerformanceScheme);
        for (int item = 0; item < kCatalogueItemCount; ++item) {
            scan.changeOffered[item] = 1;
        }
        scan.animationState[kControlsAnimationItem] = AnimationOn;
        scan.animationState[kWindowAnimationItem] = AnimationOn;
        Put(L"desktop", L"1");
        Put(L"apps", L"1");
    }

    static void Put(const wchar_t* key, const wchar_t* value) {
        InventoryStore& store = appState.inventory;
        std::wcsncpy(store.keys[store.count], key, kInventoryKeyUnits - 1);
        std::wcsncpy(store.values[store.count], value, kInventoryValueUnits - 1);
        ++store.count;
    }

    static void Select(std::initializer_list<int> items) {
        for (int item : items) {
            appState.itemSelected[item] = 1;
        }
    }

    // A review of the selection as PrepareReview leaves it on the X3D desktop.
    static void ShowReview(std::initializer_list<int> items, ItemStatus status) {
        Select(items);
        appState.viewMode = Review;
        std::wcscpy(appState.reviewSnapshot.reviewedScheme, kHighPerformanceScheme);
        std::wcscpy(appState.reviewSnapshot.targetScheme, kBalancedScheme);
        appState.readyCount = 0;
        for (int item : items) {
            appState.itemStatus[item] = status;
            if (status == Ready) {
                ++appState.readyCount;
                appState.appsSelected = appState.appsSelected || IsAppItem(item);
            }
        }
    }

    // The title and the text of a row drawn with the look (a dimmed row's start where a listed one's do).
    static std::wstring TitleOfRow(int position, RowLook look = RowLook::Status) {
        const Box title = change_list::RowTitle(position, look);
        return TextOrNothing(title.x, title.y);
    }
    static std::wstring TextOfRow(int position, RowLook look = RowLook::Status) {
        const Box text = change_list::RowText(position, look);
        return TextOrNothing(text.x, text.y);
    }
    // The text drawn at the box's corner, or kNothingDrawn.
    static std::wstring TextIn(const Box& box) { return TextOrNothing(box.x, box.y); }
    static std::wstring RightLabelOfRow(int position) {
        const Box dimmedLabel = change_list::RowDimmedLabel(position);
        const std::wstring dimmed = TextOrNothing(dimmedLabel.x, dimmedLabel.y);
        const Box status = change_list::RowStatusLabel(position);
        return dimmed != kNothingDrawn ? dimmed : TextOrNothing(status.x, status.y);
    }

    static const HitArea* AreaOf(CommandId id) {
        for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
            if (appState.frame.hitAreas[i].id == id) {
                return &appState.frame.hitAreas[i];
            }
        }
        return nullptr;
    }

    static bool HasArea(const Box& box, CommandId id) {
        const HitArea* area = AreaOf(id);
        return area && area->box.x == box.x && area->box.y == box.y &&
               area->box.Right() == box.x + box.width && area->box.Bottom() == box.y + box.height;
    }

    // The button drawn with this text: its fill (the first fill of its rectangle) and area.
    struct DrawnButton {
        bool drawn;
        Box box;
        uint32_t fill;
    };
    static DrawnButton ButtonWithText(const std::wstring& text) {
        const sim::CanvasOp* label = FindText(text);
        if (!label) {
            return {false, {}, 0};
        }
        const std::vector<sim::CanvasOp> fills = FillsAt(label->x, label->y, label->width, label->height);
        return {true, {label->x, label->y, label->width, label->height}, fills.empty() ? 0 : fills[0].colour};
    }

    static void ExpectButton(const std::wstring& text, const Box& box, CommandId id, uint32_t fill) {
        SCOPED_TRACE(::testing::Message() << "button " << std::string(text.begin(), text.end()));
        const DrawnButton button = ButtonWithText(text);
        ASSERT_TRUE(button.drawn);
        EXPECT_EQ(button.box.x, box.x);
        EXPECT_EQ(button.box.y, box.y);
        EXPECT_EQ(button.box.width, box.width);
        EXPECT_EQ(button.box.height, box.height);
        EXPECT_EQ(button.fill, fill);
        if (id >= 0) {
            EXPECT_TRUE(HasArea(box, id));
        } else {
            for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
                EXPECT_FALSE(appState.frame.hitAreas[i].box.x == box.x &&
                             appState.frame.hitAreas[i].box.y == box.y);
            }
        }
    }

    static void ExpectStatusLabel(int position, uint32_t colour) {
        const Box box = change_list::RowStatusLabel(position);
        ExpectLabel(TextAt(box.x, box.y), box.x, box.y, box.width, box.height, kFontButton, colour, kCentred);
    }
    static void ExpectLabel(const sim::CanvasOp* op, int x, int y, int width, int height, int font,
                            uint32_t colour, uint32_t flags) {
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->x, x);
        EXPECT_EQ(op->y, y);
        EXPECT_EQ(op->width, width);
        EXPECT_EQ(op->height, height);
        EXPECT_EQ(op->font, font);
        EXPECT_EQ(op->colour, colour);
        EXPECT_EQ(op->flags, flags);
    }
    // The first text drawn at the box's corner fills the box with the font, colour and flags.
    static void ExpectLabelIn(const Box& box, int font, uint32_t colour, uint32_t flags) {
        ExpectLabel(TextAt(box.x, box.y), box.x, box.y, box.width, box.height, font, colour, flags);
    }

    static uint32_t RowFill(int position) {
        const Box panel = change_list::RowPanel(position);
        const std::vector<sim::CanvasOp> fills = FillsAt(panel.x, panel.y, panel.width, panel.height);
        EXPECT_EQ(fills.size(), 1u);
        return fills.empty() ? 0 : fills[0].colour;
    }
};

// --- Gaming setup ------------------------------------------------------------------------------

TEST_F(ChangeListTest, GamingSetupListsTheThreeSettingsAsSelectableRows) {
    PaintFrame();
    EXPECT_EQ(appState.pageCount, 1);
    EXPECT_EQ(TitleOfRow(0, RowLook::CheckBox), L"Windows Balanced");
    EXPECT_EQ(TitleOfRow(1, RowLook::CheckBox), L"Reduce interface motion");
    EXPECT_EQ(TitleOfRow(2, RowLook::CheckBox), L"Skip window transitions");
    EXPECT_EQ(TitleOfRow(3, RowLook::CheckBox), kNothingDrawn);
    EXPECT_EQ(TextOfRow(0, RowLook::CheckBox),
              std::wstring(L"High performance  >  Balanced     ") + kHighPerformanceAdvice);
    EXPECT_EQ(TextOfRow(1, RowLook::CheckBox), catalogue[1].description);
    EXPECT_EQ(TextOfRow(2, RowLook::CheckBox), catalogue[2].description);
    for (int position = 0; position < 3; ++position) {
        SCOPED_TRACE(position);
        ExpectLabelIn(change_list::RowTitle(position, RowLook::CheckBox), kFontButton, palette::PrimaryText,
                      kSingleLine);
        ExpectLabelIn(change_list::RowText(position, RowLook::CheckBox), kFontBody, palette::SecondaryText,
                      kWrapped);
        EXPECT_TRUE(HasArea(change_list::RowPanel(position), cmd::FirstItemRow + position));
        // The outline below the panel comes first, in the border colour.
        const Box shadow = change_list::RowShadow(position);
        const std::vector<sim::CanvasOp> outline = FillsAt(shadow.x, shadow.y, shadow.width, shadow.height);
        ASSERT_EQ(outline.size(), 1u);
        EXPECT_EQ(outline[0].colour, palette::Border);
        EXPECT_EQ(outline[0].diameter, 18);
        EXPECT_EQ(RowFill(position), palette::PanelFill);
    }
}

TEST_F(ChangeListTest, APowerSaverDesktopIsOfferedTheLiftOfItsLimits) {
    std::wcscpy(appState.scan.activeScheme, kPowerSaverScheme);
    PaintFrame();
    EXPECT_EQ(TextOfRow(0, RowLook::CheckBox),
              std::wstring(L"Power saver  >  Balanced     ") + kPowerSaverAdvice);
}

struct DimmedPlanCase {
    const char* name;
    const wchar_t* desktop;
    const wchar_t* scheme;
    const wchar_t* text;
};

class DimmedPlanTest : public ChangeListTest, public ::testing::WithParamInterface<DimmedPlanCase> {};

TEST_P(DimmedPlanTest, APlanRowThatCannotChangeIsDimmedAndKept) {
    const DimmedPlanCase& c = GetParam();
    appState.inventory.count = 0;
    Put(L"desktop", c.desktop);
    Put(L"apps", L"1");
    std::wcscpy(appState.scan.activeScheme, c.scheme);
    appState.scan.changeOffered[kPlanItem] = 0;
    PaintFrame();
    ExpectLabelIn(change_list::RowTitle(0, RowLook::Dimmed), kFontButton, palette::SecondaryText,
                  kSingleLine);
    EXPECT_EQ(TitleOfRow(0), L"Windows Balanced");
    ExpectLabelIn(change_list::RowText(0, RowLook::Dimmed), kFontBody, palette::SecondaryText, kWrapped);
    EXPECT_EQ(TextOfRow(0), c.text);
    ExpectLabelIn(change_list::RowDimmedLabel(0), kFontSmall, palette::SecondaryText, kCentred);
    EXPECT_EQ(RightLabelOfRow(0), L"Kept");
    EXPECT_EQ(AreaOf(cmd::FirstItemRow + kPlanItem), nullptr);
    EXPECT_TRUE(FillsAt(change_list::RowCheckBox(0)).empty()) << "no check box";
    // Neither a hover nor a tick lights a dimmed row up.
    appState.hoverId = cmd::FirstItemRow + kPlanItem;
    appState.itemSelected[kPlanItem] = 1;
    PaintFrame();
    EXPECT_EQ(RowFill(0), palette::PanelFill);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, DimmedPlanTest,
    ::testing::Values(
        DimmedPlanCase{"Laptop", L"0", kHighPerformanceScheme,
                       L"No power change offered on portable or unconfirmed systems."},
        DimmedPlanCase{"DesktopUnknown", L"Unavailable", kPowerSaverScheme,
                       L"No power change offered on portable or unconfirmed systems."},
        DimmedPlanCase{"Balanced", L"1", kBalancedScheme, L"Balanced is already active. No change needed."},
        DimmedPlanCase{"CustomPlan", L"1", L"5d2c1a8e-0b4f-4c6e-9a31-7e2f8d4b6c10",
                       L"No compatible switch recommended. Your current plan will stay active."}),
    [](const ::testing::TestParamInfo<DimmedPlanCase>& test) { return test.param.name; });

TEST_F(ChangeListTest, TheLaptopsPlanRowCannotBeTickedByAClick) {
    appState.inventory.count = 0;
    Put(L"desktop", L"0");
    appState.scan.changeOffered[kPlanItem] = 0;
    PaintFrame();
    const Box panel = change_list::RowPanel(0);
    const CommandId hit = HitTest(((panel.y + 40) << 16) | (panel.x + 400));
    EXPECT_EQ(hit, -1);
    EXPECT_EQ(appState.itemSelected[kPlanItem], 0);
}

struct DimmedAnimationCase {
    const char* name;
    AnimationSetting state;
    const wchar_t* text;
    const wchar_t* label;
};

class DimmedAnimationTest : public ChangeListTest,
                            public ::testing::WithParamInterface<DimmedAnimationCase> {};

TEST_P(DimmedAnimationTest, AnAnimationThatCannotChangeSaysWhy) {
    const DimmedAnimationCase& c = GetParam();
    for (int item : {kControlsAnimationItem, kWindowAnimationItem}) {
        appState.scan.animationState[item] = c.state;
        appState.scan.changeOffered[item] = 0;
    }
    PaintFrame();
    for (int position : {1, 2}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(TextOfRow(position), c.text);
        EXPECT_EQ(RightLabelOfRow(position), c.label);
        EXPECT_EQ(AreaOf(cmd::FirstItemRow + position), nullptr);
    }
    EXPECT_EQ(TitleOfRow(0, RowLook::CheckBox), L"Windows Balanced") << "the plan row stays selectable";
}

INSTANTIATE_TEST_SUITE_P(
    States, DimmedAnimationTest,
    ::testing::Values(
        DimmedAnimationCase{"AlreadyOff", AnimationOff, L"This animation is already off.", L"Already off"},
        DimmedAnimationCase{"NotReported", AnimationUnreported,
                            L"Windows could not report this setting. No change offered.", L"Unavailable"}),
    [](const ::testing::TestParamInfo<DimmedAnimationCase>& test) { return test.param.name; });

TEST_F(ChangeListTest, ATickedRowHasAFilledCheckBoxWithATickAndAnUntickedOneAHollowBox) {
    Select({kControlsAnimationItem});
    PaintFrame();
    // Row 1 ticked.
    const Box ticked = change_list::RowCheckBox(1);
    const std::vector<sim::CanvasOp> box = FillsAt(ticked.x, ticked.y, ticked.width, ticked.height);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].colour, palette::Accent);
    EXPECT_EQ(box[0].diameter, 8);
    // The tick is a shape in the dark colour inside the box, and no text.
    for (int dot = 0; dot < change_list::kTickDots; ++dot) {
        const std::vector<sim::CanvasOp> fills = FillsAt(change_list::RowTickDot(1, dot));
        ASSERT_EQ(fills.size(), 1u) << "dot " << dot;
        EXPECT_EQ(fills[0].colour, palette::PanelFill);
        EXPECT_TRUE(ticked.Contains(os::CanvasPoint{fills[0].x, fills[0].y}) &&
                    ticked.Contains(os::CanvasPoint{fills[0].x + 3, fills[0].y + 3}));
    }
    EXPECT_EQ(TextAt(ticked.x, ticked.y - 1), nullptr);
    EXPECT_TRUE(FillsAt(change_list::RowCheckBoxHollow(1)).empty());
    EXPECT_EQ(RowFill(1), palette::SelectedFill);
    // Row 0 not ticked: a light box with a dark inner box, and no tick.
    const std::vector<sim::CanvasOp> hollow = FillsAt(change_list::RowCheckBox(0));
    ASSERT_EQ(hollow.size(), 1u);
    EXPECT_EQ(hollow[0].colour, palette::SecondaryText);
    const std::vector<sim::CanvasOp> inner = FillsAt(change_list::RowCheckBoxHollow(0));
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].colour, palette::PanelFill);
    EXPECT_EQ(inner[0].diameter, 6);
    EXPECT_TRUE(FillsAt(change_list::RowTickDot(0, 0)).empty());
    EXPECT_EQ(RowFill(0), palette::PanelFill);
}

TEST_F(ChangeListTest, AHoveredRowIsLitUnlessItIsTicked) {
    appState.hoverId = cmd::FirstItemRow + kWindowAnimationItem;
    PaintFrame();
    EXPECT_EQ(RowFill(2), palette::Border);
    EXPECT_EQ(RowFill(1), palette::PanelFill);
    Select({kWindowAnimationItem});
    PaintFrame();
    EXPECT_EQ(RowFill(2), palette::SelectedFill);
}

TEST_F(ChangeListTest, ClickingARowTicksAndUnticksItsItem) {
    PaintFrame();
    const Box panel = change_list::RowPanel(1);
    const int64_t inside = ((panel.y + panel.height - 1) << 16) | (panel.x + panel.width - 1);
    for (int expected : {1, 0}) {
        HandleLeftButtonDown(inside);
        HandleLeftButtonUp(inside);
        EXPECT_EQ(appState.itemSelected[kControlsAnimationItem], expected);
        PaintFrame();
    }
    EXPECT_EQ(appState.itemSelected[kPlanItem], 0);
}

TEST_F(ChangeListTest, BelowTheRowsGamingSetupNamesTheProcessorAndThePlan) {
    std::wcscpy(appState.scan.refreshAdvice, L"Your display runs at its highest refresh rate.");
    PaintFrame();
    ExpectLabelIn(change_list::kProcessorLine, kFontButton, palette::Accent, kSingleLine);
    EXPECT_EQ(TextIn(change_list::kProcessorLine), L"AMD X3D   /   Balanced profile");
    ExpectLabelIn(change_list::kPlanNote, kFontBody, palette::SecondaryText, kSingleLine);
    EXPECT_EQ(
        TextIn(change_list::kPlanNote),
        L"Review the plan above. Core parking, CPU affinity and processor boost remain under Windows control.");
    ExpectButton(L"Performance checks", change_list::kPerformanceChecksButton, cmd::PerformanceChecks,
                 palette::Border);
    ExpectLabelIn(change_list::kRefreshAdvice, kFontBody, palette::SecondaryText, kSingleLine);
    EXPECT_EQ(TextIn(change_list::kRefreshAdvice), L"Your display runs at its highest refresh rate.");
}

struct NotesCase {
    const char* name;
    CpuKind kind;
    int32_t planOffered;
    const wchar_t* desktop;
    const wchar_t* processor;
    const wchar_t* note;
};

class NotesTest : public ChangeListTest, public ::testing::WithParamInterface<NotesCase> {};

TEST_P(NotesTest, TheProcessorLineAndThePlanNoteFollowTheScan) {
    const NotesCase& c = GetParam();
    appState.scan.cpuKind = c.kind;
    appState.scan.changeOffered[kPlanItem] = c.planOffered;
    appState.inventory.count = 0;
    Put(L"desktop", c.desktop);
    PaintFrame();
    EXPECT_EQ(TextIn(change_list::kProcessorLine), c.processor);
    EXPECT_EQ(TextIn(change_list::kPlanNote), c.note);
}

constexpr wchar_t kNoSwitch[] =
    L"No plan switch suggested. Custom plans and processor scheduling are preserved.";
constexpr wchar_t kPortable[] = L"Portable or unconfirmed desktop. Your power settings are left alone.";

INSTANTIATE_TEST_SUITE_P(Kinds, NotesTest,
                         ::testing::Values(NotesCase{"IntelDesktop", CpuKind::Intel, 0, L"1",
                                                     L"Intel   /   Windows scheduling", kNoSwitch},
                                           NotesCase{"IntelLaptop", CpuKind::Intel, 0, L"0",
                                                     L"Intel   /   Windows scheduling", kPortable},
                                           NotesCase{"Amd", CpuKind::Amd, 0, L"1",
                                                     L"AMD   /   Ryzen and legacy processors", kNoSwitch},
                                           NotesCase{"Unknown", CpuKind::Unknown, 0, L"Unavailable",
                                                     L"AMD   /   Ryzen and legacy processors", kPortable}),
                         [](const ::testing::TestParamInfo<NotesCase>& test) { return test.param.name; });

// --- Remove unused apps and Restore settings --------------------------------------------------------

TEST_F(ChangeListTest, RemoveAppsListsTheOfferedAppsFourAPage) {
    appState.pageId = PageRemoveApps;
    appState.scan.changeOffered[4] = 0; // Weather not installed
    PaintFrame();
    EXPECT_EQ(appState.pageCount, 2);
    EXPECT_EQ(TitleOfRow(0, RowLook::CheckBox), L"Microsoft News");
    EXPECT_EQ(TextOfRow(0, RowLook::CheckBox), catalogue[3].description)
        << "the package name only in review and report";
    EXPECT_EQ(TitleOfRow(1, RowLook::CheckBox), L"Solitaire Collection");
    EXPECT_EQ(TitleOfRow(3, RowLook::CheckBox), L"Tips");
    EXPECT_TRUE(HasArea(change_list::RowPanel(3), cmd::FirstItemRow + 7));
    EXPECT_EQ(FindText(L"Windows Balanced"), nullptr);
    EXPECT_NE(FindText(L"1 / 2"), nullptr);
    appState.pageIndex = 1;
    PaintFrame();
    EXPECT_EQ(TitleOfRow(0, RowLook::CheckBox), L"Microsoft 365 hub");
    EXPECT_EQ(TitleOfRow(1, RowLook::CheckBox), L"Microsoft To Do");
    EXPECT_EQ(TitleOfRow(2, RowLook::CheckBox), kNothingDrawn);
    EXPECT_TRUE(HasArea(change_list::RowPanel(1), cmd::FirstItemRow + 9));
    EXPECT_EQ(FindText(L"AMD X3D   /   Balanced profile"), nullptr) << "Gaming setup's notes only there";
}

struct EmptyListCase {
    const char* name;
    PageId page;
    const wchar_t* apps; // null: no line
    const wchar_t* text;
};

class EmptyListTest : public ChangeListTest, public ::testing::WithParamInterface<EmptyListCase> {};

TEST_P(EmptyListTest, AnEmptyListSaysWhy) {
    const EmptyListCase& c = GetParam();
    appState.pageId = c.page;
    appState.inventory.count = 0;
    if (c.apps) {
        Put(L"apps", c.apps);
    }
    for (int32_t& offered : appState.scan.changeOffered) {
        offered = 0;
    }
    PaintFrame();
    EXPECT_EQ(appState.pageCount, 1);
    const Box empty = change_list::kEmptyList;
    ExpectLabel(FindText(c.text), empty.x, empty.y, empty.width, empty.height, kFontLarge,
                palette::SecondaryText, kCentred);
    EXPECT_EQ(FindText(L"1 / 1"), nullptr) << "no pager";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EmptyListTest,
    ::testing::Values(
        EmptyListCase{"NoAppsInstalled", PageRemoveApps, L"1", L"No matching optional apps installed"},
        EmptyListCase{"PackageListUnreadable", PageRemoveApps, L"0", L"App inventory unavailable"},
        EmptyListCase{"PackageListMissing", PageRemoveApps, nullptr, L"App inventory unavailable"},
        EmptyListCase{"NothingToRestore", PageRestoreSettings, L"1",
                      L"No individual settings available. Revert all checks other records."}),
    [](const ::testing::TestParamInfo<EmptyListCase>& test) { return test.param.name; });

TEST_F(ChangeListTest, RestoreSettingsListsTheRecordedSettingsInTheRestoreDirection) {
    appState.pageId = PageRestoreSettings;
    std::wcscpy(appState.scan.activeScheme, kBalancedScheme);
    appState.scan.restoreOffered[kPlanItem] = 1;
    appState.scan.restoreOffered[kWindowAnimationItem] = 1;
    PaintFrame();
    EXPECT_EQ(TitleOfRow(0, RowLook::CheckBox), L"Restore previous power plan");
    EXPECT_EQ(TextOfRow(0, RowLook::CheckBox),
              L"Balanced  >  High performance     Return to the plan saved before switching to Balanced.");
    EXPECT_EQ(TitleOfRow(1, RowLook::CheckBox), L"Restore window transitions");
    EXPECT_EQ(TextOfRow(1, RowLook::CheckBox), L"Animate windows when you minimise or restore them.");
    EXPECT_EQ(TitleOfRow(2, RowLook::CheckBox), kNothingDrawn);
    EXPECT_TRUE(HasArea(change_list::RowPanel(1), cmd::FirstItemRow + kWindowAnimationItem));
    ExpectButton(L"Store library", change_list::kStoreLibraryButton, cmd::StoreLibrary, palette::Border);
    ExpectButton(L"Revert all", change_list::kRevertAllButton, cmd::RevertAll, palette::Accent);
    EXPECT_EQ(FindText(L"Performance checks"), nullptr);
}

// --- the selection footer ----------------------------------------------------------------------

TEST_F(ChangeListTest, TheSelectionFooterCountsEveryTickAndDisablesItsButtonsWithoutOne) {
    for (PageId page : {PageGamingSetup, PageRemoveApps, PageSystemOverview, PageRestoreSettings}) {
        SCOPED_TRACE(page);
        for (int32_t& selected : appState.itemSelected) {
            selected = 0;
        }
        appState.pageId = page;
        PaintFrame();
        const Box count = change_list::kSelectionCount;
        ExpectLabel(FindText(L"0 selected    /    Review before applying"), count.x, count.y, count.width,
                    count.height, kFontButton, palette::SecondaryText, kSingleLine);
        ExpectButton(L"Clear", change_list::kClearButton, cmd::None, palette::DisabledFill);
        ExpectButton(L"Apply   \u2192", change_list::kApplyButton, cmd::None, palette::DisabledFill);

        Select({0, 4, 9}); // ticks of other pages count too
        PaintFrame();
        EXPECT_NE(FindText(L"3 selected    /    Review before applying"), nullptr);
        ExpectButton(L"Clear", change_list::kClearButton, cmd::ClearSelection, palette::Border);
        ExpectButton(L"Apply   \u2192", change_list::kApplyButton, cmd::ReviewSelection, palette::Accent);
    }
}

TEST_F(ChangeListTest, ClearUnticksEveryItemOfEveryPage) {
    Select({1, 5, 8});
    PaintFrame();
    const HitArea* clear = AreaOf(cmd::ClearSelection);
    ASSERT_NE(clear, nullptr);
    const int64_t at = (clear->box.y << 16) | clear->box.x;
    HandleLeftButtonDown(at);
    HandleLeftButtonUp(at);
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        EXPECT_EQ(appState.itemSelected[item], 0) << item;
    }
    PaintFrame();
    EXPECT_NE(FindText(L"0 selected    /    Review before applying"), nullptr);
}

TEST_F(ChangeListTest, TheGamingModeAndBenchmarkPagesHaveNoSelectionFooter) {
    for (PageId page : {PageGamingSession, PageBeforeAfter}) {
        appState.pageId = page;
        PaintFrame();
        EXPECT_EQ(FindText(L"0 selected    /    Review before applying"), nullptr) << page;
        EXPECT_EQ(FindText(L"Apply   \u2192"), nullptr) << page;
    }
}

// --- review ------------------------------------------------------------------------------------

TEST_F(ChangeListTest, TheReviewListsEverySelectedItemWithItsStatusLabel) {
    appState.pageId = PageRemoveApps;
    ShowReview({0, 3}, Ready);
    PaintFrame();
    EXPECT_EQ(TitleOfRow(0), L"Windows Balanced");
    EXPECT_EQ(TextOfRow(0), std::wstring(L"High performance  >  Balanced     ") + kHighPerformanceAdvice);
    EXPECT_EQ(TitleOfRow(1), L"Microsoft News");
    EXPECT_EQ(TextOfRow(1), std::wstring(L"Microsoft.BingNews   /   ") + catalogue[3].description);
    ExpectStatusLabel(0, palette::Accent);
    EXPECT_EQ(RightLabelOfRow(0), L"Change");
    ExpectStatusLabel(1, palette::Warning);
    EXPECT_EQ(RightLabelOfRow(1), L"Uninstall");
    EXPECT_EQ(RowFill(0), palette::SelectedFill);
    // Not clickable, no check boxes.
    EXPECT_EQ(AreaOf(cmd::FirstItemRow), nullptr);
    EXPECT_EQ(AreaOf(cmd::FirstItemRow + 3), nullptr);
    EXPECT_TRUE(FillsAt(change_list::RowCheckBox(0)).empty());
    EXPECT_EQ(FindText(L"AMD X3D   /   Balanced profile"), nullptr);
}

TEST_F(ChangeListTest, TheReviewedPlanNamesStayWhenThePlanChangesAfterTheReview) {
    ShowReview({kPlanItem}, Ready);
    std::wcscpy(appState.scan.activeScheme, kPowerSaverScheme); // changed in Windows meanwhile
    PaintFrame();
    EXPECT_EQ(TextOfRow(0), std::wstring(L"High performance  >  Balanced     ") + kHighPerformanceAdvice);
    EXPECT_EQ(FindText(std::wstring(L"Power saver  >  Balanced     ") + kPowerSaverAdvice), nullptr);
}

TEST_F(ChangeListTest, TheRestoreReviewSaysRestore) {
    appState.pageId = PageRestoreSettings;
    ShowReview({kPlanItem, kControlsAnimationItem}, Ready);
    std::wcscpy(appState.reviewSnapshot.reviewedScheme, kBalancedScheme);
    std::wcscpy(appState.reviewSnapshot.targetScheme, kPowerSaverScheme);
    PaintFrame();
    EXPECT_EQ(TitleOfRow(0), L"Restore previous power plan");
    EXPECT_EQ(TextOfRow(0),
              L"Balanced  >  Power saver     Return to the plan saved before switching to Balanced.");
    EXPECT_EQ(RightLabelOfRow(0), L"Restore");
    EXPECT_EQ(TitleOfRow(1), L"Restore interface motion");
    EXPECT_EQ(TextOfRow(1), L"Allow compatible controls to animate again.");
    EXPECT_EQ(RightLabelOfRow(1), L"Restore");
}

TEST_F(ChangeListTest, FiveTickedItemsMakeTwoReviewPagesConfirmedOnlyFromTheLast) {
    ShowReview({0, 1, 2, 3, 4}, Ready);
    appState.appsSelected = false; // the button's place and text without apps
    appState.itemStatus[3] = AlreadySet;
    appState.itemStatus[4] = AlreadySet;
    appState.readyCount = 3;
    PaintFrame();
    EXPECT_EQ(appState.pageCount, 2);
    EXPECT_NE(FindText(L"1 / 2"), nullptr);
    EXPECT_EQ(TitleOfRow(3), L"Microsoft News");
    ExpectButton(L"Review all pages first", change_list::kConfirmButton, cmd::None, palette::DisabledFill);
    EXPECT_EQ(FindText(L"Confirm changes"), nullptr);
    Dispatch(cmd::ConfirmChanges);
    EXPECT_EQ(machine().threads.threadsStarted, 0) << "not from the first page";

    PaintFrame();
    Dispatch(cmd::NextPage);
    PaintFrame();
    EXPECT_EQ(TitleOfRow(0), L"Microsoft Weather");
    EXPECT_EQ(TitleOfRow(1), kNothingDrawn);
    ExpectButton(L"Confirm changes", change_list::kConfirmButton, cmd::ConfirmChanges, palette::Accent);
    EXPECT_EQ(FindText(L"Review all pages first"), nullptr);
}

TEST_F(ChangeListTest, AReadyAppMovesTheConfirmButtonRightAndWaitsForTheAcknowledgement) {
    ShowReview({kPlanItem, 5}, Ready);
    ASSERT_TRUE(appState.appsSelected);
    PaintFrame();
    ExpectButton(L"Back", change_list::kBackButton, cmd::BackToPages, palette::Border);
    ExpectButton(L"I understand local app data may be lost", change_list::kAcknowledgeButton,
                 cmd::AcknowledgeDataLoss, palette::Border);
    ExpectButton(L"Confirm and uninstall", change_list::kConfirmWithAppsButton, cmd::None,
                 palette::DisabledFill);
    EXPECT_EQ(FindText(L"Done and rescan"), nullptr);
    Dispatch(cmd::ConfirmChanges);
    EXPECT_EQ(machine().threads.threadsStarted, 0);

    PaintFrame();
    const HitArea* acknowledge = AreaOf(cmd::AcknowledgeDataLoss);
    ASSERT_NE(acknowledge, nullptr);
    const int64_t at = (acknowledge->box.y << 16) | acknowledge->box.x;
    HandleLeftButtonDown(at);
    HandleLeftButtonUp(at);
    EXPECT_TRUE(appState.dataLossAcknowledged);
    PaintFrame();
    ExpectButton(L"Confirmed   /   Local app data may be lost", change_list::kAcknowledgeButton,
                 cmd::AcknowledgeDataLoss, palette::Accent);
    ExpectButton(L"Confirm and uninstall", change_list::kConfirmWithAppsButton, cmd::ConfirmChanges,
                 palette::Accent);
}

TEST_F(ChangeListTest, AReviewWithNothingReadyOffersOnlyBackAndDoneAndRescan) {
    ShowReview({kPlanItem, 6}, Skipped);
    PaintFrame();
    ExpectButton(L"Back", change_list::kBackButton, cmd::BackToPages, palette::Border);
    ExpectButton(L"Done and rescan", change_list::kReviewDoneButton, cmd::Rescan, palette::Accent);
    for (const wchar_t* text : {L"Confirm changes", L"Confirm and uninstall", L"Review all pages first",
                                L"I understand local app data may be lost"}) {
        EXPECT_EQ(FindText(text), nullptr);
    }
    EXPECT_EQ(RowFill(0), palette::PanelFill) << "a skipped row is not lit";
    EXPECT_EQ(TextOfRow(0), kSkippedText);
    EXPECT_EQ(RightLabelOfRow(1), L"Skipped");
}

// --- statuses in review and report ---------------------------------------------------------------

struct StatusCase {
    const char* name;
    int item;
    PageId page;
    ItemStatus status;
    const wchar_t* label;
    uint32_t colour;
    const wchar_t* text;
    uint32_t fill;
    RecordWrite recordKeyRefused = RecordWritten; // Apply found the recovery key volatile or a link
};

class StatusTest : public ChangeListTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, EachStatusHasItsLabelColourAndText) {
    const StatusCase& c = GetParam();
    appState.pageId = c.page;
    ShowReview({c.item}, c.status);
    appState.recordKeyRefused[c.item] = c.recordKeyRefused == RecordWritten ? 0 : c.recordKeyRefused;
    if (c.page == PageRestoreSettings) {
        std::wcscpy(appState.reviewSnapshot.reviewedScheme, kBalancedScheme);
        std::wcscpy(appState.reviewSnapshot.targetScheme, kHighPerformanceScheme);
    }
    for (ViewMode view : {Review, ChangeReport}) {
        SCOPED_TRACE(view);
        appState.viewMode = view;
        PaintFrame();
        ExpectStatusLabel(0, c.colour);
        EXPECT_EQ(RightLabelOfRow(0), c.label);
        EXPECT_EQ(TextOfRow(0), c.text);
        EXPECT_EQ(RowFill(0), c.fill);
    }
}

const std::wstring kNewsReady = std::wstring(L"Microsoft.BingNews   /   ") + catalogue[3].description;
const std::wstring kPlanReady = std::wstring(L"High performance  >  Balanced     ") + kHighPerformanceAdvice;

INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusTest,
    ::testing::Values(
        StatusCase{"ReadyApp", 3, PageRemoveApps, Ready, L"Uninstall", palette::Warning, kNewsReady.c_str(),
                   palette::SelectedFill},
        StatusCase{"ReadyPlan", 0, PageGamingSetup, Ready, L"Change", palette::Accent, kPlanReady.c_str(),
                   palette::SelectedFill},
        StatusCase{"ReadyRestore", 1, PageRestoreSettings, Ready, L"Restore", palette::Accent,
                   L"Allow compatible controls to animate again.", palette::SelectedFill},
        StatusCase{"AlreadySetApp", 3, PageRemoveApps, AlreadySet, L"Already set", palette::Accent,
                   L"Already absent from this account. No uninstall needed.", palette::PanelFill},
        StatusCase{"AlreadySetPlan", 0, PageGamingSetup, AlreadySet, L"Already set", palette::Accent,
                   L"The requested power plan is already active. No switch needed.", palette::PanelFill},
        StatusCase{"AlreadySetAnimation", 2, PageGamingSetup, AlreadySet, L"Already set", palette::Accent,
                   L"Already off. No change needed.", palette::PanelFill},
        StatusCase{"AlreadySetRestore", 2, PageRestoreSettings, AlreadySet, L"Already set", palette::Accent,
                   L"Already on. No restore needed.", palette::PanelFill},
        StatusCase{"Skipped", 1, PageGamingSetup, Skipped, L"Skipped", palette::Warning, kSkippedText,
                   palette::PanelFill},
        StatusCase{"ConfirmedApp", 9, PageRemoveApps, Confirmed, L"Verified", palette::Accent,
                   L"Removed from this account. Verified absent.", palette::SelectedFill},
        StatusCase{"ConfirmedPlan", 0, PageGamingSetup, Confirmed, L"Verified", palette::Accent, L"Balanced",
                   palette::SelectedFill},
        StatusCase{"ConfirmedRestorePlan", 0, PageRestoreSettings, Confirmed, L"Verified", palette::Accent,
                   L"High performance", palette::SelectedFill},
        StatusCase{"ConfirmedAnimation", 1, PageGamingSetup, Confirmed, L"Verified", palette::Accent,
                   L"Off, verified after all changes.", palette::SelectedFill},
        StatusCase{"ConfirmedRestore", 2, PageRestoreSettings, Confirmed, L"Verified", palette::Accent,
                   L"On, verified after all changes.", palette::SelectedFill},
        StatusCase{"Unconfirmed", 0, PageGamingSetup, Unconfirmed, L"Check", palette::Warning,
                   kUnconfirmedText, palette::PanelFill},
        StatusCase{"RecordUnverified", 4, PageRemoveApps, RecordUnverified, L"Check", palette::Warning,
                   kRecordUnverifiedText, palette::PanelFill},
        // A setting whose record exists but cannot be read: kept, and the setting too.
        StatusCase{"RecordUnverifiedSetting", 1, PageGamingSetup, RecordUnverified, L"Check",
                   palette::Warning,
                   L"Not changed: a recovery record already saved could not be read, so it was kept.",
                   palette::PanelFill},
        // The record was refused because the recovery key is volatile: the row says why.
        StatusCase{"SkippedForAVolatileKey", 0, PageGamingSetup, Skipped, L"Skipped", palette::Warning,
                   kVolatileKeyText, palette::PanelFill, RecordKeyVolatile},
        StatusCase{"RecordUnverifiedForAVolatileKey", 4, PageRemoveApps, RecordUnverified, L"Check",
                   palette::Warning, kVolatileKeyText, palette::PanelFill, RecordKeyVolatile},
        // The record was refused because the recovery key is a link to another key.
        StatusCase{"SkippedForALinkedKey", 1, PageGamingSetup, Skipped, L"Skipped", palette::Warning,
                   kLinkedKeyText, palette::PanelFill, RecordKeyLinked},
        StatusCase{"RecordUnverifiedForALinkedKey", 4, PageRemoveApps, RecordUnverified, L"Check",
                   palette::Warning, kLinkedKeyText, palette::PanelFill, RecordKeyLinked},
        StatusCase{"AlreadySetWhateverTheKey", 2, PageGamingSetup, AlreadySet, L"Already set",
                   palette::Accent, L"Already off. No change needed.", palette::PanelFill, RecordKeyLinked}),
    [](const ::testing::TestParamInfo<StatusCase>& test) { return test.param.name; });

// An app that no other copy on the PC can bring back says so in its own row;
// the others keep their description, and the report its outcome.
TEST_F(ChangeListTest, TheReviewNamesTheAppsThatNoCopyCanBringBack) {
    appState.pageId = PageRemoveApps;
    ShowReview({3, 4, 5}, Ready);
    appState.reviewSnapshot.copyAfterRemoval[3] = CopyStays;
    appState.reviewSnapshot.copyAfterRemoval[4] = NoCopyStays;
    appState.reviewSnapshot.copyAfterRemoval[5] = CopyUnknown;
    PaintFrame();
    EXPECT_EQ(TextOfRow(0), kNewsReady);
    EXPECT_EQ(TitleOfRow(1), L"Microsoft Weather");
    EXPECT_EQ(TextOfRow(1),
              L"Microsoft.BingWeather   /   No other copy stays on this PC: after removal, Revert all "
              L"can only point to the Store.");
    EXPECT_EQ(TextOfRow(2),
              std::wstring(L"Microsoft.MicrosoftSolitaireCollection   /   ") + catalogue[5].description);
    EXPECT_EQ(TextIn(frame_layout::kPageSubtitle),
              L"Uninstalling can erase local data. Store reinstalls depend on "
              L"availability and cannot restore unsynced data.");
    appState.viewMode = ChangeReport;
    appState.itemStatus[4] = Confirmed;
    PaintFrame();
    EXPECT_EQ(TextOfRow(1), L"Removed from this account. Verified absent.");
}

// --- change report -----------------------------------------------------------------------------

TEST_F(ChangeListTest, TheReportCountsOnlySelectedItemsAndBothChecksAsToCheck) {
    ShowReview({0, 1, 3, 5, 6}, Confirmed);
    appState.itemStatus[3] = Unconfirmed;
    appState.itemStatus[5] = RecordUnverified;
    appState.itemStatus[6] = AlreadySet;
    appState.itemStatus[7] = Skipped; // not selected: not counted
    appState.itemStatus[8] = Confirmed;
    appState.viewMode = ChangeReport;
    PaintFrame();
    const Box counts = change_list::kReportCounts;
    ExpectLabel(FindText(L"2 verified     1 already set     0 skipped     2 to check"), counts.x, counts.y,
                counts.width, counts.height, kFontButton, palette::PrimaryText, kSingleLine);
    ExpectButton(L"Done and rescan", change_list::kReportDoneButton, cmd::Rescan, palette::Accent);
    EXPECT_EQ(FindText(L"Back"), nullptr);
    EXPECT_EQ(appState.pageCount, 2);
    EXPECT_EQ(TitleOfRow(3), L"Solitaire Collection");
}

} // namespace
