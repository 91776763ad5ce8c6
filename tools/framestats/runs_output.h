// The output of compare with several runs a side, in the three formats. One
// run a side is written by WriteComparison, as it always was.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "bench/frame_runs.h"
#include "output.h"

// The moving blocks of the runs: "18", or "16 to 18" when the runs differ.
std::string BlockLengths(const RunSetComparison& comparison);

void WriteRunSetComparison(std::FILE* out, OutputFormat format, const std::vector<ComparedCapture>& before,
                           const std::vector<ComparedCapture>& after, const RunSetComparison& comparison);
