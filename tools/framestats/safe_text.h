// Texts from captures (application names, metadata) and from the command line
// made safe to print: a capture may hold any bytes, and a terminal acts on
// control sequences.
#pragma once

#include <string>

// text with every byte sequence that is not UTF-8 (a stray continuation byte,
// an overlong form, a surrogate, a value past U+10FFFF, a cut sequence)
// replaced by U+FFFD, one for each maximal part of a sequence.
std::string ValidUtf8(const std::string& text);

// For text and CSV output: ValidUtf8, then each control character (U+0000 to
// U+001F, U+007F and U+0080 to U+009F) as \xHH or \u00HH, so no terminal
// sequence reaches the screen.
std::string ShownText(const std::string& text);

// ShownText that keeps line feeds, for a message of several lines.
std::string ShownLines(const std::string& text);

// A JSON string of text, quotes included: valid UTF-8 (as ValidUtf8), with
// quotes, backslashes and every control character escaped.
std::string JsonText(const std::string& text);
