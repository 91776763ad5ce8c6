// The page commands of Gaming Mode, the Benchmark page and the overview's Task
// Manager button, routed to the subsystem that owns each.
#pragma once

#include "core/commands.h"

// FirstGamingBenchmarkCommand to LastGamingBenchmarkCommand; returns whether the id was handled.
bool HandleGamingBenchmarkCommand(CommandId id);
