/*
 * Turns the command line into one Options value without printing anything: a problem is left as
 * text in options.error, which the caller must look at before using the rest. ParseCommandLine
 * goes through the arguments once, with TakeValue handling options that carry a value, and then
 * checks the number of captures. BeforeRuns, AfterRuns and Filter read the result, the first two
 * relying on those checks.
 */
#include "options.h"

namespace {

// The pointer belongs to text and is good only while that string lives unchanged.
const char* NullWhenEmpty(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

bool ParseFormat(const std::string& name, OutputFormat* format) {
    if (name == "text") {
        *format = OutputFormat::Text;
    } else if (name == "csv") {
        *format = OutputFormat::Csv;
    } else if (name == "json") {
        *format = OutputFormat::Json;
    } else {
        return false;
    }
    return true;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; false when
// the argument is another option.
bool TakeValue(const std::vector<std::string>& arguments, size_t& at, const std::string& name,
               std::string* value, std::string* error) {
    const std::string& argument = arguments[at];
    // The next argument is the value whatever it looks like: --app --displayed asks for an
    // application of that name. Advancing at keeps the caller's loop from reading it again.
    if (argument == name) {
        if (at + 1 == arguments.size()) {
            *error = name + " needs a value";
            // True although the value is missing: the option was recognised, and the error ends
            // the parse.
            return true;
        }
        *value = arguments[++at];
    } else if (argument.compare(0, name.size() + 1, name + "=") == 0) {
        *value = argument.substr(name.size() + 1);
    } else {
        return false;
    }
    // Catches --app= and an empty argument after --app, which would otherwise act as if no filter
    // had been given.
    if (value->empty() && error->empty()) {
        *error = name + " needs a value";
    }
    return true;
}

} // namespace

std::vector<std::string> Options::BeforeRuns() const {
    // A plain compare keeps both captures in files, BEFORE first; report and named sides keep only
    // Before runs there.
    if (command == Command::Compare && !sidesNamed) {
        return std::vector<std::string>(files.begin(), files.begin() + 1);
    }
    return files;
}

std::vector<std::string> Options::AfterRuns() const {
    if (command == Command::Compare && !sidesNamed) {
        return std::vector<std::string>(files.begin() + 1, files.end());
    }
    return afterFiles;
}

// The filter points into this object's strings, so the Options must outlive it.
FrameRowFilter Options::Filter() const {
    return FrameRowFilter{NullWhenEmpty(application), NullWhenEmpty(processId), NullWhenEmpty(swapChain)};
}

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    size_t at = 0;
    // A command counts only as the first argument; later on, the same word is a capture's name.
    if (!arguments.empty() && arguments[0] == "compare") {
        options.command = Command::Compare;
        at = 1;
    } else if (!arguments.empty() && arguments[0] == "report") {
        options.command = Command::Report;
        at = 1;
    }
    bool optionsEnded = false;
    std::vector<std::string>* side = &options.files;
    std::string format;
    // Ends at the first error, so that one is reported.
    for (; at < arguments.size() && options.error.empty(); ++at) {
        const std::string& argument = arguments[at];
        const bool severalSides = options.command == Command::Compare || options.command == Command::Report;
        // A lone "-" and an empty argument count as capture names. After "--" so does everything
        // else, even --after.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            side->push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--displayed") {
            options.displayed = true;
        } else if (argument == "--allow-generated") {
            options.allowGenerated = true;
        } else if (argument == "--help" || argument == "-h") {
            // Returns before the checks below, so compare --help works without captures.
            options.command = Command::Help;
            return options;
        } else if (severalSides && (argument == "--before" || argument == "--after")) {
            // Later captures go to this side until the other is named; those before any --before
            // are Before runs too.
            side = argument == "--before" ? &options.files : &options.afterFiles;
            options.sidesNamed = true;
        } else if (!TakeValue(arguments, at, "--app", &options.application, &options.error) &&
                   !TakeValue(arguments, at, "--pid", &options.processId, &options.error) &&
                   !TakeValue(arguments, at, "--swapchain", &options.swapChain, &options.error) &&
                   !TakeValue(arguments, at, "--format", &format, &options.error) &&
                   !(options.command == Command::Report &&
                     (TakeValue(arguments, at, "-o", &options.outputPath, &options.error) ||
                      TakeValue(arguments, at, "--output", &options.outputPath, &options.error)))) {
            // Reached when no TakeValue call recognised the argument; -o and --output are tried
            // only for report.
            options.error = "unknown option " + argument;
        }
    }
    if (!options.error.empty()) {
        return options;
    }
    if (!format.empty() && !ParseFormat(format, &options.format)) {
        options.error = "--format is text, csv or json, not " + format;
    } else if (options.command == Command::Compare && !options.sidesNamed && options.files.size() != 2) {
        options.error = "compare takes two captures, BEFORE and AFTER";
    } else if (options.command == Command::Compare && options.sidesNamed &&
               (options.files.empty() || options.afterFiles.empty())) {
        options.error = "compare takes BEFORE and AFTER captures: --before B... --after A...";
    } else if (options.command == Command::Report && options.outputPath.empty()) {
        options.error = "report needs -o FILE.html";
    } else if (options.files.empty()) {
        options.error = "no capture named";
    }
    return options;
}
