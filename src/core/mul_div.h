#pragma once

#include <cstdint>

// What Win32 MulDiv computes: number * numerator / denominator in 64 bits,
// rounded to the nearest integer (halves away from zero); -1 when the
// denominator is 0 or the result does not fit in 32 bits.
inline int MulDivRound(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    int64_t product = static_cast<int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    uint64_t magnitude = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
    const uint64_t divisor = denominator < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(denominator))
                                             : static_cast<uint64_t>(denominator);
    const uint64_t rounded = (magnitude + divisor / 2) / divisor;
    if (rounded > 0x7FFFFFFFull) {
        return -1;
    }
    return negative ? -static_cast<int>(rounded) : static_cast<int>(rounded);
}
