// Writing a whole output file (the report) to a UTF-8 path.
#pragma once

#include <string>

// Replaces path with text; false when it cannot be written whole.
bool WriteWholeFile(const std::string& path, const std::string& text);
