#include "safe_text.h"

#include <cstdio>

namespace {

// The sequence at text[at]: its length when it is well-formed UTF-8, with its
// code point; otherwise 0, and *invalid gets the length of its maximal part
// (the lead byte and the continuation bytes that fit it), at least 1.
size_t SequenceAt(const std::string& text, size_t at, unsigned* codePoint, size_t* invalid) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    *invalid = 1;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    size_t length = 0;
    unsigned code = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong form
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) {
            return 0;
        }
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
        *invalid = i + 1;
    }
    *codePoint = code;
    return length;
}

} // namespace

std::string ValidUtf8(const std::string& text) {
    std::string valid;
    valid.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        unsigned code = 0;
        size_t invalid = 0;
        const size_t length = SequenceAt(text, at, &code, &invalid);
        if (length > 0) {
            valid.append(text, at, length);
            at += length;
        } else {
            valid += "\xEF\xBF\xBD";
            at += invalid;
        }
    }
    return valid;
}

namespace {

bool IsControl(unsigned code) {
    return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F);
}

// ValidUtf8(text) with each control character escaped: \xHH (C0 and DEL) or
// \u00HH (C1) for a reader, \u00HH for JSON, where quotes and backslashes are
// escaped too.
std::string Escaped(const std::string& text, bool json, bool keepLineFeeds) {
    const std::string valid = ValidUtf8(text);
    std::string escaped;
    escaped.reserve(valid.size());
    for (size_t at = 0; at < valid.size();) {
        unsigned code = 0;
        size_t invalid = 0;
        const size_t length = SequenceAt(valid, at, &code, &invalid);
        if (IsControl(code) && !(keepLineFeeds && code == '\n')) {
            char sequence[8];
            std::snprintf(sequence, sizeof sequence, json || code >= 0x80 ? "\\u%04x" : "\\x%02x", code);
            escaped += sequence;
        } else {
            if (json && (code == '"' || code == '\\')) {
                escaped += '\\';
            }
            escaped.append(valid, at, length);
        }
        at += length;
    }
    return escaped;
}

} // namespace

std::string ShownText(const std::string& text) {
    return Escaped(text, false, false);
}

std::string ShownLines(const std::string& text) {
    return Escaped(text, false, true);
}

std::string JsonText(const std::string& text) {
    return "\"" + Escaped(text, true, false) + "\"";
}
