#include "gaming/gaming_session.h"

#include "core/app_state.h"
#include "core/text.h"
#include "gaming/browsers.h"

void ReviewLeftoverSession() {
    // The leftover review lands with Gaming Mode.
}

void EndGamingSession() {
    // Ending a session lands with Gaming Mode.
}

void StartGamingSession() {
    // Starting a session lands with Gaming Mode.
}

void GamingSessionTick() {
    // The session's timer work lands with Gaming Mode.
}

// --- the link and end commands ------------------------------------------------------

namespace {
constexpr int kLinkCountdownSeconds = 8;
} // namespace

void LinkOrUnlinkWindow() {
    GamingSession& session = appState.gaming;
    if (!SessionRuns()) {
        return; // the button exists only while a session runs
    }
    if (session.linkedWindow) {
        session.linkedWindow = nullptr;
        CopyText(session.statusText, kStatusTextUnits, L"Window unlinked. Timer still active.");
        return;
    }
    session.linkCountdown = kLinkCountdownSeconds; // pressing again starts the eight seconds again
}

void EndReviewOrRetry() {
    if (appState.gaming.leftoverPending) {
        ReviewLeftoverSession();
    } else {
        EndGamingSession();
    }
    EnumerateBrowsers(); // the list is fresh when the page returns to it
}
// --- end of the link and end commands -----------------------------------------------
