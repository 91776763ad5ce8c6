// Reading a filled format template back: the texts its "%ls" and "%d" stood for.
// The simulated PowerShell and the Wine stand-in both know the Store app scripts
// this way, by the program's own templates (os/app_scripts_text.h), so neither
// reads a script's text by position.
#pragma once

#include <string>
#include <vector>

namespace os {

namespace detail {

inline bool MatchFilledTemplateFrom(const std::wstring& pattern, size_t p, const std::wstring& text, size_t t,
                                    std::vector<std::wstring>* captures) {
    while (p < pattern.size()) {
        if (pattern.compare(p, 3, L"%ls") == 0) {
            for (size_t end = t; end <= text.size(); ++end) {
                captures->push_back(text.substr(t, end - t));
                if (MatchFilledTemplateFrom(pattern, p + 3, text, end, captures)) {
                    return true;
                }
                captures->pop_back();
            }
            return false;
        }
        if (pattern.compare(p, 2, L"%d") == 0) {
            size_t end = t;
            if (end < text.size() && text[end] == L'-') {
                ++end;
            }
            const size_t digits = end;
            while (end < text.size() && text[end] >= L'0' && text[end] <= L'9') {
                ++end;
            }
            if (end == digits) {
                return false;
            }
            captures->push_back(text.substr(t, end - t));
            p += 2;
            t = end;
            continue;
        }
        if (t >= text.size() || text[t] != pattern[p]) {
            return false;
        }
        ++p;
        ++t;
    }
    return t == text.size();
}

} // namespace detail

// Whether text is pattern filled in: "%ls" takes any text (shortest first), "%d"
// a decimal integer. The captures come out in placeholder order; on false they
// are left empty.
inline bool MatchFilledTemplate(const std::wstring& pattern, const std::wstring& text,
                                std::vector<std::wstring>* captures) {
    captures->clear();
    return detail::MatchFilledTemplateFrom(pattern, 0, text, 0, captures);
}

} // namespace os
