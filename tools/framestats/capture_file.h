// Opening and reading one capture file for framestats, with a progress line on
// standard error for a long read when standard error is a terminal.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/frame_csv.h"
#include "bench/player_capture.h"

// The outcomes of one file or one comparison, and the exit codes: a batch
// exits with the highest code of its files.
enum class Outcome : int {
    Accepted = 0,
    FormatRefused = 1,
    MixedCapture = 2,
    CannotOpen = 3, // also: no capture named, or a bad command line
    NoRowSelected = 4,
    DifferentApplication = 5,
    GeneratedInOneOnly = 6, // compare: generated frames in one capture, none in the other
    TooLarge = 7,           // more frames than memory holds
};

// What a capture says beyond its frames.
struct CaptureDetails {
    // The metadata lines before the header and the first row's extra fields,
    // in file order; a name given twice keeps its first value.
    std::vector<std::pair<std::string, std::string>> metadata;
    std::string measuredColumn;
    std::string frameGenColumn;      // empty when the capture has none
    double frameGenMultiplier = 0.0; // the largest above 1; 0 when no frame was generated

    bool Generated() const { return frameGenMultiplier > 1.0; }
    // The value of a metadata name (ignoring ASCII case), or null.
    const std::string* Metadata(const char* name) const;
};

// Reads path (UTF-8) with the program's import, as a player's capture
// (ReadPlayerCapture): measureDisplayed measures the frames shown. A
// directory, or a file that cannot be opened, is CannotOpen on every system.
Outcome ReadCaptureFile(const std::string& path, const FrameRowFilter* filter, bool measureDisplayed,
                        CaptureDetails* details, FrameIntervals* intervals);

Outcome OutcomeOf(FrameImportResult result);

// Opens path (UTF-8) for reading in binary mode; null for a directory or a
// file that cannot be opened.
std::FILE* OpenCaptureFile(const std::string& path);
