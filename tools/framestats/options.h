// The command line of framestats, parsed into what to do; every argument is
// UTF-8 (wmain converts Windows' wide arguments first).
#pragma once

#include <string>
#include <vector>

#include "bench/frame_csv.h"

enum class OutputFormat { Text, Csv, Json };
enum class Command { Figures, Compare, Report, Help };

struct Options {
    Command command = Command::Figures;
    OutputFormat format = OutputFormat::Text;
    std::string application; // empty: not given
    std::string processId;
    std::string swapChain;
    bool displayed = false;              // measure the frames shown (MsBetweenDisplayChange)
    bool allowGenerated = false;         // compare a capture with generated frames against one without
    std::vector<std::string> files;      // the captures; with compare and report, the Before runs
    std::vector<std::string> afterFiles; // compare and report: the After runs
    std::string outputPath;              // report: -o FILE
    bool sidesNamed = false;             // --before or --after given
    std::string error;                   // a usage error; empty when the command line is sound

    bool Filtered() const { return !application.empty() || !processId.empty() || !swapChain.empty(); }
    // compare and report: the captures of each side's runs; compare BEFORE
    // AFTER is one run a side.
    std::vector<std::string> BeforeRuns() const;
    std::vector<std::string> AfterRuns() const;
    // The row filter of the options; points into them.
    FrameRowFilter Filter() const;
};

Options ParseCommandLine(const std::vector<std::string>& arguments);
