// Writing a whole output file (the report) to a UTF-8 path without putting
// what was there at risk.
#pragma once

#include <string>

// Whether two paths name one existing file: through links, and on Windows
// under another letter case or a short name, as the file system resolves them.
bool SameExistingFile(const std::string& first, const std::string& second);

// Writes text to a new file beside path and puts it in path's place only once
// it is whole on disk; false (and path as it was, the new file removed) when
// any step fails.
bool WriteWholeFile(const std::string& path, const std::string& text);
