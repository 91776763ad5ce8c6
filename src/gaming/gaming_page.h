// The Gaming Mode page and the commands of the Gaming Mode and Benchmark pages.
#pragma once

#include "core/commands.h"

// Paints the Gaming session page body and registers its areas.
void PaintGamingPage();

// Carries out CommandIds 50 to 70; returns whether it handled the id.
bool HandleGamingBenchmarkCommand(CommandId id);
