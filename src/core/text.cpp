#include "core/text.h"

#include <cstdint>

#include "os/ascii_case.h"

namespace {

bool IsContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Reads one well-formed sequence at bytes[0..available) and returns its length,
// or 0 when it is not one. *codePoint gets the decoded value.
size_t ReadSequence(const uint8_t* bytes, size_t available, uint32_t* codePoint) {
    const uint8_t lead = bytes[0];
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    size_t length;
    uint8_t secondLow = 0x80; // the range of the second byte depends on the lead
    uint8_t secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        *codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        *codePoint = lead & 0x0F;
        if (lead == 0xE0) {
            secondLow = 0xA0; // overlong below U+0800
        } else if (lead == 0xED) {
            secondHigh = 0x9F; // U+D800 to U+DFFF are not characters
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        *codePoint = lead & 0x07;
        if (lead == 0xF0) {
            secondLow = 0x90; // overlong below U+10000
        } else if (lead == 0xF4) {
            secondHigh = 0x8F; // above U+10FFFF
        }
    } else {
        return 0; // a continuation byte, C0, C1 or F5 to FF as a lead
    }
    if (available < length || bytes[1] < secondLow || bytes[1] > secondHigh) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!IsContinuation(bytes[i])) {
            return 0;
        }
        *codePoint = (*codePoint << 6) | (bytes[i] & 0x3F);
    }
    return length;
}

} // namespace

int CompareAsciiNoCase(const wchar_t* left, const wchar_t* right) {
    for (;; ++left, ++right) {
        const wchar_t a = os::FoldAscii(*left);
        const wchar_t b = os::FoldAscii(*right);
        if (a != b) {
            return a < b ? -1 : 1;
        }
        if (a == L'\0') {
            return 0;
        }
    }
}

bool EqualsAsciiNoCase(const wchar_t* left, const wchar_t* right) {
    return CompareAsciiNoCase(left, right) == 0;
}

bool DecodeUtf8(const char* bytes, size_t byteCount, wchar_t* output, size_t capacity, size_t* unitCount) {
    const uint8_t* in = reinterpret_cast<const uint8_t*>(bytes);
    size_t units = 0;
    *unitCount = 0;
    for (size_t position = 0; position < byteCount;) {
        uint32_t codePoint = 0;
        const size_t length = ReadSequence(in + position, byteCount - position, &codePoint);
        if (length == 0) {
            return false;
        }
        position += length;
        const size_t needed = codePoint >= 0x10000 ? 2 : 1;
        if (units + needed + 1 > capacity) {
            return false; // no room for the units and the terminator
        }
        if (needed == 2) {
            codePoint -= 0x10000;
            output[units++] = static_cast<wchar_t>(0xD800 + (codePoint >> 10));
            output[units++] = static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            output[units++] = static_cast<wchar_t>(codePoint);
        }
    }
    if (capacity == 0) {
        return false;
    }
    output[units] = L'\0';
    *unitCount = units;
    return true;
}

void CopyText(wchar_t* output, size_t capacity, const wchar_t* text) {
    if (capacity == 0) {
        return;
    }
    size_t i = 0;
    for (; i + 1 < capacity && text[i] != L'\0'; ++i) {
        output[i] = text[i];
    }
    output[i] = L'\0';
}

const wchar_t* CountNoun(long long count, const wchar_t* one, const wchar_t* many) {
    return count == 1 ? one : many;
}
