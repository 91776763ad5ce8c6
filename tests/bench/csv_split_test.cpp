#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/frame_csv.h"

namespace {

// Splits a copy of text; the fields as strings, or nothing for a malformed line.
struct Split {
    int count;
    std::vector<std::string> fields;
};

Split SplitText(const std::string& text) {
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    char* fields[kCsvFieldCapacity];
    const int count = SplitCsvLine(line.data(), fields);
    Split split{count, {}};
    for (int i = 0; i < count; ++i) {
        split.fields.emplace_back(fields[i]);
    }
    return split;
}

struct SplitCase {
    const char* name;
    std::string text;
    int count;
    std::vector<std::string> fields;
};

class SplitCsvLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCsvLineTest, GivesTheFieldsOrMinusOne) {
    const SplitCase& c = GetParam();
    const Split split = SplitText(c.text);
    EXPECT_EQ(split.count, c.count);
    if (c.count >= 0) {
        EXPECT_EQ(split.fields, c.fields);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCsvLineTest,
    ::testing::Values(SplitCase{"Empty", "", 1, {""}}, SplitCase{"Plain", "a,bc,d", 3, {"a", "bc", "d"}},
                      SplitCase{"LineFeedEnds", "a,b\n", 2, {"a", "b"}},
                      SplitCase{"CrLfEnds", "a,b\r\n", 2, {"a", "b"}},
                      SplitCase{"TextAfterCrIsIgnored", "a,b\rc,d,e", 2, {"a", "b"}},
                      SplitCase{"TrailingCommaGivesAnEmptyField", "a,b,", 3, {"a", "b", ""}},
                      SplitCase{"EmptyFields", ",,", 3, {"", "", ""}},
                      SplitCase{"QuotedWithCommaAndDoubledQuote",
                                "x,\"Big, \"\"Bad\"\" Game.exe\",y",
                                3,
                                {"x", "Big, \"Bad\" Game.exe", "y"}},
                      SplitCase{"QuotedHoldsCrAndLf", "\"a\r\nb\",c", 2, {"a\r\nb", "c"}},
                      SplitCase{"QuotedEmpty", "\"\",x", 2, {"", "x"}},
                      SplitCase{"QuotedAtTheEnd", "x,\"y\"", 2, {"x", "y"}},
                      SplitCase{"QuotedBeforeLineEnd", "\"y\"\r\n", 1, {"y"}},
                      SplitCase{"QuoteInsideAnUnquotedFieldIsOrdinary", "ab\"c,d", 2, {"ab\"c", "d"}},
                      SplitCase{"SpacesAreKept", " a , b ", 2, {" a ", " b "}},
                      SplitCase{"UnterminatedQuote", "a,\"bc", -1, {}},
                      SplitCase{"UnterminatedAfterDoubledQuote", "\"ab\"\"", -1, {}},
                      SplitCase{"TextAfterClosingQuote", "\"ab\"c,d", -1, {}},
                      SplitCase{"SpaceAfterClosingQuote", "\"ab\" ,d", -1, {}}),
    [](const ::testing::TestParamInfo<SplitCase>& test) { return test.param.name; });

std::string Fields(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i ? "," : "") + std::to_string(i);
    }
    return text;
}

TEST(SplitCsvLineLimit, TakesOneHundredAndTwentyEightFieldsAndNoMore) {
    const Split full = SplitText(Fields(128));
    ASSERT_EQ(full.count, 128);
    EXPECT_EQ(full.fields[127], "127");
    EXPECT_EQ(SplitText(Fields(129)).count, -1);
    EXPECT_EQ(SplitText(Fields(127) + ",").count, 128); // the trailing empty field is the 128th
    EXPECT_EQ(SplitText(Fields(128) + ",").count, -1);
}

TEST(SplitCsvLineInPlace, FieldsPointIntoTheLine) {
    char line[] = "ab,\"c\"\"d\",e";
    char* fields[kCsvFieldCapacity];
    ASSERT_EQ(SplitCsvLine(line, fields), 3);
    for (char* field : {fields[0], fields[1], fields[2]}) {
        EXPECT_GE(field, line);
        EXPECT_LT(field, line + sizeof line);
    }
    EXPECT_EQ(fields[1], line + 4); // right after the opening quote
}

struct ColumnCase {
    const char* name;
    std::string header;
    const char* column;
    int index;
};

class FindCsvColumnTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(FindCsvColumnTest, FindsTheFirstFieldEqualIgnoringAsciiCase) {
    const ColumnCase& c = GetParam();
    std::vector<char> line(c.header.begin(), c.header.end());
    line.push_back('\0');
    char* fields[kCsvFieldCapacity];
    const int count = SplitCsvLine(line.data(), fields);
    EXPECT_EQ(FindCsvColumn(fields, count, c.column), c.index);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, FindCsvColumnTest,
    ::testing::Values(ColumnCase{"Exact", "Application,MsBetweenPresents", "MsBetweenPresents", 1},
                      ColumnCase{"LowerCase", "application,msbetweenpresents", "MsBetweenPresents", 1},
                      ColumnCase{"UpperCase", "MSBETWEENPRESENTS", "MsBetweenPresents", 0},
                      ColumnCase{"FirstOfTwo", "FrameTime,frametime", "FrameTime", 0},
                      ColumnCase{"Quoted", "\"FrameTime\"", "FrameTime", 0},
                      ColumnCase{"PrefixIsNoMatch", "MsBetweenPresentsX,MsBetween", "MsBetweenPresents", -1},
                      ColumnCase{"SpaceIsNoMatch", " FrameTime", "FrameTime", -1},
                      ColumnCase{"OnlyAsciiFolds", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", -1},
                      ColumnCase{"MalformedHeader", "FrameTime,\"x", "FrameTime", -1}),
    [](const ::testing::TestParamInfo<ColumnCase>& test) { return test.param.name; });

TEST(FindCsvColumnCount, NoFieldsFindNothing) {
    char name[] = "FrameTime";
    char* fields[1] = {name};
    EXPECT_EQ(FindCsvColumn(fields, 0, "FrameTime"), -1);
    EXPECT_EQ(FindCsvColumn(fields, -1, "FrameTime"), -1);
    EXPECT_EQ(FindCsvColumn(fields, 1, "frametime"), 0);
}

} // namespace
