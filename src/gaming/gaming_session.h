// The Gaming Mode session: its records, its end and the review of a leftover record.
#pragma once

void ReviewLeftoverSession();
void EndGamingSession();

// The timer's session work: expiry, the linked window and the link countdown.
void GamingSessionTick();
