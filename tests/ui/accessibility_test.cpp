// The frame as a screen reader meets it: its elements against its hit areas on
// every page, where the focus settles after a command, the events that announce
// what changed, and the default action.
#include "ui/accessibility.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "app/worker.h"
#include "bench/frame_import.h"
#include "bench/imported_frames.h"
#include "changes/change_list_layout.h"
#include "core/accessible.h"
#include "core/palette.h"
#include "core/start_task.h"
#include "core/version.h"
#include "os/keyboard.h"
#include "support/canvas_recording.h"
#include "support/capture_text.h"
#include "support/frame_reading.h"
#include "ui/dispatch.h"
#include "ui/frame_layout.h"
#include "ui/input.h"
#include "ui/timer.h"
#include "ui/ui_fixture.h"

namespace {

using os::AccessibleElement;
using os::AccessibleRole;

class AccessibilityTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        for (int item = 0; item < kCatalogueItemCount; ++item) {
            appState.scan.changeOffered[item] = 1;
        }
        appState.scan.animationState[1] = AnimationOn;
        appState.scan.animationState[2] = AnimationOn;
        PaintFrame();
        machine().screenReader.accessibleEvents.clear();
    }

    static const AccessibleElement* ElementAt(const HitArea& area) {
        for (int i = 0; i < appState.frame.accessibleCount; ++i) {
            const AccessibleElement& element = appState.frame.accessibleElements[i];
            if (element.command == area.id && element.box.x == area.box.x && element.box.y == area.box.y &&
                element.box.x + element.box.width == area.box.Right() &&
                element.box.y + element.box.height == area.box.Bottom()) {
                return &element;
            }
        }
        return nullptr;
    }

    static const AccessibleElement* Named(const std::wstring& name) {
        for (int i = 0; i < appState.frame.accessibleCount; ++i) {
            if (appState.frame.accessibleElements[i].name == name) {
                return &appState.frame.accessibleElements[i];
            }
        }
        return nullptr;
    }

    static int64_t CentreOf(const os::CanvasBox& box) { return At(box.CentreX(), box.CentreY()); }

    void PressKey(uint64_t key) { HandleKeyDown(key, 0); }

    // The task's body runs; its TaskDone reaches the window.
    void FinishTask() {
        sim::RunPendingThreads();
        machine().messages.postedMessages.clear();
        HandleTaskDone();
    }

    std::vector<std::wstring> Announced() {
        std::vector<std::wstring> names;
        for (const auto& event : machine().screenReader.accessibleEvents) {
            if (event.event == os::AccessibleEvent::Announce) {
                names.push_back(event.name);
            }
        }
        return names;
    }
    void ClickAt(int64_t position) {
        HandleLeftButtonDown(position);
        HandleLeftButtonUp(position);
        PaintFrame();
    }
};

struct PageCase {
    const char* name;
    std::function<void()> show;
};

void PrintTo(const PageCase& page, std::ostream* out) {
    *out << page.name;
}

void ShowPage(PageId page, int index) {
    appState.viewMode = Pages;
    appState.pageId = page;
    appState.pageIndex = index;
}

const PageCase kPages[] = {
    {"Overview", [] { ShowPage(PageSystemOverview, 0); }},
    {"HardwareDetails", [] { ShowPage(PageSystemOverview, 1); }},
    {"GamingChecks", [] { ShowPage(PageSystemOverview, 2); }},
    {"PerformanceChecks", [] { ShowPage(PageSystemOverview, 3); }},
    {"GamingSetupTicked",
     [] {
         ShowPage(PageGamingSetup, 0);
         appState.itemSelected[1] = 1;
     }},
    {"RemoveApps", [] { ShowPage(PageRemoveApps, 0); }},
    {"RestoreSettings",
     [] {
         ShowPage(PageRestoreSettings, 0);
         appState.scan.restoreOffered[0] = 1;
     }},
    {"ReviewWithApps",
     [] {
         appState.viewMode = Review;
         appState.itemSelected[3] = 1;
         appState.itemStatus[3] = Ready;
         appState.readyCount = 1;
         appState.appsSelected = true;
     }},
    {"ChangeReport",
     [] {
         appState.viewMode = ChangeReport;
         appState.itemSelected[0] = 1;
         appState.itemStatus[0] = Confirmed;
     }},
    {"RecoveryReview",
     [] {
         appState.viewMode = RecoveryReview;
         appState.recoveryEntries[0].state = Restorable;
         appState.entryCount = 1;
         appState.actionableCount = 1;
     }},
    {"RecoveryReport",
     [] {
         appState.viewMode = RecoveryReport;
         appState.recoveryEntries[1].state = Untouched;
         appState.entryCount = 1;
     }},
    {"GamingMode", [] { ShowPage(PageGamingSession, 0); }},
    {"BenchmarkUsage", [] { ShowPage(PageBeforeAfter, 0); }},
    {"BenchmarkFrameTimes", [] { ShowPage(PageBeforeAfter, 1); }},
    {"BenchmarkVerdict",
     [] {
         ShowPage(PageBeforeAfter, 1);
         appState.mainWindow = sim::MainWindowHandle();
         for (int slot = 0; slot < 2; ++slot) {
             const std::wstring path = slot == 0 ? L"C:\\before.csv" : L"C:\\after.csv";
             sim::machine().fileSystem.files[path] =
                 sim::File{capture_text::WanderingCapture(3000, 8.0, 1, 0.4, slot == 0 ? 1.0 : 1.05)};
             sim::machine().fileSystem.openFileChoices.push_back(path);
             ImportAndRead(slot);
         }
         while (ContinueImportedFramesVerdict()) {
         }
         if (ImportedFramesVerdict() == nullptr) {
             ADD_FAILURE() << "no verdict to read";
         }
     }},
    {"Locked", [] { appState.scan.eligible = 0; }},
};

class EveryPageTest : public AccessibilityTest, public ::testing::WithParamInterface<PageCase> {};

// What an area of this command is read as.
AccessibleRole ExpectedRole(CommandId id) {
    if (id >= cmd::FirstPage && id <= cmd::LastPage) {
        return AccessibleRole::PageTab;
    }
    if ((id >= cmd::FirstItemRow && id <= cmd::LastItemRow) || (id >= 50 && id <= 53)) {
        return AccessibleRole::CheckBox;
    }
    return AccessibleRole::PushButton;
}

TEST_P(EveryPageTest, EveryAreaIsAnElementWithItsCommandRoleAndANameAndTheFocusIsMarked) {
    GetParam().show();
    PaintFrame();
    ASSERT_GT(appState.frame.hitAreaCount, 0);
    appState.focusId = appState.frame.hitAreas[appState.frame.hitAreaCount - 1].id;
    PaintFrame();
    for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
        const HitArea& area = appState.frame.hitAreas[i];
        const AccessibleElement* element = ElementAt(area);
        ASSERT_NE(element, nullptr) << "area " << i << " (id " << area.id << ") has no element";
        EXPECT_EQ(element->role, ExpectedRole(area.id)) << "id " << area.id;
        EXPECT_NE(element->name[0], L'\0') << "id " << area.id;
        EXPECT_TRUE(element->state & os::kAccessibleFocusable) << "id " << area.id;
        EXPECT_FALSE(element->state & os::kAccessibleUnavailable) << "id " << area.id;
        const bool focused = (element->state & os::kAccessibleFocused) != 0;
        EXPECT_EQ(focused, area.id == appState.focusId && ElementAt(area) == element) << "id " << area.id;
    }
    // A control drawn disabled is there too, unavailable and without an action.
    for (int i = 0; i < appState.frame.accessibleCount; ++i) {
        const AccessibleElement& element = appState.frame.accessibleElements[i];
        if (element.state & os::kAccessibleUnavailable) {
            EXPECT_EQ(element.command, cmd::None) << "element " << i;
        }
    }
    // The screen is named.
    ASSERT_GE(appState.frame.accessibleTitle, 0);
    EXPECT_EQ(appState.frame.accessibleElements[appState.frame.accessibleTitle].role,
              AccessibleRole::StaticText);
    EXPECT_EQ(machine().screenReader.accessibleElements, appState.frame.accessibleElements);
}

// What the eye reads, a screen reader reads: every text the frame draws is in an
// element's name or description. The product name and the version badge are the
// window's own name.
TEST_P(EveryPageTest, EveryTextTheFrameDrawsIsReadByTheScreenReader) {
    GetParam().show();
    PaintFrame();
    std::vector<std::wstring> read;
    for (int i = 0; i < appState.frame.accessibleCount; ++i) {
        read.push_back(std::wstring(appState.frame.accessibleElements[i].name) + L"\n" +
                       appState.frame.accessibleElements[i].description);
    }
    for (const sim::CanvasOp& op : canvas_recording::Ops()) {
        if (op.kind != sim::CanvasOp::Text || op.text.empty() || op.text == L"Quillmarsh" ||
            op.text == L"v" QUILLMARSH_VERSION) {
            continue;
        }
        const bool found = std::any_of(read.begin(), read.end(), [&](const std::wstring& element) {
            return element.find(op.text) != std::wstring::npos;
        });
        EXPECT_TRUE(found) << "not read: \"" << std::string(op.text.begin(), op.text.end()) << "\"";
    }
}

// The ring shows on every control, filled ones too: each of its lines stands out
// 3:1 from the fill under it and from the window background.
TEST_P(EveryPageTest, TheFocusRingStandsOutOnEveryControl) {
    GetParam().show();
    PaintFrame();
    const int areas = appState.frame.hitAreaCount;
    for (int i = 0; i < areas; ++i) {
        appState.focusId = appState.frame.hitAreas[i].id;
        PaintFrame();
        const std::vector<sim::CanvasOp> ops = canvas_recording::Ops();
        size_t ring = ops.size();
        while (ring > 0 && (ops[ring - 1].colour == palette::FocusRing ||
                            ops[ring - 1].colour == palette::FocusRingOnLight)) {
            --ring; // the rings are drawn last
        }
        ASSERT_LT(ring, ops.size()) << "no ring for id " << appState.focusId;
        for (size_t line = ring; line < ops.size(); ++line) {
            const sim::CanvasOp& drawn = ops[line];
            const int x = drawn.x + drawn.width / 2;
            const int y = drawn.y + drawn.height / 2;
            uint32_t under = palette::WindowBackground;
            for (size_t j = ring; j-- > 0;) {
                if (ops[j].kind == sim::CanvasOp::Fill && x >= ops[j].x && x < ops[j].x + ops[j].width &&
                    y >= ops[j].y && y < ops[j].y + ops[j].height) {
                    under = ops[j].colour;
                    break;
                }
            }
            EXPECT_GE(ContrastRatio(drawn.colour, under), 3.0)
                << "id " << appState.focusId << " at " << x << ", " << y;
            EXPECT_GE(ContrastRatio(drawn.colour, palette::WindowBackground), 3.0)
                << "id " << appState.focusId;
        }
    }
}

TEST_P(EveryPageTest, EveryRowIsDescribedByTheTextItShows) {
    GetParam().show();
    PaintFrame();
    const std::vector<std::wstring> drawn = canvas_recording::Texts();
    for (int i = 0; i < appState.frame.accessibleCount; ++i) {
        const AccessibleElement& element = appState.frame.accessibleElements[i];
        if (element.role == AccessibleRole::CheckBox || element.role == AccessibleRole::ListItem) {
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), element.description), drawn.end())
                << "row " << i << " is described by a text it does not show";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, EveryPageTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& page) { return page.param.name; });

TEST_F(AccessibilityTest, ElementsCarryTheDrawnLabelsTicksSelectionAndDisabledLooks) {
    ShowPage(PageGamingSetup, 0);
    appState.itemSelected[1] = 1;
    PaintFrame();
    const AccessibleElement* tab = Named(L"Performance");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->role, AccessibleRole::PageTab);
    EXPECT_TRUE(tab->state & os::kAccessibleSelected);
    EXPECT_FALSE(Named(L"Apps")->state & os::kAccessibleSelected);
    const AccessibleElement* ticked = Named(L"Reduce interface motion");
    ASSERT_NE(ticked, nullptr);
    EXPECT_EQ(ticked->role, AccessibleRole::CheckBox);
    EXPECT_TRUE(ticked->state & os::kAccessibleTicked);
    EXPECT_NE(std::wstring(ticked->description), L"");
    EXPECT_FALSE(Named(L"Skip window transitions")->state & os::kAccessibleTicked);
    EXPECT_EQ(Named(L"Apply   \u2192")->command, cmd::ReviewSelection);
    EXPECT_EQ(Named(L"1 selected    /    Review before applying")->role, AccessibleRole::StaticText);

    appState.itemSelected[1] = 0;
    appState.scan.changeOffered[0] = 0; // the plan row is dimmed
    PaintFrame();
    const AccessibleElement* apply = Named(L"Apply   \u2192");
    EXPECT_TRUE(apply->state & os::kAccessibleUnavailable);
    EXPECT_FALSE(apply->state & os::kAccessibleFocusable);
    const AccessibleElement* kept = Named(L"Windows Balanced, Kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->state & os::kAccessibleUnavailable);
}

TEST_F(AccessibilityTest, ReviewAndReportRowsAreListItemsNamedWithTheirStatus) {
    appState.viewMode = ChangeReport;
    appState.itemSelected[0] = 1;
    appState.itemStatus[0] = Confirmed;
    PaintFrame();
    const AccessibleElement* row = Named(L"Windows Balanced, Verified");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role, AccessibleRole::ListItem);
    EXPECT_EQ(row->command, cmd::None);
}

// --- where the focus settles ------------------------------------------------------

TEST_F(AccessibilityTest, TheFocusStaysOnATickedRowATabAndThePager) {
    ShowPage(PageRemoveApps, 0);
    PaintFrame();
    appState.focusId = cmd::FirstItemRow + 3;
    PressKey(os::kKeySpace);
    PaintFrame();
    EXPECT_EQ(appState.itemSelected[3], 1);
    EXPECT_EQ(appState.focusId, cmd::FirstItemRow + 3);

    appState.focusId = PageGamingSetup;
    PressKey(os::kKeyEnter);
    PaintFrame();
    EXPECT_EQ(appState.pageId, PageGamingSetup);
    EXPECT_EQ(appState.focusId, PageGamingSetup);

    ShowPage(PageSystemOverview, 0);
    PaintFrame();
    appState.focusId = cmd::NextPage;
    for (int page = 1; page <= 3; ++page) {
        PressKey(os::kKeyEnter);
        PaintFrame();
        EXPECT_EQ(appState.pageIndex, page);
    }
    // On the last page "Next" is disabled: the pager keeps the focus on "Previous".
    EXPECT_EQ(appState.focusId, cmd::PreviousPage);
}

TEST_F(AccessibilityTest, AControlThatIsGoneHandsTheFocusToThePagesFirstControlThatStaysInTheProgram) {
    ShowPage(PageSystemOverview, 0);
    PaintFrame();
    appState.focusId = cmd::PerformanceChecks;
    PressKey(os::kKeyEnter);
    PaintFrame();
    EXPECT_EQ(appState.pageIndex, 3);
    EXPECT_EQ(appState.focusId, cmd::PreviousPage); // Task Manager, the first below the tabs, opens a program
}

// Where the next Enter goes after a command whose control is gone: the page's
// primary control, never a shortcut that opens another program.
TEST_F(AccessibilityTest, AfterTheRecoveryCommandsTheFocusIsOnTheWayOnNotTheStore) {
    struct Step {
        const char* what;
        std::function<void()> show;
        CommandId gone;
        CommandId focused;
    };
    const Step steps[] = {
        {"the recovery review after Revert all",
         [] {
             appState.viewMode = RecoveryReview;
             appState.recoveryEntries[3].state = Restorable;
             appState.entryCount = 1;
             appState.actionableCount = 1;
         },
         cmd::RevertAll, cmd::ConfirmRevertAll},
        {"the recovery report after Confirm revert all",
         [] {
             appState.viewMode = RecoveryReport;
             appState.recoveryEntries[3].state = StoreReinstall;
             appState.entryCount = 1;
         },
         cmd::ConfirmRevertAll, cmd::Rescan},
        {"the change report after Confirm changes",
         [] {
             appState.viewMode = ChangeReport;
             appState.itemSelected[3] = 1;
             appState.itemStatus[3] = Confirmed;
         },
         cmd::ConfirmChanges, cmd::Rescan},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.show();
        appState.focusId = step.gone;
        appState.focusAfterCommand = true;
        PaintFrame();
        EXPECT_EQ(appState.focusId, step.focused);
    }
}

TEST_F(AccessibilityTest, AFinishedTaskKeepsTheFocusWhereItCan) {
    appState.focusId = cmd::Rescan;
    PressKey(os::kKeyEnter);
    EXPECT_EQ(appState.busyPhase, Scanning);
    PaintFrame(); // the busy screen: nothing to focus yet
    EXPECT_EQ(appState.frame.hitAreaCount, 0);
    FinishTask();
    appState.scan.eligible = 1;
    PaintFrame();
    EXPECT_EQ(appState.focusId, cmd::Rescan);
}

TEST_F(AccessibilityTest, WithoutACommandTheFocusIsLeftAlone) {
    appState.focusId = 77; // no such area: Tab starts from the first
    PaintFrame();
    EXPECT_EQ(appState.focusId, 77);
}

// --- events --------------------------------------------------------------------------

TEST_F(AccessibilityTest, TabRaisesTheFocusEventOnTheFocusedElement) {
    PressKey(os::kKeyTab);
    PaintFrame();
    ASSERT_EQ(machine().screenReader.accessibleEvents.size(), 1u);
    EXPECT_EQ(machine().screenReader.accessibleEvents[0].event, os::AccessibleEvent::Focus);
    EXPECT_EQ(machine().screenReader.accessibleEvents[0].name, L"Rescan");
    PaintFrame(); // nothing changed
    EXPECT_EQ(machine().screenReader.accessibleEvents.size(), 1u);
}

TEST_F(AccessibilityTest, APageChangeAndAFinishedScanAnnounceTheScreensTitle) {
    Dispatch(PageBeforeAfter);
    PaintFrame();
    // The title, then the status line.
    EXPECT_EQ(Announced(), (std::vector<std::wstring>{L"Before and after",
                                                      L"Record a baseline before changing settings"}));

    machine().screenReader.accessibleEvents.clear();
    StartTask(Scan);
    PaintFrame();
    FinishTask();
    appState.scan.eligible = 1;
    PaintFrame();
    EXPECT_EQ(Announced(), (std::vector<std::wstring>{L"Reading your rig...", L"System overview"}));
}

TEST_F(AccessibilityTest, TheStartUpBusyScreenIsAnnouncedOnceWhileTheScanMovesThePageBehindIt) {
    // As start-up leaves the state when it paints the shown window.
    appState.busyPhase = Scanning;
    appState.viewMode = Pages;
    appState.pageId = PageGamingSetup;
    PaintFrame();
    StartTask(Scan); // the page behind the busy screen becomes the System overview
    PaintFrame();
    EXPECT_EQ(appState.pageId, PageSystemOverview);
    FinishTask();
    PaintFrame();
    EXPECT_EQ(Announced(), (std::vector<std::wstring>{L"Reading your rig...", L"System overview"}));
}

TEST_F(AccessibilityTest, TheApplysReportAnnouncesItsTitleAndCounts) {
    appState.viewMode = ChangeReport;
    appState.itemSelected[0] = 1;
    appState.itemStatus[0] = Confirmed;
    PaintFrame();
    ASSERT_EQ(machine().screenReader.accessibleEvents.size(), 2u);
    EXPECT_EQ(machine().screenReader.accessibleEvents[0].name, L"Change report");
    EXPECT_EQ(machine().screenReader.accessibleEvents[1].name,
              L"1 verified     0 already set     0 skipped     0 to check");
}

TEST_F(AccessibilityTest, LiveUsageValuesChangeWithoutAnnouncements) {
    ShowPage(PageSystemOverview, 0);
    for (double cpu : {10.0, 55.5, 97.0}) {
        appState.liveUsage.cpu = cpu;
        PaintFrame();
    }
    EXPECT_TRUE(machine().screenReader.accessibleEvents.empty());
    wchar_t expected[32];
    std::swprintf(expected, 32, L"CPU %.1f%%", 97.0);
    const AccessibleElement* card = Named(expected);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->state & os::kAccessibleLive);
}

TEST_F(AccessibilityTest, ACapturesStatusIsAnnouncedAsItStartsAndEndsNotAtEveryTick) {
    ShowPage(PageBeforeAfter, 0);
    PaintFrame();
    machine().screenReader.accessibleEvents.clear();
    appState.usageCaptureTarget = 0;
    for (int countdown = 10; countdown >= 1; --countdown) {
        appState.captureCountdown = countdown;
        PaintFrame();
    }
    ASSERT_EQ(machine().screenReader.accessibleEvents.size(), 1u);
    EXPECT_EQ(machine().screenReader.accessibleEvents[0].name,
              L"Switch to the game    /    Starting in 10 s");
    appState.usageCaptureTarget = -1;
    appState.storedCaptures[0] = UsageCapture{300, 300, 300, 30, 30, 30, 30};
    PaintFrame();
    ASSERT_EQ(machine().screenReader.accessibleEvents.size(), 2u);
    EXPECT_EQ(machine().screenReader.accessibleEvents[1].name,
              L"Baseline ready    /    Make a change and repeat the same scene");
}

TEST_F(AccessibilityTest, AChangedGamingStatusLineIsAnnounced) {
    ShowPage(PageGamingSession, 0);
    PaintFrame();
    machine().screenReader.accessibleEvents.clear();
    std::wcscpy(appState.gaming.statusText, L"No browser processes are running.");
    PaintFrame();
    ASSERT_EQ(machine().screenReader.accessibleEvents.size(), 1u);
    EXPECT_EQ(machine().screenReader.accessibleEvents[0].name, L"No browser processes are running.");
}

// --- the default action ----------------------------------------------------------------

TEST_F(AccessibilityTest, TheDefaultActionDoesWhatAClickDoes) {
    ShowPage(PageGamingSetup, 0);
    PaintFrame();
    ClickAt(CentreOf(change_list::RowPanel(0)));
    EXPECT_EQ(appState.itemSelected[0], 1);
    HandleAccessibleAction(cmd::FirstItemRow + 0);
    PaintFrame();
    EXPECT_EQ(appState.itemSelected[0], 0);
    EXPECT_EQ(appState.focusId, cmd::FirstItemRow + 0);

    HandleAccessibleAction(cmd::Rescan);
    EXPECT_EQ(appState.busyPhase, Scanning);
    FinishTask();
}

TEST_F(AccessibilityTest, TheDefaultActionOfAnAreaTheFrameNoLongerHasDoesNothing) {
    ShowPage(PageGamingSetup, 0);
    PaintFrame();
    HandleAccessibleAction(cmd::ConfirmRevertAll);
    HandleAccessibleAction(cmd::FirstItemRow + 5); // an app row, not on this page
    EXPECT_EQ(appState.itemSelected[5], 0);
    EXPECT_EQ(machine().window.updates, 0);
}

// --- the two dead ends ---------------------------------------------------------------------

TEST_F(AccessibilityTest, RevertAllOnTheLockedScreenOverAReviewStartsTheRecoveryScan) {
    appState.viewMode = Review;
    appState.scan.eligible = 0;
    PaintFrame();
    ClickAt(CentreOf(frame_layout::kLockedRevertAllButton));
    EXPECT_EQ(appState.busyPhase, CheckingRecords);
    FinishTask();
    EXPECT_EQ(appState.viewMode, RecoveryReview);
}

TEST_F(AccessibilityTest, ThePagersTopRowTurnsThePageRatherThanTickingTheRowUnderIt) {
    // Seven app rows on Remove unused apps: two pages.
    ShowPage(PageRemoveApps, 0);
    PaintFrame();
    ASSERT_EQ(appState.pageCount, 2);
    const os::CanvasBox next = frame_layout::kNextButton;
    const change_list::Box lastRow = change_list::RowPanel(3);
    ASSERT_LT(next.y, lastRow.y + lastRow.height); // they overlap by the pager's top row
    ClickAt(At(next.CentreX(), next.y));
    EXPECT_EQ(appState.pageIndex, 1);
    for (int selected : appState.itemSelected) {
        EXPECT_EQ(selected, 0);
    }
}

} // namespace
