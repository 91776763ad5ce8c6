#include "ui/frame.h"

#include "bench/benchmark_page.h"
#include "catalogue/power_schemes.h"
#include "changes/change_list_pages.h"
#include "changes/recovery_pages.h"
#include "core/accessible.h"
#include "core/app_state.h"
#include "core/canvas.h"
#include "core/draw_list.h"
#include "core/format.h"
#include "core/pager.h"
#include "core/palette.h"
#include "core/version.h"
#include "gaming/gaming_page.h"
#include "os/canvas.h"
#include "os/window.h"
#include "scan/overview_page.h"
#include "scan/scan.h"
#include "ui/accessibility.h"
#include "ui/focus.h"
#include "ui/frame_layout.h"

namespace {

struct BusyTexts {
    const wchar_t* title;
    const wchar_t* subtitle;
};

constexpr wchar_t kCheckingSubtitle[] =
    L"Checking Windows, hardware, power and apps. No settings are changing.";
constexpr wchar_t kKeepOpenSubtitle[] = L"Keep Quillmarsh open until the results appear.";

// By BusyPhase.
constexpr BusyTexts kBusyTexts[] = {
    {L"", L""},
    {L"Reading your rig...", kCheckingSubtitle},
    {L"Applying and verifying...", kKeepOpenSubtitle},
    {L"Checking selected settings...", kCheckingSubtitle},
    {L"Checking recovery records...", kCheckingSubtitle},
    {L"Restoring and verifying...", kKeepOpenSubtitle},
};

struct Tab {
    PageId page;
    const wchar_t* label;
};

constexpr Tab kTabOrder[] = {
    {PageSystemOverview, L"Overview"}, {PageGamingSetup, L"Performance"},
    {PageRemoveApps, L"Apps"},         {PageGamingSession, L"Gaming Mode"},
    {PageBeforeAfter, L"Benchmark"},   {PageRestoreSettings, L"Recovery"},
};
static_assert(sizeof kTabOrder / sizeof kTabOrder[0] == frame_layout::kTabCount);

// By PageId.
constexpr const wchar_t* kPageTitles[] = {
    L"Gaming setup",     L"Remove unused apps", L"System overview",
    L"Restore settings", L"Gaming session",     L"Before and after",
};

bool RecoveryPending() {
    return appState.gaming.leftoverPending || appState.gaming.persistFailed;
}

void DrawHeader() {
    using namespace frame_layout;
    FillRoundRect(kWholeCanvas, 0, palette::WindowBackground);
    FillRoundRect(kHeaderBand, 0, palette::HeaderBand);
    // The logo: a tile with two bars of each colour.
    FillRoundRect(kLogoTile, 16, palette::LogoTile);
    FillRoundRect(kLogoBars[0], 3, palette::PrimaryText);
    FillRoundRect(kLogoBars[1], 3, palette::PrimaryText);
    FillRoundRect(kLogoBars[2], 3, palette::LightAccent);
    FillRoundRect(kLogoBars[3], 3, palette::LightAccent);
    DrawLabel(kProductName, kFontLarge, palette::PrimaryText, L"Quillmarsh", kTextSingleLine);
    FillRoundRect(kVersionBadge, 10, palette::BadgeFill);
    DrawLabel(kVersionBadge, kFontSmall, palette::LightAccent, L"v" QUILLMARSH_VERSION, kTextCentred);
}

// The text that names the screen, read with its subtitle.
void AddScreenTitle(const os::CanvasBox& box, const wchar_t* title, const wchar_t* subtitle) {
    appState.frame.accessibleTitle = appState.frame.accessibleCount;
    AddAccessibleText(box, title, 0, subtitle);
}

// The two centred lines of the busy and locked screens.
void DrawScreenLines(const wchar_t* title, const wchar_t* subtitle) {
    DrawLabel(frame_layout::kScreenTitle, kFontTitle, palette::PrimaryText, title, kTextCentred);
    DrawLabel(frame_layout::kScreenSubtitle, kFontBody, palette::SecondaryText, subtitle, kTextCentred);
    AddScreenTitle(frame_layout::kScreenTitle, title, subtitle);
}

void DrawLockedScreen() {
    DrawScreenLines(L"Changes are locked", LockedReason());
    DrawButton(frame_layout::kTryAgainButton, L"Try again", cmd::Rescan, true);
    DrawButton(frame_layout::kLockedRevertAllButton, L"Revert all", cmd::RevertAll, false);
}

void DrawStatusChip() {
    const wchar_t* plan =
        appState.viewMode == ChangeReport ? L"Results" : SchemeDisplayName(appState.scan.activeScheme);
    wchar_t text[512];
    FormatText(text, L"%ls    /    %ls", CpuKindName(appState.scan.cpuKind), plan);
    FillRoundRect(frame_layout::kStatusChip, 14, palette::BadgeFill);
    DrawReadLabel(frame_layout::kStatusChip, kFontSmall, palette::PrimaryText, text, kTextCentred);
}

void DrawActivityBadge() {
    if (RecoveryPending()) {
        return; // the recovery hint has the place
    }
    if (SessionRuns()) {
        DrawButton(frame_layout::kSessionButton, L"Gaming session active",
                   appState.viewMode == Pages ? static_cast<CommandId>(PageGamingSession) : cmd::None, false);
    } else if (CaptureRuns()) {
        DrawLabel(frame_layout::kCaptureBadge, kFontSmall, palette::LightAccent, L"Benchmark running",
                  kTextCentred);
        AddAccessibleText(frame_layout::kCaptureBadge, L"Benchmark running", 0);
    }
}

void DrawRescanAndTabs() {
    DrawButton(frame_layout::kRescanButton, L"Rescan", CaptureRuns() ? cmd::None : cmd::Rescan, false);
    FillRoundRect(frame_layout::kTabBand, 0, palette::PanelFill);
    for (int i = 0; i < frame_layout::kTabCount; ++i) {
        const PageId page = kTabOrder[i].page;
        const bool current = page == appState.pageId;
        const bool hovered = page == appState.hoverId;
        if (current || hovered) {
            FillRoundRect(frame_layout::TabPill(i), 13, current ? palette::Accent : palette::SelectedFill);
        }
        const uint32_t colour = current   ? palette::PanelFill
                                : hovered ? palette::Accent
                                          : palette::SecondaryText;
        DrawLabel(frame_layout::TabLabel(i), kFontButton, colour, kTabOrder[i].label, kTextCentred);
        RegisterHitArea(frame_layout::TabArea(i), page);
        AddAccessibleElement(frame_layout::TabArea(i), page, os::AccessibleRole::PageTab,
                             os::kAccessibleFocusable | (current ? os::kAccessibleSelected : 0),
                             kTabOrder[i].label);
    }
}

void DrawStepHeading() {
    const wchar_t* heading =
        appState.viewMode == Review ? L"02    /    REVIEW SELECTION" : L"03    /    RESULTS";
    DrawLabel(frame_layout::kStepHeading, kFontButton, palette::Accent, heading, kTextSingleLine);
    AddAccessibleText(frame_layout::kStepHeading, heading, 0);
}

const wchar_t* Title() {
    if (appState.viewMode == ChangeReport) {
        return L"Change report";
    }
    if (appState.viewMode == Review) {
        return appState.readyCount > 0 ? L"Review your changes" : L"No changes to apply";
    }
    const int index = appState.pageIndex;
    if (appState.pageId == PageSystemOverview && index >= 1) {
        return index == 1 ? L"Hardware details" : index == 2 ? L"Gaming checks" : L"Performance checks";
    }
    if (appState.pageId == PageBeforeAfter && index != 0) {
        return L"Frame times";
    }
    return kPageTitles[appState.pageId];
}

const wchar_t* OverviewSubtitle() {
    switch (appState.pageIndex) {
    case 1:
        return L"Last hardware scan. Next opens gaming checks.";
    case 2:
        return L"These shortcuts open Windows Settings. Choose changes there.";
    case 3:
        return L"Last scan. These checks are read-only. Rescan to update the list and check power limits.";
    default:
        return L"Live usage and your latest hardware scan. Select Next for the full specifications.";
    }
}

const wchar_t* Subtitle() {
    if (appState.viewMode == ChangeReport) {
        return L"Already set and Skipped items received no changes. Rescan any item marked Check before "
               L"retrying.";
    }
    if (appState.viewMode == Review) {
        if (appState.readyCount == 0) {
            return L"Everything selected already matches or was skipped for safety. No settings will be "
                   L"written.";
        }
        return appState.appsSelected ? L"Uninstalling can erase local data. Store reinstalls depend on "
                                       L"availability and cannot restore unsynced data."
                                     : L"Review each change below. Recovery can undo settings while they "
                                       L"remain in the applied state.";
    }
    switch (appState.pageId) {
    case PageGamingSetup:
        return L"Only available changes are selectable. Desktop animation options affect Windows, not in-game "
               L"FPS.";
    case PageRemoveApps:
        return L"Only installed optional apps for your account are shown. Removing them can free space. FPS "
               L"gains are unlikely.";
    case PageSystemOverview:
        return OverviewSubtitle();
    case PageRestoreSettings:
        return L"Choose individual settings or use Revert all to include Gaming Mode and recorded app "
               L"removals.";
    case PageGamingSession:
        return L"Temporarily lower browser CPU priority. Playback may stutter. No programmes are closed.";
    case PageBeforeAfter:
        break;
    }
    return appState.pageIndex == 0 ? L"Compare the same game, resolution and scene. A dash means no data. "
                                     L"Differences use percentage points."
                                   : L"Import PresentMon CSV files with MsBetweenPresents or FrameTime in "
                                     L"milliseconds.";
}

void PaintBody() {
    if (appState.viewMode != Pages) {
        PaintChangeListBody(); // the review and the change report
        return;
    }
    switch (appState.pageId) {
    case PageSystemOverview:
        PaintOverviewPage();
        break;
    case PageGamingSession:
        PaintGamingPage();
        break;
    case PageBeforeAfter:
        PaintBenchmarkPage();
        break;
    default:
        PaintChangeListBody();
        break;
    }
}

void PaintBottomRow() {
    if (appState.viewMode == Review) {
        PaintReviewFooter();
    } else if (appState.viewMode == ChangeReport) {
        PaintReportFooter();
    } else if (appState.pageId != PageGamingSession && appState.pageId != PageBeforeAfter) {
        PaintSelectionFooter(); // those two pages draw their own
    }
}

// Everything below the header: the busy, locked or recovery screen, or the page in its frame.
void DrawScreen();

// Hands the frame's accessible elements to the screen reader, with the key that
// tells one screen from the next.
void PublishFrame() {
    const FrameRecord& frame = appState.frame;
    const int title = frame.accessibleTitle;
    // A busy screen is one screen whatever page lies behind it: start-up paints it
    // before the scan moves that page to the System overview.
    const bool busy = appState.busyPhase != Idle;
    wchar_t pageKey[kPageKeyUnits];
    FormatText(pageKey, L"%d %d %d %d %ls", appState.busyPhase, busy ? -1 : appState.viewMode,
               busy ? -1 : appState.pageId, busy ? -1 : appState.pageIndex,
               title >= 0 ? frame.accessibleElements[title].name : L"");
    PublishAccessibleFrame(pageKey, title);
}

// The most boxes one repaint invalidates; past them the last grows to hold the rest.
constexpr size_t kRepaintBoxes = 24;

} // namespace

void BuildFrame() {
    FrameRecord& frame = appState.frame;
    ClearDrawList(frame.drawing);
    frame.hitAreaCount = 0;
    frame.accessibleCount = 0;
    frame.accessibleTitle = -1;
    frame.firstPageArea = 0;
    frame.primaryArea = -1;
    frame.listFull = false;
    appState.pageCount = 1;
    DrawHeader();
    DrawScreen();
    SettleFocus();
    DrawFocusRings();
    PublishFrame();
}

void PaintFrame() {
    BuildFrame();
    if (!os::PaintDrawList(appState.mainWindow, appState.frame.drawing, appState.fonts)) {
        // Nothing was painted, so nothing is clickable, there is no pager, and
        // what the window shows is not known.
        appState.frame.hitAreaCount = 0;
        appState.pageCount = 1;
        ClearDrawList(appState.onScreen);
        return;
    }
    CopyDrawList(appState.onScreen, appState.frame.drawing);
}

void RepaintChanges() {
    BuildFrame();
    os::CanvasBox boxes[kRepaintBoxes];
    const size_t count = DifferingBoxes(appState.onScreen, appState.frame.drawing, boxes, kRepaintBoxes);
    os::InvalidateCanvasBoxes(appState.mainWindow, boxes, count);
}

namespace {

void DrawScreen() {
    if (appState.busyPhase != Idle) {
        // Only constant texts while the worker writes its results.
        DrawScreenLines(kBusyTexts[appState.busyPhase].title, kBusyTexts[appState.busyPhase].subtitle);
        return;
    }
    if (RecoveryPending()) {
        DrawLabel(frame_layout::kRecoveryHint, kFontSmall, palette::LightAccent,
                  L"Check Gaming Mode recovery", kTextSingleLine);
        AddAccessibleText(frame_layout::kRecoveryHint, L"Check Gaming Mode recovery", 0);
    }
    if (!appState.scan.eligible && (appState.viewMode == Pages || appState.viewMode == Review)) {
        DrawLockedScreen();
        return;
    }
    if (appState.viewMode == RecoveryReview || appState.viewMode == RecoveryReport) {
        appState.frame.accessibleTitle = appState.frame.accessibleCount; // the recovery heading comes first
        PaintRecoveryPages();
        return;
    }
    DrawStatusChip();
    DrawActivityBadge();
    if (appState.viewMode == Pages) {
        DrawRescanAndTabs();
    } else {
        DrawStepHeading();
    }
    FillRoundRect(frame_layout::kHeaderDivider, 0, palette::Border);
    DrawLabel(frame_layout::kPageTitle, kFontTitle, palette::PrimaryText, Title(), kTextSingleLine);
    DrawLabel(frame_layout::kPageSubtitle, kFontBody, palette::SecondaryText, Subtitle(), kTextSingleLine);
    AddScreenTitle(frame_layout::kPageTitle, Title(), Subtitle());
    appState.frame.firstPageArea = appState.frame.hitAreaCount;
    PaintBody();
    DrawPager(frame_layout::kPreviousButton, frame_layout::kPageNumber, frame_layout::kNextButton);
    FillRoundRect(frame_layout::kFooterDivider, 0, palette::Border);
    PaintBottomRow();
}

} // namespace
