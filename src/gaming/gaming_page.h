// The Gaming Mode page and its commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/commands.h"

// The session panel's headline at now: the minutes left and the tracked
// processes, or "Recovery pending".
constexpr size_t kPanelTextUnits = 256;
void FormatSessionHeadline(wchar_t (&text)[kPanelTextUnits], uint64_t now);

// Paints the Gaming session page body and registers its areas.
void PaintGamingPage();

// Carries out CommandIds 50 to 62; returns whether it handled the id.
bool HandleGamingCommand(CommandId id);
