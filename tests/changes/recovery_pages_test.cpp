#include "changes/recovery_pages.h"

#include <cwchar>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "changes/recovery_layout.h"
#include "core/canvas.h"
#include "core/palette.h"
#include "support/canvas_recording.h"
#include "support/sim_test.h"
#include "ui/dispatch.h"
#include "ui/frame.h"

namespace {

using namespace canvas_recording;
using recovery_layout::Box;

constexpr uint32_t kSingleLine = kTextSingleLine | kTextEndEllipsisNoPrefix;
constexpr uint32_t kCentred = kTextCentred | kTextEndEllipsisNoPrefix;
constexpr uint32_t kWrapped = kTextWrapped | kTextEndEllipsisNoPrefix;

constexpr wchar_t kSkippedText[] = L"Missing, changed or unreadable state. No changes made to this item.";
constexpr wchar_t kTrackedText[] =
    L"End Gaming Mode and restore matching browser priorities. 3 processes tracked.";

// An idle PC showing the recovery review with no entries; tests add the entries.
class RecoveryPagesTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ShowIdleEligiblePage(PageRestoreSettings);
        appState.systemDpi = 96;
        appState.viewMode = RecoveryReview;
    }

    // Gives an entry its state and saved value and counts it as RecoveryScan does.
    static void Record(int entry, RecoveryState state, const wchar_t* savedValue = L"") {
        appState.recoveryEntries[entry].state = state;
        std::wcsncpy(appState.recoveryEntries[entry].savedValue, savedValue, kPackageNameUnits - 1);
        ++appState.entryCount;
        appState.actionableCount += state != Untouched;
    }

    static std::wstring TitleOfRow(int position) {
        const Box box = recovery_layout::RowTitle(position);
        return TextOrNothing(box.x, box.y);
    }
    static std::wstring TextOfRow(int position) {
        const Box box = recovery_layout::RowText(position);
        return TextOrNothing(box.x, box.y);
    }
    static const sim::CanvasOp* StateLabelOfRow(int position) {
        const Box box = recovery_layout::RowStateLabel(position);
        return TextAt(box.x, box.y);
    }
    static std::vector<sim::CanvasOp> PanelsOfRow(int position) {
        const Box panel = recovery_layout::RowPanel(position);
        return FillsAt(panel.x, panel.y, panel.width, panel.height);
    }

    static void ExpectLabel(const sim::CanvasOp* op, const Box& box, int font, uint32_t colour,
                            uint32_t flags) {
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->x, box.x);
        EXPECT_EQ(op->y, box.y);
        EXPECT_EQ(op->width, box.width);
        EXPECT_EQ(op->height, box.height);
        EXPECT_EQ(op->font, font);
        EXPECT_EQ(op->colour, colour);
        EXPECT_EQ(op->flags, flags);
    }

    static const HitArea* AreaOf(CommandId id) {
        for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
            if (appState.frame.hitAreas[i].id == id) {
                return &appState.frame.hitAreas[i];
            }
        }
        return nullptr;
    }

    // The button with this text is drawn at box, filled as primary or secondary, and
    // clickable with id (or not clickable at all when id is negative).
    static void ExpectButton(const std::wstring& text, const Box& box, CommandId id, bool primary) {
        SCOPED_TRACE(::testing::Message() << "button " << std::string(text.begin(), text.end()));
        const sim::CanvasOp* label = FindText(text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->x, box.x);
        EXPECT_EQ(label->y, box.y);
        EXPECT_EQ(label->width, box.width);
        EXPECT_EQ(label->height, box.height);
        const std::vector<sim::CanvasOp> fills = FillsAt(box.x, box.y, box.width, box.height);
        ASSERT_FALSE(fills.empty());
        if (id < 0) {
            EXPECT_EQ(fills[0].colour, palette::DisabledFill);
            for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
                EXPECT_FALSE(appState.frame.hitAreas[i].box.x == box.x &&
                             appState.frame.hitAreas[i].box.y == box.y);
            }
            return;
        }
        EXPECT_EQ(fills[0].colour == palette::Accent, primary);
        const HitArea* area = AreaOf(id);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->box.x, box.x);
        EXPECT_EQ(area->box.y, box.y);
        EXPECT_EQ(area->box.Right(), box.x + box.width);
        EXPECT_EQ(area->box.Bottom(), box.y + box.height);
    }
};

// --- Heading -------------------------------------------------------------------------------------

struct HeadingCase {
    const char* name;
    ViewMode view;
    const wchar_t* title;
    const wchar_t* subtitle;
};

class RecoveryHeadingTest : public RecoveryPagesTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(RecoveryHeadingTest, DrawsTheViewsTitleSubtitleAndTheNotice) {
    appState.viewMode = GetParam().view;
    Record(kPlanItem, Restorable, kHighPerformanceScheme);
    PaintFrame();
    ExpectLabel(FindText(GetParam().title), recovery_layout::kTitle, kFontTitle, palette::PrimaryText,
                kSingleLine);
    ExpectLabel(FindText(GetParam().subtitle), recovery_layout::kSubtitle, kFontBody, palette::SecondaryText,
                kSingleLine);
    ExpectLabel(
        FindText(L"App recovery starts with v0.4. Windows needs a local package. Unsynced data cannot be "
                 L"recovered."),
        recovery_layout::kNotice, kFontBody, palette::Warning, kSingleLine);
    // The frame's own page heading and pager stay away in these views.
    EXPECT_EQ(TextOrNothing(32, 118), kNothingDrawn);
}

INSTANTIATE_TEST_SUITE_P(
    Views, RecoveryHeadingTest,
    ::testing::Values(
        HeadingCase{
            "Review", RecoveryReview, L"Review all changes",
            L"Only recorded changes are eligible. Other settings and manual changes in Windows are left "
            L"alone."},
        HeadingCase{"Report", RecoveryReport, L"Recovery report",
                    L"Retry leaves the record for another attempt. Store means the app may need reinstalling "
                    L"manually."}),
    [](const ::testing::TestParamInfo<HeadingCase>& test) { return std::string(test.param.name); });

// --- Empty and unusable --------------------------------------------------------------------------

TEST_F(RecoveryPagesTest, NothingRecordedShowsTheEmptyLineStoreLibraryAndCancelOnly) {
    PaintFrame();
    EXPECT_EQ(appState.pageCount, 1);
    ExpectLabel(FindText(L"No recorded changes to revert"), recovery_layout::kEmptyList, kFontLarge,
                palette::PrimaryText, kCentred);
    ExpectButton(L"Store library", recovery_layout::kStoreLibraryButton, cmd::StoreLibrary, false);
    ExpectButton(L"Cancel", recovery_layout::kCancelButton, cmd::CancelRecovery, false);
    EXPECT_EQ(FindText(L"Confirm revert all"), nullptr);
    EXPECT_EQ(FindText(L"Review remaining pages"), nullptr);
    EXPECT_EQ(AreaOf(cmd::ConfirmRevertAll), nullptr);
    EXPECT_EQ(FindText(L"Previous"), nullptr);
    EXPECT_EQ(TitleOfRow(0), kNothingDrawn);
    const Box divider = recovery_layout::kDivider;
    ASSERT_EQ(FillsAt(divider.x, divider.y, divider.width, divider.height).size(), 1u);
    EXPECT_EQ(FillsAt(divider.x, divider.y, divider.width, divider.height)[0].colour, palette::Border);
}

TEST_F(RecoveryPagesTest, OnlyUnusableRecordsAreSkippedInAmberInBothViewsWithoutAConfirmButton) {
    Record(kPlanItem, Untouched);
    Record(5, Untouched);
    for (ViewMode view : {RecoveryReview, RecoveryReport}) {
        SCOPED_TRACE(view);
        appState.viewMode = view;
        PaintFrame();
        EXPECT_EQ(TitleOfRow(0), restoreTitles[kPlanItem]);
        EXPECT_EQ(TitleOfRow(1), catalogue[5].title);
        for (int position = 0; position < 2; ++position) {
            EXPECT_EQ(TextOfRow(position), kSkippedText);
            ExpectLabel(StateLabelOfRow(position), recovery_layout::RowStateLabel(position), kFontButton,
                        palette::Warning, kCentred);
            EXPECT_EQ(StateLabelOfRow(position)->text, L"Skipped");
            ASSERT_EQ(PanelsOfRow(position).size(), 1u);
            EXPECT_EQ(PanelsOfRow(position)[0].colour, palette::PanelFill);
        }
        EXPECT_EQ(FindText(L"No recorded changes to revert"), nullptr);
        EXPECT_EQ(FindText(L"Confirm revert all"), nullptr);
        EXPECT_EQ(AreaOf(cmd::ConfirmRevertAll), nullptr);
    }
}

// --- Rows and pages ------------------------------------------------------------------------------

TEST_F(RecoveryPagesTest, FiveEntriesMakeTwoPagesAndConfirmOnlyOnTheLast) {
    Record(kPlanItem, Restorable, kHighPerformanceScheme);
    Record(kControlsAnimationItem, Restorable, L"1");
    Record(kWindowAnimationItem, AlreadyOriginal, L"1");
    Record(4, Restorable, L"unused");
    Record(7, Restorable, L"unused");
    PaintFrame();
    EXPECT_EQ(appState.pageCount, 2);
    EXPECT_EQ(TitleOfRow(0), restoreTitles[kPlanItem]);
    EXPECT_EQ(TitleOfRow(3), catalogue[4].title);
    ExpectButton(L"Review remaining pages", recovery_layout::kConfirmButton, cmd::None, true);
    EXPECT_EQ(FindText(L"Confirm revert all"), nullptr);
    ExpectButton(L"Previous", recovery_layout::kPreviousButton, cmd::None, false);
    ExpectButton(L"Next", recovery_layout::kNextButton, cmd::NextPage, false);
    ExpectLabel(FindText(L"1 / 2"), recovery_layout::kPageNumber, kFontButton, palette::SecondaryText,
                kCentred);
    ExpectButton(L"Store library", recovery_layout::kStoreLibraryButton, cmd::StoreLibrary, false);
    ExpectButton(L"Cancel", recovery_layout::kCancelButton, cmd::CancelRecovery, false);

    Dispatch(cmd::NextPage);
    PaintFrame();
    EXPECT_EQ(appState.pageIndex, 1);
    EXPECT_EQ(TitleOfRow(0), catalogue[7].title);
    EXPECT_EQ(TitleOfRow(1), kNothingDrawn);
    ExpectButton(L"Confirm revert all", recovery_layout::kConfirmButton, cmd::ConfirmRevertAll, true);
    EXPECT_EQ(FindText(L"Review remaining pages"), nullptr);
    ExpectButton(L"Previous", recovery_layout::kPreviousButton, cmd::PreviousPage, false);
    ExpectButton(L"Next", recovery_layout::kNextButton, cmd::None, false);
    EXPECT_NE(FindText(L"2 / 2"), nullptr);
}

TEST_F(RecoveryPagesTest, RowsHaveTheirPlacesFontsAndNoClickableArea) {
    Record(kPlanItem, Restorable, kHighPerformanceScheme);
    Record(kControlsAnimationItem, Restorable, L"1");
    Record(kWindowAnimationItem, Restorable, L"1");
    Record(3, Restorable, L"unused");
    PaintFrame();
    for (int position = 0; position < recovery_layout::kRowsPerPage; ++position) {
        SCOPED_TRACE(position);
        ExpectLabel(TextAt(recovery_layout::RowTitle(position).x, recovery_layout::RowTitle(position).y),
                    recovery_layout::RowTitle(position), kFontButton, palette::PrimaryText, kSingleLine);
        ExpectLabel(TextAt(recovery_layout::RowText(position).x, recovery_layout::RowText(position).y),
                    recovery_layout::RowText(position), kFontBody, palette::SecondaryText, kWrapped);
        const std::vector<sim::CanvasOp> panels = PanelsOfRow(position);
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0].diameter, 16);
        const Box panel = recovery_layout::RowPanel(position);
        for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
            EXPECT_FALSE(appState.frame.hitAreas[i].box.y == panel.y &&
                         appState.frame.hitAreas[i].box.x == panel.x);
        }
    }
}

TEST_F(RecoveryPagesTest, TheGamingModeEntryIsListedLastWithItsPreparedText) {
    Record(kGamingEntry, Restorable);
    std::wcscpy(appState.gamingEntryText, kTrackedText);
    Record(6, StoreReinstall, L"unused");
    Record(kWindowAnimationItem, Untouched);
    PaintFrame();
    EXPECT_EQ(TitleOfRow(0), restoreTitles[kWindowAnimationItem]);
    EXPECT_EQ(TitleOfRow(1), catalogue[6].title);
    EXPECT_EQ(TitleOfRow(2), L"Gaming Mode");
    EXPECT_EQ(TextOfRow(2), kTrackedText);
    EXPECT_EQ(StateLabelOfRow(2)->text, L"Restore");

    // In the report the text is whatever the session end left, whatever the state.
    appState.viewMode = RecoveryReport;
    appState.recoveryEntries[kGamingEntry].state = AlreadyOriginal;
    std::wcscpy(appState.gamingEntryText, L"The session ended before confirmation.");
    PaintFrame();
    EXPECT_EQ(TitleOfRow(2), L"Gaming Mode");
    EXPECT_EQ(TextOfRow(2), L"The session ended before confirmation.");
    EXPECT_EQ(StateLabelOfRow(2)->text, L"Already set");
}

TEST_F(RecoveryPagesTest, APowerSaverPlanEntryNamesTheSwitchInTheReviewAndTheRestoreInTheReport) {
    Record(kPlanItem, Restorable, kPowerSaverScheme);
    PaintFrame();
    EXPECT_EQ(TextOfRow(0),
              L"Switch from Balanced to Power saver. This system-wide switch can change power use "
              L"and sleep timings.");
    EXPECT_EQ(StateLabelOfRow(0)->text, L"Restore");

    appState.viewMode = RecoveryReport;
    appState.recoveryEntries[kPlanItem].state = Restored;
    PaintFrame();
    EXPECT_EQ(TextOfRow(0), L"Restored Power saver. This system-wide switch can change power use and sleep "
                            L"timings.");
    EXPECT_EQ(StateLabelOfRow(0)->text, L"Verified");
    ExpectButton(L"Done and rescan", recovery_layout::kReportDoneButton, cmd::Rescan, true);
    EXPECT_EQ(FindText(L"Cancel"), nullptr);
    EXPECT_EQ(FindText(L"Confirm revert all"), nullptr);
}

// --- Texts, labels and colours by state ----------------------------------------------------------

struct StateCase {
    const char* name;
    int item;
    RecoveryState state;
    ViewMode view;
    const wchar_t* text; // null: the item's restore description
    const wchar_t* label;
    uint32_t labelColour;
    uint32_t panelFill;
};

class RecoveryStateTest : public RecoveryPagesTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(RecoveryStateTest, ShowsTheTextLabelAndColoursOfTheState) {
    const StateCase& row = GetParam();
    appState.viewMode = row.view;
    Record(row.item, row.state, row.item == kPlanItem ? kHighPerformanceScheme : L"1");
    PaintFrame();
    EXPECT_EQ(TextOfRow(0), row.text ? row.text : restoreDescriptions[row.item]);
    const sim::CanvasOp* label = StateLabelOfRow(0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, row.label);
    ExpectLabel(label, recovery_layout::RowStateLabel(0), kFontButton, row.labelColour, kCentred);
    ASSERT_EQ(PanelsOfRow(0).size(), 1u);
    EXPECT_EQ(PanelsOfRow(0)[0].colour, row.panelFill);
}

constexpr wchar_t kRetryText[] =
    L"Restore could not be verified. The saved value is available for another attempt.";
constexpr wchar_t kStoreText[] =
    L"Windows could not verify this app. Check Microsoft Store > Library to reinstall it.";
constexpr wchar_t kCheckLogText[] =
    L"Original state verified. The saved record changed or could not be cleared.";
constexpr wchar_t kRegisterText[] =
    L"Ask Windows to register this app again for your account using a locally available package.";

INSTANTIATE_TEST_SUITE_P(
    States, RecoveryStateTest,
    ::testing::Values(
        StateCase{
            "PlanRestorable", kPlanItem, Restorable, RecoveryReview,
            L"Switch from Balanced to High performance. This system-wide switch can change power use and "
            L"sleep timings.",
            L"Restore", palette::Accent, palette::SelectedFill},
        StateCase{
            "PlanRestored", kPlanItem, Restored, RecoveryReport,
            L"Restored High performance. This system-wide switch can change power use and sleep timings.",
            L"Verified", palette::Accent, palette::SelectedFill},
        StateCase{"AnimationRestorable", kControlsAnimationItem, Restorable, RecoveryReview, nullptr,
                  L"Restore", palette::Accent, palette::SelectedFill},
        StateCase{"AnimationRestored", kWindowAnimationItem, Restored, RecoveryReport,
                  L"On again. Checked after recovery.", L"Verified", palette::Accent, palette::SelectedFill},
        StateCase{"AppRestorable", 3, Restorable, RecoveryReview, kRegisterText, L"Restore", palette::Accent,
                  palette::SelectedFill},
        StateCase{"AppRestored", 9, Restored, RecoveryReport,
                  L"App registration verified for this Windows account.", L"Verified", palette::Accent,
                  palette::SelectedFill},
        StateCase{"AlreadyOriginalReview", kPlanItem, AlreadyOriginal, RecoveryReview,
                  L"Already at the original value. Only the obsolete recovery record will be cleared.",
                  L"Already set", palette::Accent, palette::PanelFill},
        StateCase{"AlreadyOriginalReport", 4, AlreadyOriginal, RecoveryReport,
                  L"Already restored. Cleared the old recovery record.", L"Already set", palette::Accent,
                  palette::PanelFill},
        StateCase{"UntouchedReport", kControlsAnimationItem, Untouched, RecoveryReport, kSkippedText,
                  L"Skipped", palette::Warning, palette::PanelFill},
        StateCase{"RetryLater", kWindowAnimationItem, RetryLater, RecoveryReport, kRetryText, L"Retry",
                  palette::Warning, palette::PanelFill},
        StateCase{"StoreReinstall", 8, StoreReinstall, RecoveryReport, kStoreText, L"Store", palette::Warning,
                  palette::PanelFill},
        StateCase{"RecordNotCleared", kPlanItem, RecordNotCleared, RecoveryReport, kCheckLogText,
                  L"Check log", palette::Warning, palette::PanelFill}),
    [](const ::testing::TestParamInfo<StateCase>& test) { return std::string(test.param.name); });

} // namespace
