#include "gaming/gaming_page.h"

#include "core/accessible.h"
#include "core/app_state.h"
#include "core/canvas.h"
#include "core/format.h"
#include "core/palette.h"
#include "core/text.h"
#include "gaming/browsers.h"
#include "gaming/gaming_layout.h"
#include "gaming/gaming_session.h"
#include "os/desktop.h"

namespace {

using gaming_layout::Box;

bool HasListedProcesses(int kind) {
    return appState.eligibleBrowsers.processCount[kind] > 0;
}

// A kind that is selected and has processes listed: what a session would lower.
bool OffersProcesses(int kind) {
    return appState.gaming.selectedKinds[kind] != 0 && HasListedProcesses(kind);
}

// The panel shows while a session runs or anything is left to recover.
bool ShowsSessionPanel() {
    const GamingSession& session = appState.gaming;
    return session.deadlineTick != 0 || session.trackedCount > 0 || session.leftoverPending ||
           session.persistFailed;
}

// --- session panel ---------------------------------------------------------------------

const wchar_t* MainButtonLabel() {
    const GamingSession& session = appState.gaming;
    if (SessionRuns()) {
        return L"End session and restore";
    }
    if (session.leftoverPending) {
        return L"Review previous session";
    }
    if (session.trackedCount > 0) {
        return L"Retry recovery";
    }
    return L"Retry cleanup";
}

void PaintSessionPanel() {
    using namespace gaming_layout;
    const GamingSession& session = appState.gaming;
    const Box& panel = kSessionPanel;
    FillRoundRect(panel, 18, palette::SelectedFill);
    wchar_t headline[kPanelTextUnits];
    FormatSessionHeadline(headline, os::TickCount());
    DrawLabel(kHeadline, kFontLarge, palette::Accent, headline, kTextSingleLine);
    // The remaining minutes count down by themselves; a screen reader reads them when asked.
    AddAccessibleText(kHeadline, headline, SessionRuns() ? os::kAccessibleLive : 0);
    if (session.linkCountdown > 0) {
        wchar_t countdown[kPanelTextUnits];
        FormatText(countdown, L"Switch to your game now. Linking the foreground window in %d %ls.",
                   session.linkCountdown, CountNoun(session.linkCountdown, L"second", L"seconds"));
        DrawLabel(kPanelBody, kFontBody, palette::PrimaryText, countdown, kTextWrapped);
        // Announced when the countdown starts, not at every second of it.
        AddAccessibleText(kPanelBody, countdown, os::kAccessibleStatusLine | os::kAccessibleLive);
    } else {
        DrawLabel(kPanelBody, kFontBody, palette::PrimaryText, session.statusText, kTextWrapped);
        AddAccessibleText(kPanelBody, session.statusText, os::kAccessibleStatusLine);
    }
    if (SessionRuns()) {
        DrawButton(kLinkButton, session.linkedWindow ? L"Unlink window" : L"Link window", cmd::LinkWindow,
                   false);
    }
    DrawLabel(
        kLinkNote, kFontBody, palette::SecondaryText,
        L"Window linking watches for a window to close. It does not read game memory or install an overlay.",
        kTextSingleLine);
    DrawLabel(kRecoveryNote, kFontBody, palette::SecondaryText,
              L"Recovery skips processes that exited or no longer have the priority Quillmarsh applied.",
              kTextSingleLine);
    DrawButton(kMainButton, MainButtonLabel(), cmd::EndSession, true);
}

// --- browser list ----------------------------------------------------------------------

uint32_t RowFill(int kind) {
    if (OffersProcesses(kind)) {
        return palette::SelectedFill;
    }
    return appState.hoverId == cmd::FirstBrowserRow + kind ? palette::Border : palette::PanelFill;
}

void FormatRowDetail(wchar_t (&text)[kPanelTextUnits], int kind) {
    const int32_t count = appState.eligibleBrowsers.processCount[kind];
    const unsigned long long mib = appState.eligibleBrowsers.workingSetMiB[kind];
    if (count <= 0) {
        FormatText(text, L"No eligible processes");
    } else if (mib == 0) {
        FormatText(text, L"%d eligible %ls", count, CountNoun(count, L"process", L"processes"));
    } else {
        FormatText(text, L"%d eligible %ls    /    %llu MB working set", count,
                   CountNoun(count, L"process", L"processes"), mib);
    }
}

void PaintBrowserRow(int kind) {
    const Box row = gaming_layout::BrowserRow(kind);
    FillRoundRect(row, 14, RowFill(kind));
    DrawLabel(gaming_layout::BrowserName(kind), kFontButton, palette::PrimaryText,
              kBrowserKinds[kind].displayName, kTextSingleLine);
    wchar_t detail[kPanelTextUnits];
    FormatRowDetail(detail, kind);
    DrawLabel(gaming_layout::BrowserDetail(kind), kFontBody, palette::SecondaryText, detail, kTextSingleLine);
    if (!HasListedProcesses(kind)) {
        // Not clickable, whatever its selection flag says.
        DrawLabel(gaming_layout::BrowserState(kind), kFontButton, palette::SecondaryText, L"Unavailable",
                  kTextCentred);
        AddAccessibleRow(row, cmd::None, os::AccessibleRole::CheckBox, os::kAccessibleUnavailable,
                         kBrowserKinds[kind].displayName, L"Unavailable", detail);
        return;
    }
    const bool selected = appState.gaming.selectedKinds[kind] != 0;
    DrawLabel(gaming_layout::BrowserState(kind), kFontButton, palette::Accent,
              selected ? L"Selected" : L"Select", kTextCentred);
    RegisterHitArea(row, cmd::FirstBrowserRow + kind);
    AddAccessibleRow(row, cmd::FirstBrowserRow + kind, os::AccessibleRole::CheckBox,
                     os::kAccessibleFocusable | (selected ? os::kAccessibleTicked : 0),
                     kBrowserKinds[kind].displayName, L"", detail);
}

bool AnyKindOffersProcesses() {
    for (int kind = 0; kind < kBrowserKindCount; ++kind) {
        if (OffersProcesses(kind)) {
            return true;
        }
    }
    return false;
}

void PaintBrowserList() {
    using namespace gaming_layout;
    for (int kind = 0; kind < kBrowserKindCount; ++kind) {
        PaintBrowserRow(kind);
    }
    DrawReadLabel(kRunForLabel, kFontButton, palette::SecondaryText, L"Run for", kTextSingleLine);
    for (int index = 0; index < kDurationCount; ++index) {
        wchar_t text[16];
        FormatText(text, L"%d min", kDurationMinutes[index]);
        DrawToggleButton(DurationButton(index), text, cmd::FirstDuration + index,
                         appState.gaming.durationMinutes == kDurationMinutes[index]);
    }
    DrawButton(kRefreshButton, L"Refresh processes", cmd::RefreshProcesses, false);
    DrawLabel(kListStatus, kFontBody, palette::SecondaryText, appState.gaming.statusText, kTextSingleLine);
    AddAccessibleText(kListStatus, appState.gaming.statusText, os::kAccessibleStatusLine);
    DrawReadLabel(kListNote, kFontBody, palette::PrimaryText,
                  L"Only the selected browsers are eligible. Recording tools stay untouched.",
                  kTextSingleLine);
    DrawButton(kReviewSessionButton, L"Review session",
               AnyKindOffersProcesses() ? cmd::StartSession : cmd::None, true);
}

} // namespace

void FormatSessionHeadline(wchar_t (&text)[kPanelTextUnits], uint64_t now) {
    const GamingSession& session = appState.gaming;
    if (!SessionRuns()) {
        FormatText(text, L"Recovery pending");
        return;
    }
    const unsigned long long minutes = RemainingMinutes(session.deadlineTick, now);
    FormatText(text, L"%llu min remaining    /    %d tracked %ls", minutes, session.trackedCount,
               CountNoun(session.trackedCount, L"process", L"processes"));
}

void PaintGamingPage() {
    if (ShowsSessionPanel()) {
        PaintSessionPanel();
    } else {
        PaintBrowserList();
    }
}

bool HandleGamingCommand(CommandId id) {
    if (id >= cmd::FirstBrowserRow && id < cmd::FirstBrowserRow + kBrowserKindCount) {
        int32_t& selected = appState.gaming.selectedKinds[id - cmd::FirstBrowserRow];
        selected = selected ? 0 : 1;
        return true;
    }
    if (id >= cmd::FirstDuration && id < cmd::FirstDuration + gaming_layout::kDurationCount) {
        appState.gaming.durationMinutes = gaming_layout::kDurationMinutes[id - cmd::FirstDuration];
        return true;
    }
    switch (id) {
    case cmd::RefreshProcesses:
        EnumerateBrowsers();
        return true;
    case cmd::StartSession:
        StartGamingSession();
        return true;
    case cmd::LinkWindow:
        LinkOrUnlinkWindow();
        return true;
    case cmd::EndSession:
        EndReviewOrRetry();
        return true;
    default:
        return false; // 58 and 59 are not used
    }
}
