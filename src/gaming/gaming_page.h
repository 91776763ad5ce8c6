// The Gaming Mode page and its commands.
#pragma once

#include "core/commands.h"

// Paints the Gaming session page body and registers its areas.
void PaintGamingPage();

// Carries out CommandIds 50 to 62; returns whether it handled the id.
bool HandleGamingCommand(CommandId id);
