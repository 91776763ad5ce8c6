// A generated per-frame capture for the benchmarks: one game at about 144 FPS
// with the occasional hitch, in the twenty columns a recent capture tool writes,
// the application name quoted.
#pragma once

#include <string>

std::string GenerateCapture(int rows);
