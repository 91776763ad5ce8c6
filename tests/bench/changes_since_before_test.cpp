#include "bench/changes_since_before.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "os/accessibility.h"

namespace {

// The changes given by item, with those Restore settings can undo.
ChangesSinceBefore Changes(std::initializer_list<int> items, std::initializer_list<int> restorable) {
    ChangesSinceBefore changes{};
    for (int item : items) {
        changes.items[changes.count++] = item;
    }
    for (int item : restorable) {
        changes.restorable[item] = true;
        ++changes.restorableCount;
    }
    return changes;
}

struct TextCase {
    const char* name;
    ChangesSinceBefore changes;
    const wchar_t* shown;
    const wchar_t* worse;
};

class ChangesTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ChangesTextTest, NamesTheChangesAndTheWayBack) {
    const TextCase& c = GetParam();
    wchar_t shown[256];
    wchar_t full[os::kAccessibleDescriptionUnits];
    FormatChangesLine(c.changes, shown, 256, full, os::kAccessibleDescriptionUnits);
    EXPECT_EQ(std::wstring(shown), c.shown);
    wchar_t worse[256];
    FormatWorseAdvice(c.changes, worse, 256);
    EXPECT_EQ(std::wstring(worse), c.worse);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ChangesTextTest,
    ::testing::Values(
        TextCase{"None", Changes({}, {}), L"Changed since Before: ",
                 L"Worse after the change. To undo it, open Restore settings, or use Revert all."},
        TextCase{"OneSetting", Changes({1}, {1}), L"Changed since Before: Reduce interface motion",
                 L"Worse after Reduce interface motion. Undo in Restore settings ticks it for review, or use "
                 L"Revert all."},
        TextCase{
            "TwoSettings", Changes({0, 1}, {0, 1}),
            L"Changed since Before: Windows Balanced, Reduce interface motion",
            L"Worse after Windows Balanced and Reduce interface motion. Undo in Restore settings ticks them "
            L"for review, or use Revert all."},
        TextCase{
            "TwoAppsOnly", Changes({3, 9}, {}),
            L"Changed since Before: Microsoft News (Revert all only), Microsoft To Do (Revert all only)",
            L"Worse after Microsoft News and Microsoft To Do. Restore settings cannot undo them: use Revert "
            L"all."},
        TextCase{
            "FiveOfWhichTwoRestorable", Changes({0, 1, 2, 3, 4}, {1, 2}),
            L"Changed since Before: Windows Balanced (nothing to restore), Reduce interface motion, and 3 more",
            L"Worse after 5 changes since Before. Undo in Restore settings ticks 2 of them for review, or use "
            L"Revert all."}),
    [](const ::testing::TestParamInfo<TextCase>& test) { return test.param.name; });

TEST(ChangesText, TheScreenReaderHearsEveryNameWhereTheLineShowsTwo) {
    const ChangesSinceBefore changes = Changes({0, 1, 2, 3, 4}, {1, 2});
    wchar_t shown[256];
    wchar_t full[os::kAccessibleDescriptionUnits];
    FormatChangesLine(changes, shown, 256, full, os::kAccessibleDescriptionUnits);
    EXPECT_EQ(std::wstring(full),
              L"Changed since Before: Windows Balanced (nothing to restore), Reduce interface "
              L"motion, Skip window transitions, Microsoft News (Revert all only), Microsoft "
              L"Weather (Revert all only)");
    wchar_t description[os::kAccessibleDescriptionUnits];
    FormatUndoDescription(changes, description, os::kAccessibleDescriptionUnits);
    EXPECT_EQ(std::wstring(description),
              L"Opens Restore settings with Reduce interface motion, Skip window "
              L"transitions ticked. Nothing changes until you review and confirm.");
}

} // namespace
