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
// Why a figure has no verdict, in words; empty when it has one.
std::string VerdictNote(const FigureComparison& figure, const CaptureComparison& comparison);
// The verdict with its note in brackets, for text output.
std::string VerdictWords(const FigureComparison& figure, const CaptureComparison& comparison);
// The note as a JSON value: a string, or null.
std::string JsonNote(const FigureComparison& figure, const CaptureComparison& comparison);
// A text as a quoted JSON string.
std::string QuotedJson(const std::string& text);
// A text as a CSV field: quoted where it must be, control characters escaped.
std::string CsvText(const std::string& text);

// A number as the CSV and JSON outputs write it.
std::string FormatNumber(double value);
