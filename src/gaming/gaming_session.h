// The Gaming Mode session: its records, its end and the review of a leftover record.
#pragma once

void ReviewLeftoverSession();
void EndGamingSession();
