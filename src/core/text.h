// Small text helpers shared by every subsystem.
//
// Text decoded from UTF-8 is held as UTF-16 code units, one unit per wchar_t on
// both builds. On Windows a wchar_t is a UTF-16 unit anyway; on Linux, where it is
// 32 bits, a character outside the Basic Multilingual Plane is stored as its two
// surrogate units, so every length limit counts UTF-16 units the same way.
#pragma once

#include <cstddef>

// Compares like _wcsicmp in the C locale: only the ASCII letters A to Z are folded
// (to lower case); every other unit compares by its value.
int CompareAsciiNoCase(const wchar_t* left, const wchar_t* right);
bool EqualsAsciiNoCase(const wchar_t* left, const wchar_t* right);

// Strict UTF-8 to UTF-16, rejecting what MultiByteToWideChar(CP_UTF8,
// MB_ERR_INVALID_CHARS) rejects: stray continuation bytes, overlong forms, encoded
// surrogates, code points above U+10FFFF, truncated sequences. Writes the units and
// a terminator into output (capacity units); false when a sequence is invalid or
// the text does not fit with its terminator. *unitCount gets the units written.
bool DecodeUtf8(const char* bytes, size_t byteCount, wchar_t* output, size_t capacity, size_t* unitCount);

// Copies at most capacity - 1 units of text and a terminator.
void CopyText(wchar_t* output, size_t capacity, const wchar_t* text);

// The noun for a count: one for exactly 1, many otherwise ("1 module", "0 modules").
const wchar_t* CountNoun(long long count, const wchar_t* one, const wchar_t* many);
