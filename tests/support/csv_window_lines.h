// Lines for the splitter's scan paths, which both suites hold to the
// byte-by-byte path.
#pragma once

#include <string>
#include <vector>

namespace csv_window_lines {

// Lines that put the bytes the splitter looks for on each place of the first
// windows: a run of plain bytes, then a quoted field with a comma, a doubled
// quote and (in some) a CR or LF inside, a field with a quote inside, an
// empty field, and a line end; also text after a closing quote and an
// unterminated quote at every place.
inline std::vector<std::string> WindowLines() {
    const std::string tails[] = {
        ",\"b,\"\"c\",d\"e,,f\r\n",
        ",\"\"\"\",x\n",
        ",\"a\rb\",c",
        ",\"a\nb\",c",
        ",\"ab\"x,c",
        ",\"abc",
        ",\"",
        ",,\"q\"",
        ",\"" + std::string(70, 'z') + "\",e\r",
        ",\"" + std::string(62, 'z') + "\"\"" + std::string(3, 'y') + "\",e",
        "\r\n,a,b",
        std::string(1, '\0') + ",a",
    };
    std::vector<std::string> lines;
    for (int lead = 0; lead <= 140; ++lead) {
        for (const std::string& tail : tails) {
            lines.push_back(std::string(static_cast<size_t>(lead), 'a') + tail);
            lines.push_back(std::string(static_cast<size_t>(lead), ',') + tail);
            lines.push_back("\"" + std::string(static_cast<size_t>(lead), 'q') + "\"" + tail);
        }
    }
    return lines;
}

// Lines with 127 to 129 fields, and with many fields in one window.
inline std::vector<std::string> FieldCountLines() {
    std::vector<std::string> lines;
    for (int count = 126; count <= 130; ++count) {
        std::string commas(static_cast<size_t>(count - 1), ',');
        lines.push_back(commas);
        lines.push_back(commas + "\"x\"");
        lines.push_back("\"a\"" + commas + "\r\n");
        std::string fields;
        for (int i = 0; i < count; ++i) {
            fields += (i ? "," : "") + std::string(i % 3 == 0 ? "\"q\"" : "v");
        }
        lines.push_back(fields);
    }
    return lines;
}

} // namespace csv_window_lines
