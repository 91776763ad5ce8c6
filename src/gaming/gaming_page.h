// The Gaming Mode page and its commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/commands.h"
#include "os/canvas.h"

// Where the page's panels and controls are, in canvas units. The painter, the
// page tests and the journeys all read them here.
namespace gaming_layout {

using Box = os::CanvasBox;

// Browser list face: one row per BrowserKind.
constexpr Box BrowserRow(int kind) {
    return Box{32, 201 + 68 * kind, 856, 60};
}
constexpr int kDurationCount = 3;
constexpr int kDurationMinutes[kDurationCount] = {30, 60, 120};
constexpr Box DurationButton(int index) {
    return Box{150 + 115 * index, 480, 106, 40};
}
constexpr Box kRunForLabel{32, 480, 120, 40};
constexpr Box kRefreshButton{678, 480, 210, 40};
constexpr Box kListStatus{32, 538, 850, 42};
constexpr Box kListNote{32, 608, 620, 46};
constexpr Box kReviewSessionButton{655, 608, 233, 46};

// Session panel face.
constexpr Box kSessionPanel{32, 206, 856, 150};
constexpr Box kHeadline{55, 225, 790, 44};
constexpr Box kPanelBody{55, 280, 792, 55};
constexpr Box kLinkButton{32, 388, 202, 44};
constexpr Box kLinkNote{32, 454, 850, 28};
constexpr Box kRecoveryNote{32, 488, 850, 28};
constexpr Box kMainButton{634, 608, 254, 46};

// Everything a tick changes while a session runs: the minutes left, the link
// countdown or the status, and the link button once a window is linked.
constexpr Box kSessionTickAreas[] = {kSessionPanel, kLinkButton};

} // namespace gaming_layout

// The session panel's headline at now: the minutes left and the tracked
// processes, or "Recovery pending".
constexpr size_t kPanelTextUnits = 256;
void FormatSessionHeadline(wchar_t (&text)[kPanelTextUnits], uint64_t now);

// Paints the Gaming session page body and registers its areas.
void PaintGamingPage();

// Carries out CommandIds 50 to 62; returns whether it handled the id.
bool HandleGamingCommand(CommandId id);
