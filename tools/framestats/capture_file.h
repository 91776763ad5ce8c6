// Opening and reading one capture file for framestats, with a progress line on
// standard error for a long read when standard error is a terminal.
#pragma once

#include <string>

#include "bench/frame_csv.h"

// The outcomes of one file or one comparison, and the exit codes: a batch
// exits with the highest code of its files.
enum class Outcome : int {
    Accepted = 0,
    FormatRefused = 1,
    MixedCapture = 2,
    CannotOpen = 3, // also: no capture named, or a bad command line
    NoRowSelected = 4,
    DifferentApplication = 5,
};

// Reads path (UTF-8) with the program's import. A directory, or a file that
// cannot be opened, is CannotOpen on every system.
Outcome ReadCaptureFile(const std::string& path, const FrameRowFilter* filter, FrameIntervals* intervals);

Outcome OutcomeOf(FrameImportResult result);
