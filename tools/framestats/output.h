// framestats' results as text, CSV or JSON. The CSV columns and JSON keys are
// stable names, the same in both formats; numbers there keep every digit that
// matters (the shortest of 15 or 17 significant digits that reads back exactly).
#pragma once

#include <cstdio>
#include <string>

#include "bootstrap.h"
#include "capture_file.h"
#include "figures.h"
#include "options.h"

struct FileResult {
    std::string path;
    Outcome outcome;
    std::string message; // empty when accepted
    FrameFigures figures;
    CaptureDetails details;
};

// The name of an outcome in the status column.
const char* StatusName(Outcome outcome);

// Writes one result per file, as they come.
class ResultWriter {
  public:
    ResultWriter(std::FILE* out, OutputFormat format, bool severalFiles);
    void Write(const FileResult& result);
    void Finish();

  private:
    std::FILE* out_;
    OutputFormat format_;
    bool severalFiles_;
    int written_ = 0;
};

struct ComparedCapture {
    const std::string* path;
    const FrameFigures* figures;
};

void WriteComparison(std::FILE* out, OutputFormat format, ComparedCapture before, ComparedCapture after,
                     const CaptureComparison& comparison);

// "better", "worse" or "within noise".
const char* VerdictText(Verdict verdict);
// A text as a quoted JSON string.
std::string QuotedJson(const std::string& text);

// A number as the CSV and JSON outputs write it.
std::string FormatNumber(double value);
