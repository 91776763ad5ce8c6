// ASCII-only case folding as _wcsicmp does it in the C locale: A to Z become a
// to z, every other unit stays. Here, at the bottom, so the program's text
// comparisons (core/text) and the simulated registry's names fold alike.
#pragma once

namespace os {

constexpr wchar_t FoldAscii(wchar_t unit) {
    return unit >= L'A' && unit <= L'Z' ? static_cast<wchar_t>(unit - L'A' + L'a') : unit;
}

} // namespace os
