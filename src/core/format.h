// Bounded text formatting, the same on both builds.
//
// The C library's swprintf answers a text that does not fit differently on the two
// builds: glibc returns -1 and leaves the buffer without a terminator, MinGW cuts,
// terminates and returns the full length. Every fixed-buffer text of the program is
// formatted here instead, under one contract.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats like swprintf into buffer, which holds units wchar_t elements with the
// terminator. The text is always terminated. When it does not fit it is cut to
// units - 1 units, one fewer when the last kept unit would be the first half of a
// surrogate pair. Returns whether the whole text fit. With units 0 nothing is
// written; a text the C library cannot format at all is left empty; both return
// false.
bool FormatText(wchar_t* buffer, size_t units, const wchar_t* format, ...);
bool FormatTextV(wchar_t* buffer, size_t units, const wchar_t* format, va_list arguments);

// The same into an array, whose size is the limit.
template <size_t Units, typename... Arguments>
bool FormatText(wchar_t (&buffer)[Units], const wchar_t* format, Arguments... arguments) {
    return FormatText(&buffer[0], Units, format, arguments...);
}
