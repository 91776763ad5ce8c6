#include "core/format.h"

#include <cstdlib>
#include <cwchar>

#include "core/scoped_memory.h"

namespace {

// The largest text formatted for cutting; anything longer reads as empty.
constexpr size_t kLargestRoom = size_t{1} << 20;
constexpr size_t kSmallestRoom = 1024;

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Read alike on both builds: the text fit only when the count is not negative and
// leaves room for the terminator.
bool Fits(int count, size_t room) {
    return count >= 0 && static_cast<size_t>(count) < room;
}

// Keeps the start of text, length units long, that fits in buffer with its terminator.
void KeepStart(wchar_t* buffer, size_t units, const wchar_t* text, size_t length) {
    size_t kept = length < units ? length : units - 1;
    if (kept < length && kept > 0 && IsHighSurrogate(text[kept - 1])) {
        --kept; // never half a pair
    }
    std::wmemcpy(buffer, text, kept);
    buffer[kept] = L'\0';
}

// glibc's -1 means "did not fit" and "could not format" alike, so the text is
// formatted again into larger room until it fits. A count that is not negative is
// the full length (C99) and gives the room at once.
void FormatAndCut(wchar_t* buffer, size_t units, int firstCount, const wchar_t* format, va_list arguments) {
    size_t room = firstCount >= 0 ? static_cast<size_t>(firstCount) + 1 : units * 2;
    if (room < kSmallestRoom) {
        room = kSmallestRoom;
    }
    for (; room <= kLargestRoom || room <= units * 2; room *= 2) {
        ScopedMemory<wchar_t> text(static_cast<wchar_t*>(std::malloc(room * sizeof(wchar_t))));
        if (!text) {
            break;
        }
        va_list attempt;
        va_copy(attempt, arguments);
        const int count = std::vswprintf(text.get(), room, format, attempt);
        va_end(attempt);
        if (Fits(count, room)) {
            KeepStart(buffer, units, text.get(), static_cast<size_t>(count));
            return;
        }
    }
    buffer[0] = L'\0';
}

// Whether the format is exactly "%ls": a text copied as it is, the commonest use
// (accessible names, labels), which needs no formatting.
bool IsPlainCopy(const wchar_t* format) {
    return format[0] == L'%' && format[1] == L'l' && format[2] == L's' && format[3] == L'\0';
}

// The text copied in one pass, cut as KeepStart cuts; returns whether it all fit.
bool CopyAndCut(wchar_t* buffer, size_t units, const wchar_t* text) {
    size_t kept = 0;
    while (kept + 1 < units && text[kept] != L'\0') {
        buffer[kept] = text[kept];
        ++kept;
    }
    const bool fit = text[kept] == L'\0';
    if (!fit && kept > 0 && IsHighSurrogate(text[kept - 1])) {
        --kept; // never half a pair
    }
    buffer[kept] = L'\0';
    return fit;
}

} // namespace

bool FormatTextV(wchar_t* buffer, size_t units, const wchar_t* format, va_list arguments) {
    if (units == 0) {
        return false;
    }
    if (IsPlainCopy(format)) {
        va_list peek;
        va_copy(peek, arguments);
        const wchar_t* text = va_arg(peek, const wchar_t*);
        va_end(peek);
        if (text) { // the C library's own text for a null one
            return CopyAndCut(buffer, units, text);
        }
    }
    va_list again;
    va_copy(again, arguments);
    const int count = std::vswprintf(buffer, units, format, arguments);
    const bool fit = Fits(count, units);
    if (!fit) {
        FormatAndCut(buffer, units, count, format, again);
    }
    va_end(again);
    return fit;
}

bool FormatText(wchar_t* buffer, size_t units, const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool fit = FormatTextV(buffer, units, format, arguments);
    va_end(arguments);
    return fit;
}
