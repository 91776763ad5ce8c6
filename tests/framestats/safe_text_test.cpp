// Texts of captures made safe to print: valid UTF-8 and no raw control characters.
#include <gtest/gtest.h>

#include <string>

#include "safe_text.h"

namespace {

TEST(SafeText, ReplacesEachMaximalInvalidPartOnce) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* label;
        std::string bytes;
        std::string valid;
    };
    const Case cases[] = {
        {"plain", "game.exe", "game.exe"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE"},
        {"stray continuation",
         "a\x80"
         "b",
         "a" + fffd + "b"},
        {"lead bytes never used", "\xC0\xC1\xF5\xFF", fffd + fffd + fffd + fffd},
        {"overlong slash", "\xC0\xAF", fffd + fffd},
        {"overlong three bytes", "\xE0\x80\xAF", fffd + fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"cut at the end", "x\xE2\x82", "x" + fffd},
        {"cut before ASCII",
         "\xF0\x9F\x8E"
         "a",
         fffd + "a"},
        {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ValidUtf8(test.bytes), test.valid) << test.label;
    }
}

TEST(SafeText, EscapesControlCharactersForReadersAndJson) {
    const std::string text = std::string("a\x1b[31m\t\x7f\xC2\x9B\0z\\\"", 14);
    EXPECT_EQ(ShownText(text), "a\\x1b[31m\\x09\\x7f\\u009b\\x00z\\\"");
    EXPECT_EQ(JsonText(text), "\"a\\u001b[31m\\u0009\\u007f\\u009b\\u0000z\\\\\\\"\"");
    EXPECT_EQ(JsonText("\xFF\xC3\xA9"), "\"\xEF\xBF\xBD\xC3\xA9\"");
}

} // namespace
