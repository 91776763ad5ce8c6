#include "core/format.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

constexpr wchar_t kUntouched = L'#';

// The buffer is wider than the units the formatter is given, so writing past them
// shows as a changed unit.
struct Formatted {
    bool fit;
    std::wstring text;
    bool terminated; // a terminator within the units given
    bool stayedInside;
};

template <typename... Arguments>
Formatted Format(size_t units, const wchar_t* format, Arguments... arguments) {
    wchar_t buffer[1100];
    std::wmemset(buffer, kUntouched, 1100);
    const bool fit = FormatText(buffer + 1, units, format, arguments...);
    Formatted result{fit, L"", false, buffer[0] == kUntouched && buffer[units + 1] == kUntouched};
    for (size_t i = 0; i < units; ++i) {
        if (buffer[1 + i] == L'\0') {
            result.terminated = true;
            result.text.assign(buffer + 1, i);
            break;
        }
    }
    return result;
}

struct CutCase {
    const char* name;
    size_t units;
    const wchar_t* argument;
    bool fit;
    const wchar_t* text;
};

// Format "<%ls>" into units.
const CutCase kCutCases[] = {
    {"FitsExactly", 7, L"abcd", true, L"<abcd>"},
    {"OneUnitTooLong", 7, L"abcde", false, L"<abcde"},
    {"FarTooLong", 4, L"abcdefghijklmnopqrstuvwxyz", false, L"<ab"},
    {"CutInsideAPairDropsItsFirstHalf", 4, L"a\xD83C\xDFAEz", false, L"<a"},
    {"CutAfterAPairKeepsIt", 5, L"a\xD83C\xDFAEz", false, L"<a\xD83C\xDFAE"},
    {"APairThatFitsIsKept", 6, L"a\xD83C\xDFAE", true, L"<a\xD83C\xDFAE>"},
    {"ALoneFirstHalfInAFittingTextStays", 5, L"a\xD83C", true, L"<a\xD83C>"},
    {"CutAfterALoneSecondHalfKeepsIt", 3, L"\xDFAEz", false, L"<\xDFAE"},
    {"OneUnitHoldsOnlyTheTerminator", 1, L"abc", false, L""},
    {"TwoUnitsHoldOne", 2, L"abc", false, L"<"},
};

class FormatCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(FormatCutTest, TerminatesAndCutsAtTheBufferNeverInsideAPair) {
    const CutCase& c = GetParam();
    const Formatted result = Format(c.units, L"<%ls>", c.argument);
    EXPECT_EQ(result.fit, c.fit);
    EXPECT_TRUE(result.terminated);
    EXPECT_TRUE(result.stayedInside);
    EXPECT_EQ(result.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Cuts, FormatCutTest, ::testing::ValuesIn(kCutCases),
                         [](const ::testing::TestParamInfo<CutCase>& test) { return test.param.name; });

// A text copied as it is ("%ls") is cut as the same text formatted with more to it.
TEST_P(FormatCutTest, APlainCopyCutsAsAFormattedText) {
    const CutCase& c = GetParam();
    const Formatted copied = Format(c.units, L"%ls", c.argument);
    const Formatted formatted = Format(c.units, L"%ls%ls", c.argument, L"");
    EXPECT_EQ(copied.fit, formatted.fit);
    EXPECT_EQ(copied.terminated, formatted.terminated);
    EXPECT_EQ(copied.stayedInside, formatted.stayedInside);
    EXPECT_EQ(copied.text, formatted.text);
}

TEST(FormatText, ACutBeforeAFirstHalfThatOpensTheFormatLeavesNothing) {
    const Formatted result = Format(2, L"\xD83C\xDFAE%d", 1);
    EXPECT_FALSE(result.fit);
    EXPECT_TRUE(result.terminated);
    EXPECT_EQ(result.text, L"");
}

TEST(FormatText, ZeroUnitsWriteNothing) {
    const Formatted result = Format(0, L"%ls", L"abc");
    EXPECT_FALSE(result.fit);
    EXPECT_FALSE(result.terminated);
    EXPECT_TRUE(result.stayedInside);
}

struct NumberCase {
    const char* name;
    std::wstring (*format)(size_t units);
    size_t units;
    const wchar_t* text;
};

template <typename Value> std::wstring With(const wchar_t* format, Value value, size_t units) {
    return Format(units, format, value).text;
}

const NumberCase kNumberCases[] = {
    {"Percent", [](size_t u) { return With(L"%.1f%%", 42.26, u); }, 32, L"42.3%"},
    {"RoundedPercent", [](size_t u) { return With(L"%.1f%%", 99.96, u); }, 32, L"100.0%"},
    {"SignedDifference", [](size_t u) { return With(L"%+.2f", 4.5, u); }, 32, L"+4.50"},
    {"NegativeDifference", [](size_t u) { return With(L"%+.2f", -0.127, u); }, 32, L"-0.13"},
    {"Integer", [](size_t u) { return With(L"%d", -2147483647 - 1, u); }, 32, L"-2147483648"},
    {"UnsignedLong", [](size_t u) { return With(L"%lu Hz", 4294967295ul, u); }, 32, L"4294967295 Hz"},
    {"PaddedHex", [](size_t u) { return With(L"%08lx", 0xabcdul, u); }, 32, L"0000abcd"},
    {"HugeFigureCut", [](size_t u) { return With(L"%.2f", 1e300, u); }, 8, L"1000000"},
    {"DigitsCutBeforeTheDecimals", [](size_t u) { return With(L"%.2f", 123456.789, u); }, 7, L"123456"},
};

class FormatNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumberTest, NumbersReadAsOnBothBuilds) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(c.format(c.units), c.text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, FormatNumberTest, ::testing::ValuesIn(kNumberCases),
                         [](const ::testing::TestParamInfo<NumberCase>& test) { return test.param.name; });

TEST(FormatText, SeveralArgumentsAndTheArrayForm) {
    wchar_t text[32];
    EXPECT_TRUE(FormatText(text, L"%ls %d / %d %ls%%", L"page", 2, 4, L"at"));
    EXPECT_STREQ(text, L"page 2 / 4 at%");
    wchar_t small[8];
    EXPECT_FALSE(FormatText(small, L"%ls    /    %ls", L"Intel", L"Balanced"));
    EXPECT_STREQ(small, L"Intel  ");
}

TEST(FormatText, ATextLongerThanTheFirstRoomIsStillCutFromItsStart) {
    const std::wstring value(5000, L'v');
    const Formatted result = Format(1000, L"%ls!", (value + L"end").c_str());
    EXPECT_FALSE(result.fit);
    EXPECT_TRUE(result.stayedInside);
    EXPECT_EQ(result.text, std::wstring(999, L'v'));
}

// A va_list passed on, as a caller with its own variadic wrapper would.
bool FormatThrough(wchar_t* buffer, size_t units, const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool fit = FormatTextV(buffer, units, format, arguments);
    va_end(arguments);
    return fit;
}

TEST(FormatText, TheListFormCutsAlike) {
    wchar_t text[6];
    EXPECT_FALSE(FormatThrough(text, 5, L"%ls-%d", L"abc\xD83C\xDFAE", 7));
    EXPECT_STREQ(text, L"abc");
    EXPECT_TRUE(FormatThrough(text, 6, L"%ls-%d", L"ab", 7));
    EXPECT_STREQ(text, L"ab-7");
}

} // namespace
