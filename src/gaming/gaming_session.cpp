#include "gaming/gaming_session.h"

void ReviewLeftoverSession() {
    // The leftover review lands with Gaming Mode.
}

void EndGamingSession() {
    // Ending a session lands with Gaming Mode.
}

void GamingSessionTick() {
    // The session's timer work lands with Gaming Mode.
}
