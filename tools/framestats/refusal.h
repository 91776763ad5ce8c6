// Why framestats refused a capture, in words a player can act on: how many
// frames it found, which applications a mixed capture holds and the --app
// that chooses each, and a spreadsheet's export in another format.
#pragma once

#include <cstdint>
#include <string>

// Fewer frames than any figure needs.
std::string TooFewFramesMessage(int32_t found);

// A mixed capture: reads path again and names each application (with each
// process and swap chain where an application has several) with its frames.
std::string MixedCaptureMessage(const std::string& path);

// Any other refusal: what a spreadsheet export in another format looks like
// (";" separators, decimal commas) when path is one, else the general rule.
std::string FormatRefusalMessage(const std::string& path);

// Two captures of different games, both named.
std::string DifferentGameMessage(const std::string& beforePath, const char* beforeApplication,
                                 const std::string& afterPath, const char* afterApplication);

// The general rule of a usable capture, as framestats reads it.
extern const char kCaptureRule[];
