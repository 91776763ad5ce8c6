// The numbers of a capture's columns: plain decimals read without a call into
// the C library, inlined into the row loop.
#pragma once

#include <cstdint>
#include <cstdlib>

inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr uint64_t kExactMantissaLimit = uint64_t{1} << 53;

// strtod in the C locale. Captures hold plain decimals, and one of at most 19
// digits, 22 of them after the point, whose digits form a number up to 2^53 is
// exactly digits / 10^k: both are exact doubles and one division rounds
// correctly, which is what strtod returns. Everything else goes to strtod.
inline __attribute__((always_inline)) double ParseCsvNumber(const char* text, const char** end) {
    const char* at = text;
    uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    while (*at >= '0' && *at <= '9' && digits < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(*at++ - '0');
        ++digits;
    }
    if (*at == '.') {
        ++at;
        while (*at >= '0' && *at <= '9' && digits < 19) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(*at++ - '0');
            ++digits;
            ++fractionDigits;
        }
    }
    if (*at == '\0' && digits > 0 && fractionDigits <= 22 && mantissa <= kExactMantissaLimit) {
        *end = at;
        return static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
    }
    char* stop = nullptr;
    const double value = std::strtod(text, &stop);
    *end = stop;
    return value;
}
