// Finding the running browser processes Gaming Mode may lower.
#pragma once

// Rebuilds the list of eligible browser processes.
void EnumerateBrowsers();
