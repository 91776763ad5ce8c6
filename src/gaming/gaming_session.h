// The Gaming Mode session: lowering the chosen browsers, the BrowserSession record
// that is written before any change and mirrors what is still lowered, the end
// that puts back exactly those processes, the review of a record an earlier run
// left, and what the timer does for the session.
#pragma once

#include <cstdint>

#include "core/app_state.h"
#include "core/recovery_key.h"
#include "gaming/browsers.h"

// The record lives beside the recovery records, in their key.
constexpr wchar_t kBrowserSessionValue[] = L"BrowserSession";
// Its largest size: one record for each process a session can track.
constexpr uint32_t kBrowserSessionMaxBytes =
    kBrowserRecordBytes * static_cast<uint32_t>(kBrowserRecordCapacity);

// True when the registry now matches trackedRecords: written and read back
// equal, or deleted and confirmed absent.
bool PersistBrowserSession();

// "Review session" (the StartSession command).
void StartGamingSession();

// Restores every tracked record; afterwards only the Unresolved ones are
// tracked, no session runs and no window is linked.
void EndGamingSession();

// Start-up and "Review previous session": reads a leftover BrowserSession and
// asks what to do with it.
void ReviewLeftoverSession();

// The timer's session work: the deadline, the linked window, the link countdown.
// A session that ends here with everything settled refreshes the browser list.
void GamingSessionTick();

// "Link window" / "Unlink window" (the LinkWindow command), only while a session runs.
void LinkOrUnlinkWindow();

// The session panel's main button (the EndSession command): the review while a leftover
// record waits, otherwise the end; then a fresh browser list.
void EndReviewOrRetry();

// Recovery is pending: no session runs, yet records are tracked, a leftover
// record waits, or the registry may not match.
bool GamingRecoveryPending();
// A new session may start: nothing runs, nothing is tracked or pending.
bool GamingSessionMayStart();

// Whole minutes from now to the deadline, rounded up; 0 at or past it.
uint64_t RemainingMinutes(uint64_t deadlineTick, uint64_t now);
