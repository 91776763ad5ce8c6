// Why the window's import refused a capture, in a player's terms, for the
// message box: how many frames were found and how many are needed, which
// applications a mixed capture holds with their frames, or both games. The
// texts are short enough for a message box and cut to their buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/capture_identities.h"

constexpr size_t kImportRefusalUnits = 512;

// Fewer frames than the figures need; found is the intervals read.
void FormatTooFewFrames(int32_t found, wchar_t* text, size_t units);

// More frames than the import holds.
void FormatTooManyFrames(wchar_t* text, size_t units);

// A mixed capture from its tally: each application with its frames, the first
// few by name; one application's processes or swap chains are counted. With
// nothing tallied, the general mixed-capture message.
void FormatMixedCapture(const CaptureIdentityTally& tally, wchar_t* text, size_t units);

// An After from another game than Before: both names.
void FormatDifferentGame(const char* beforeApplication, const char* afterApplication, wchar_t* text,
                         size_t units);

// An application name as UTF-16, valid UTF-8 exactly as Windows converts it;
// each byte that starts no valid sequence becomes one U+FFFD (Windows may group
// some broken sequences differently; the name is only shown). Cut to capacity - 1
// units, never inside a pair.
void WideApplicationName(const char* name, wchar_t* output, size_t capacity);
