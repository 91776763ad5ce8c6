#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CompareCase {
    const wchar_t* left;
    const wchar_t* right;
    int sign; // of CompareAsciiNoCase
};

class CompareAsciiNoCaseTest : public ::testing::TestWithParam<CompareCase> {};

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST_P(CompareAsciiNoCaseTest, FoldsOnlyAsciiLetters) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(Sign(CompareAsciiNoCase(c.left, c.right)), c.sign);
    EXPECT_EQ(Sign(CompareAsciiNoCase(c.right, c.left)), -c.sign);
    EXPECT_EQ(EqualsAsciiNoCase(c.left, c.right), c.sign == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareAsciiNoCaseTest,
    ::testing::Values(CompareCase{L"Microsoft.BingNews", L"MICROSOFT.bingnews", 0}, CompareCase{L"", L"", 0},
                      CompareCase{L"chrome.exe", L"Chrome.EXE", 0},
                      CompareCase{L"Microsoft.BingNews", L"Microsoft.BingNewsX", -1},
                      // folded to lower case, as _wcsicmp does: '_' (0x5F) sorts before 'a'
                      CompareCase{L"a_", L"aB", -1},
                      // letters outside ASCII keep their own values
                      CompareCase{L"\u00C9", L"\u00E9", -1}, CompareCase{L"\u0130", L"i", 1}));

struct DecodeCase {
    const char* name;
    std::string bytes;
    bool valid;
    std::wstring units; // UTF-16 units, one a wchar_t
};

class DecodeUtf8Test : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, AcceptsOnlyWellFormedUtf8) {
    const DecodeCase& c = GetParam();
    wchar_t out[16];
    size_t units = 99;
    ASSERT_EQ(DecodeUtf8(c.bytes.data(), c.bytes.size(), out, 16, &units), c.valid);
    if (c.valid) {
        EXPECT_EQ(std::wstring(out, units), c.units);
        EXPECT_EQ(out[units], L'\0');
    }
}

std::wstring Units(std::initializer_list<unsigned> units) {
    std::wstring text;
    for (unsigned unit : units) {
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeUtf8Test,
    ::testing::Values(
        DecodeCase{"Ascii", "key=value", true, L"key=value"}, DecodeCase{"Empty", "", true, L""},
        DecodeCase{"TwoBytes", "\xC3\xA9", true, Units({0xE9})},
        DecodeCase{"ThreeBytes", "\xE2\x82\xAC", true, Units({0x20AC})},
        DecodeCase{"LastBmpCharacter", "\xEF\xBF\xBF", true, Units({0xFFFF})},
        DecodeCase{"ByteOrderMarkIsKept",
                   "\xEF\xBB\xBF"
                   "a",
                   true, Units({0xFEFF, 'a'})},
        DecodeCase{"FourBytesGiveASurrogatePair", "\xF0\x9F\x98\x80", true, Units({0xD83D, 0xDE00})},
        DecodeCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true, Units({0xDBFF, 0xDFFF})},
        DecodeCase{"StrayContinuation", "a\x80", false, L""},
        DecodeCase{"OverlongTwoBytes", "\xC0\x80", false, L""},
        DecodeCase{"OverlongC1", "\xC1\xBF", false, L""},
        DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", false, L""},
        DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", false, L""},
        DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", false, L""},
        DecodeCase{"AboveU10FFFF", "\xF4\x90\x80\x80", false, L""},
        DecodeCase{"LeadF5", "\xF5\x80\x80\x80", false, L""}, DecodeCase{"LeadFF", "\xFF", false, L""},
        DecodeCase{"TruncatedAtTheEnd", "ab\xE2\x82", false, L""},
        DecodeCase{"LeadFollowedByAscii",
                   "\xC2"
                   "A",
                   false, L""}),
    [](const ::testing::TestParamInfo<DecodeCase>& test) { return std::string(test.param.name); });

TEST(DecodeUtf8Capacity, NeedsRoomForTheTerminator) {
    wchar_t out[4];
    size_t units = 0;
    EXPECT_TRUE(DecodeUtf8("abc", 3, out, 4, &units));
    EXPECT_EQ(units, 3u);
    EXPECT_FALSE(DecodeUtf8("abcd", 4, out, 4, &units));
    // A pair needs both of its units and the terminator.
    EXPECT_FALSE(DecodeUtf8("ab\xF0\x9F\x98\x80", 6, out, 4, &units));
}

TEST(CopyText, CutsToTheCapacity) {
    wchar_t out[4] = {L'x', L'x', L'x', L'x'};
    CopyText(out, 4, L"abcdef");
    EXPECT_EQ(std::wstring(out), L"abc");
    CopyText(out, 4, L"z");
    EXPECT_EQ(std::wstring(out), L"z");
}

} // namespace
