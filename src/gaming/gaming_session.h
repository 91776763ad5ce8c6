// The Gaming Mode session: its records, its end and the review of a leftover record.
#pragma once

void ReviewLeftoverSession();
void EndGamingSession();

// The "Review session" command: asks, lowers the selected browsers and starts the
// session.
void StartGamingSession();

// The timer's session work: expiry, the linked window and the link countdown.
void GamingSessionTick();

// "Link window" / "Unlink window": forgets a linked window, or starts the
// eight-second countdown to link the foreground window.
void LinkOrUnlinkWindow();

// The session panel's main button: reviews the leftover record when one waits,
// otherwise ends the session (restore, retry recovery or retry cleanup); then
// refreshes the browser list.
void EndReviewOrRetry();
