// ASCII-only case folding as _wcsicmp does it in the C locale: A to Z become a
// to z, every other unit stays, whatever the locale. The one fold of the
// program, the simulated registry's names and the stand-ins, so they all fold alike.
#pragma once

namespace os {

template <typename Unit> constexpr Unit FoldAscii(Unit unit) {
    return unit >= Unit{'A'} && unit <= Unit{'Z'} ? static_cast<Unit>(unit - Unit{'A'} + Unit{'a'}) : unit;
}

} // namespace os
