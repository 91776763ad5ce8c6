#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/frame_csv.h"
#include "support/capture_text.h"

namespace {

using namespace capture_text;

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

TEST(FrameFigures, NinetyNineFramesOfSixteenAndOneOfFifty) {
    std::string bytes = kHeader + Rows(40, "16") + Row("50") + Rows(59, "16");
    FrameCapture capture;
    ASSERT_EQ(Read(bytes, &capture), FrameImportResult::Accepted);
    EXPECT_EQ(capture.intervalCount, 100);
    EXPECT_EQ(Fixed(capture.averageFps, 4), "61.1995");
    EXPECT_DOUBLE_EQ(capture.averageFps, 100000.0 / 1634.0);
    EXPECT_EQ(Fixed(capture.onePercentLowFps, 1), "20.0");
    EXPECT_EQ(capture.percentile99FrameMs, 16.0);
    EXPECT_EQ(Fixed(capture.durationSeconds, 3), "1.634");
    EXPECT_STREQ(capture.applicationName, "game.exe");
}

TEST(FrameFigures, TwoHundredFiftyFramesWithThreeSlowOnes) {
    std::string bytes = kHeader + Row("30") + Rows(100, "10") + Row("40") + Rows(147, "10") + Row("20");
    FrameCapture capture;
    ASSERT_EQ(Read(bytes, &capture), FrameImportResult::Accepted);
    EXPECT_EQ(capture.intervalCount, 250);
    EXPECT_EQ(Fixed(capture.onePercentLowFps, 3), "33.333"); // 1,000 x 3 / 90
    EXPECT_EQ(capture.averageFps, 97.65625);
    EXPECT_EQ(capture.percentile99FrameMs, 20.0); // sorted index 247
    EXPECT_EQ(Fixed(capture.durationSeconds, 2), "2.56");
}

// The figures as a full ascending sort gives them.
FrameCapture SortedReference(std::vector<double> values) {
    double sum = 0.0;
    for (double value : values) {
        sum += value;
    }
    std::sort(values.begin(), values.end());
    const int n = static_cast<int>(values.size());
    const int h = (n + 99) / 100;
    double slowest = 0.0;
    for (int i = n - h; i < n; ++i) {
        slowest += values[i];
    }
    FrameCapture reference{};
    reference.averageFps = 1000.0 * n / sum;
    reference.onePercentLowFps = 1000.0 * h / slowest;
    reference.percentile99FrameMs = values[(99 * n + 99) / 100 - 1];
    reference.durationSeconds = sum / 1000.0;
    reference.intervalCount = n;
    return reference;
}

TEST(FrameFigures, EqualAFullSortForManySizesAndSpreads) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 60; ++round) {
        const int n = round < 20 ? 100 + round * 7 : std::uniform_int_distribution<int>(100, 30000)(random);
        // Few distinct values in some rounds, so ties cross the 1% boundary.
        const int distinct = round % 3 == 0 ? 4 : 100000;
        std::uniform_int_distribution<int> pick(1, distinct);
        std::vector<double> values;
        std::string bytes = "MsBetweenPresents\n";
        for (int i = 0; i < n; ++i) {
            const std::string text = Fixed(pick(random) * 0.0137 + 3.0, 4);
            values.push_back(std::strtod(text.c_str(), nullptr));
            bytes += text + "\n";
        }
        FrameCapture capture;
        ASSERT_EQ(Read(bytes, &capture), FrameImportResult::Accepted) << n;
        const FrameCapture reference = SortedReference(values);
        EXPECT_EQ(capture.intervalCount, reference.intervalCount);
        EXPECT_EQ(capture.averageFps, reference.averageFps) << n;
        EXPECT_EQ(capture.onePercentLowFps, reference.onePercentLowFps) << n;
        EXPECT_EQ(capture.percentile99FrameMs, reference.percentile99FrameMs) << n;
        EXPECT_EQ(capture.durationSeconds, reference.durationSeconds) << n;
    }
}

TEST(FrameValues, ReadExactlyAsStrtodReadsThem) {
    std::mt19937 random(7);
    std::vector<std::string> texts = {"16",
                                      "16.",
                                      ".5",
                                      "0016.6670",
                                      "0.001",
                                      "59999.9999999999999",
                                      "17.59230000000000",
                                      "4503.599627370497",
                                      "9007.199254740993",
                                      "1.0000000000000002220446",
                                      "1e1",
                                      "2.5E+1",
                                      "0x10",
                                      " 7.25",
                                      "\t8"};
    for (int i = 0; i < 300; ++i) {
        const int decimals = std::uniform_int_distribution<int>(0, 18)(random);
        texts.push_back(Fixed(std::uniform_real_distribution<double>(1.0, 60000.0)(random), decimals));
    }
    for (const std::string& text : texts) {
        std::string bytes = "MsBetweenPresents\n";
        for (int i = 0; i < 100; ++i) {
            bytes += text + "\n";
        }
        FrameCapture capture;
        ASSERT_EQ(Read(bytes, &capture), FrameImportResult::Accepted) << text;
        EXPECT_EQ(capture.percentile99FrameMs, std::strtod(text.c_str(), nullptr)) << text;
    }
}

// Long frames exactly where evenly spaced samples of a large capture look, and
// nowhere else, leave fewer long frames above the samples' bound than the
// slowest 1% holds; the figures still equal a full sort's.
TEST(FrameFigures, SlowestFramesOnlyWhereSamplesLookEqualAFullSort) {
    for (const int n : {16384, 20480, 100000}) {
        for (const int stride : {1024, 2048, 512}) {
            std::vector<double> values(static_cast<size_t>(n));
            std::string bytes = "MsBetweenPresents\n";
            for (int i = 0; i < n; ++i) {
                const bool sampled = static_cast<int64_t>(i) * stride % n < stride;
                const std::string text =
                    sampled ? std::to_string(100 + i % 997) : Fixed(1.0 + (i % 89) * 0.01, 2);
                values[static_cast<size_t>(i)] = std::strtod(text.c_str(), nullptr);
                bytes += text + "\n";
            }
            FrameCapture capture;
            ASSERT_EQ(Read(bytes, &capture), FrameImportResult::Accepted) << n;
            const FrameCapture reference = SortedReference(values);
            EXPECT_EQ(capture.onePercentLowFps, reference.onePercentLowFps) << n << " " << stride;
            EXPECT_EQ(capture.percentile99FrameMs, reference.percentile99FrameMs) << n << " " << stride;
        }
    }
}

struct FileCase {
    const char* name;
    std::function<std::string()> bytes;
    FrameImportResult result;
    int intervals; // when accepted
};

class FrameFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(FrameFileTest, IsAcceptedOrRefusedWithTheRightMessage) {
    const FileCase& c = GetParam();
    FrameCapture capture;
    const FrameImportResult result = Read(c.bytes(), &capture);
    ASSERT_EQ(result, c.result);
    if (result == FrameImportResult::Accepted) {
        EXPECT_EQ(capture.intervalCount, c.intervals);
    }
}

constexpr FrameImportResult kAccepted = FrameImportResult::Accepted;
constexpr FrameImportResult kFormat = FrameImportResult::FormatRefused;
constexpr FrameImportResult kMixed = FrameImportResult::MixedCapture;

std::string OnlyValues(int count, const std::string& first = "") {
    std::string bytes = "MsBetweenPresents\n" + first;
    bytes.reserve(bytes.size() + 2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        bytes += "1\n";
    }
    return bytes;
}

// A row of exactly length bytes with its LF, padded in an ignored column.
std::string RowOfLength(size_t length) {
    const std::string start = "game.exe,4120,0x1A2B,16,";
    return start + std::string(length - start.size() - 1, 'x') + "\n";
}

const std::string kPaddedHeader = "Application,ProcessID,SwapChainAddress,MsBetweenPresents,Padding\n";
const std::string kPaddedRows = [] {
    std::string rows;
    for (int i = 0; i < 99; ++i) {
        rows += "game.exe,4120,0x1A2B,16,x\n";
    }
    return rows;
}();

INSTANTIATE_TEST_SUITE_P(
    FirstRow, FrameFileTest,
    ::testing::Values(
        FileCase{"NaThenHundred", [] { return kHeader + Row("NA") + Rows(100, "16"); }, kAccepted, 100},
        FileCase{"EmptyThenHundred", [] { return kHeader + Row("") + Rows(100, "16"); }, kAccepted, 100},
        FileCase{"ZeroThenHundred", [] { return kHeader + Row("0") + Rows(100, "16"); }, kAccepted, 100},
        FileCase{"ZeroPointZeroThenHundred", [] { return kHeader + Row("0.000") + Rows(100, "16"); },
                 kAccepted, 100},
        FileCase{"NaOnTheSecondRow", [] { return kHeader + Row("16") + Row("NA") + Rows(100, "16"); },
                 kFormat, 0},
        FileCase{"EmptyOnTheSecondRow", [] { return kHeader + Row("16") + Row("") + Rows(100, "16"); },
                 kFormat, 0},
        FileCase{"ZeroOnTheSecondRow", [] { return kHeader + Row("16") + Row("0") + Rows(100, "16"); },
                 kFormat, 0},
        FileCase{"LowerCaseNa", [] { return kHeader + Row("na") + Rows(100, "16"); }, kFormat, 0}),
    [](const ::testing::TestParamInfo<FileCase>& test) { return test.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Counts, FrameFileTest,
    ::testing::Values(
        FileCase{"NinetyNine", [] { return Capture(99); }, kFormat, 0},
        FileCase{"Hundred", [] { return Capture(100); }, kAccepted, 100},
        FileCase{"NinetyNineAfterNa", [] { return kHeader + Row("NA") + Rows(99, "16"); }, kFormat, 0},
        FileCase{"FiveHundredThousand", [] { return OnlyValues(500000); }, kAccepted, 500000},
        FileCase{"FiveHundredThousandAndOne", [] { return OnlyValues(500001); }, kFormat, 0},
        FileCase{"RowsFiveHundredThousandAndOneFirstNa", [] { return OnlyValues(500000, "NA\n"); }, kAccepted,
                 500000},
        FileCase{"RowsFiveHundredThousandAndTwoFirstNa", [] { return OnlyValues(500001, "NA\n"); }, kFormat,
                 0},
        FileCase{"BlankLinesDoNotCountAsRows", [] { return OnlyValues(500000, "NA\n\n\r\n") + "\n\n\r\n"; },
                 kAccepted, 500000},
        FileCase{"EmptyFile", [] { return std::string(); }, kFormat, 0},
        FileCase{"HeaderOnly", [] { return kHeader; }, kFormat, 0}),
    [](const ::testing::TestParamInfo<FileCase>& test) { return test.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Values, FrameFileTest,
    ::testing::Values(
        FileCase{"BelowAThousandth", [] { return Capture(100) + Row("0.0009"); }, kFormat, 0},
        FileCase{"AThousandth", [] { return Capture(100) + Row("0.001"); }, kAccepted, 101},
        FileCase{"Negative", [] { return Capture(100) + Row("-16"); }, kFormat, 0},
        FileCase{"NegativeZeroOnTheFirstRow", [] { return kHeader + Row("-0") + Rows(100, "16"); }, kAccepted,
                 100},
        FileCase{"SixtyThousand", [] { return Capture(100) + Row("60000"); }, kAccepted, 101},
        FileCase{"JustAboveSixtyThousand", [] { return Capture(100) + Row("60000.0001"); }, kFormat, 0},
        FileCase{"Infinite", [] { return Capture(100) + Row("inf"); }, kFormat, 0},
        FileCase{"NotANumber", [] { return Capture(100) + Row("nan"); }, kFormat, 0},
        FileCase{"NotNumeric", [] { return Capture(100) + Row("fast"); }, kFormat, 0},
        FileCase{"Unit", [] { return Capture(100) + Row("16ms"); }, kFormat, 0},
        FileCase{"SpaceAfter", [] { return Capture(100) + Row("16 "); }, kFormat, 0},
        FileCase{"SpaceBefore", [] { return Capture(100) + Row(" 16"); }, kAccepted, 101},
        FileCase{"CommaAsDecimalMark", [] { return Capture(100) + Row("\"16,5\""); }, kFormat, 0},
        FileCase{"Exponent", [] { return Capture(100) + Row("1.6e1"); }, kAccepted, 101}),
    [](const ::testing::TestParamInfo<FileCase>& test) { return test.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Header, FrameFileTest,
    ::testing::Values(
        FileCase{"NoValueColumn", [] { return "Application,MsUntilDisplayed\n" + Rows(100, "16"); }, kFormat,
                 0},
        FileCase{
            "LowerCaseHeader",
            [] { return "application,processid,swapchainaddress,msbetweenpresents\n" + Rows(100, "16"); },
            kAccepted, 100},
        FileCase{"FrameTime",
                 [] { return "Application,ProcessID,SwapChainAddress,FrameTime\n" + Rows(100, "16"); },
                 kAccepted, 100},
        FileCase{"BothValueColumnsUseMsBetweenPresents",
                 [] {
                     std::string bytes = "FrameTime,MsBetweenPresents\n";
                     for (int i = 0; i < 100; ++i) {
                         bytes += "oops,16\n";
                     }
                     return bytes;
                 },
                 kAccepted, 100},
        FileCase{"ByteOrderMark", [] { return "\xEF\xBB\xBF" + Capture(100); }, kAccepted, 100},
        // Only the header's mark is skipped: on a data line it is part of the name.
        FileCase{"ByteOrderMarkOnADataLine", [] { return Capture(100) + "\xEF\xBB\xBF" + Row("16"); }, kMixed,
                 0},
        FileCase{"MalformedHeader", [] { return "\"MsBetweenPresents\n" + Rows(100, "16"); }, kFormat, 0},
        FileCase{"CarriageReturnsOnly",
                 [] {
                     std::string bytes = "Application,MsBetweenPresents\r";
                     for (int i = 0; i < 200; ++i) {
                         bytes += "game.exe,16\r";
                     }
                     return bytes;
                 },
                 kFormat, 0},
        FileCase{"CrLfLineEnds",
                 [] {
                     std::string bytes = "Application,MsBetweenPresents\r\n";
                     for (int i = 0; i < 100; ++i) {
                         bytes += "game.exe,16\r\n";
                     }
                     return bytes;
                 },
                 kAccepted, 100},
        FileCase{"NoFinalLineEnd", [] { return Capture(99) + "game.exe,4120,0x1A2B,16"; }, kAccepted, 100}),
    [](const ::testing::TestParamInfo<FileCase>& test) { return test.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Identity, FrameFileTest,
    ::testing::Values(
        FileCase{"TwoSwapChains", [] { return Capture(100) + Row("16", "game.exe", "4120", "0x1A2C"); },
                 kMixed, 0},
        FileCase{"TwoProcessIds", [] { return Capture(100) + Row("16", "game.exe", "4121"); }, kMixed, 0},
        FileCase{"TwoApplications", [] { return Capture(100) + Row("16", "other.exe"); }, kMixed, 0},
        FileCase{"ApplicationCaseMatters", [] { return Capture(100) + Row("16", "Game.exe"); }, kMixed, 0},
        FileCase{"NoIdentityColumns", [] { return OnlyValues(100); }, kAccepted, 100},
        FileCase{"ApplicationOf255Bytes",
                 [] {
                     return kHeader + Row("NA", std::string(255, 'a')) + std::string(255, 'a') +
                            ",4120,0x1A2B,16\n" + [] {
                                std::string rows;
                                for (int i = 0; i < 99; ++i) {
                                    rows += Row("16", std::string(255, 'a'));
                                }
                                return rows;
                            }();
                 },
                 kAccepted, 100},
        FileCase{"ApplicationOf256Bytes",
                 [] { return kHeader + Row("16", std::string(256, 'a')) + Rows(100, "16"); }, kFormat, 0},
        FileCase{"EmptyApplication", [] { return kHeader + Row("16", "") + Rows(100, "16"); }, kFormat, 0},
        FileCase{"EmptyProcessId", [] { return Capture(100) + Row("16", "game.exe", ""); }, kFormat, 0},
        FileCase{"ProcessIdOf63Bytes",
                 [] {
                     std::string rows = kHeader;
                     for (int i = 0; i < 100; ++i) {
                         rows += Row("16", "game.exe", std::string(63, '7'));
                     }
                     return rows;
                 },
                 kAccepted, 100},
        FileCase{"ProcessIdOf64Bytes", [] { return kHeader + Row("16", "game.exe", std::string(64, '7')); },
                 kFormat, 0},
        FileCase{"SwapChainOf128Bytes",
                 [] { return kHeader + Row("16", "game.exe", "4120", std::string(128, 'f')); }, kFormat, 0},
        // Application is checked before ProcessID, ProcessID before SwapChainAddress.
        FileCase{"OtherApplicationBeforeEmptyProcessId",
                 [] { return Capture(100) + Row("16", "other.exe", ""); }, kMixed, 0},
        FileCase{"EmptyProcessIdBeforeOtherSwapChain",
                 [] { return Capture(100) + Row("16", "game.exe", "", "0x9"); }, kFormat, 0},
        FileCase{"IdentityOnTheNaRowCounts",
                 [] { return kHeader + Row("NA", "other.exe") + Rows(100, "16"); }, kMixed, 0}),
    [](const ::testing::TestParamInfo<FileCase>& test) { return test.param.name; });

// A later row whose identity differs in any one byte, wherever it lies in the
// fields, is another application, process or swap chain; spellings of the same
// values (quoted or not) are not.
TEST(FrameIdentity, EveryByteOfTheIdentityFieldsCounts) {
    for (const size_t nameLength : {1, 6, 13, 29, 45, 80, 255}) {
        const std::string name(nameLength, 'g');
        const std::string processId = "41207";
        const std::string swapChain = "0x000001F2A3B4C5D0";
        const std::string same = kHeader + Row("NA", name, processId, swapChain) + [&] {
            std::string rows;
            for (int i = 0; i < 100; ++i) {
                rows += Row("16", name, processId, swapChain);
            }
            return rows;
        }();
        FrameCapture capture;
        ASSERT_EQ(Read(same, &capture), FrameImportResult::Accepted) << nameLength;
        const std::string identity = name + "," + processId + "," + swapChain;
        for (size_t at = 0; at < identity.size(); ++at) {
            if (identity[at] == ',') {
                continue;
            }
            std::string other = identity;
            other[at] = other[at] == '1' ? '2' : '1';
            EXPECT_EQ(Read(same + other + ",16\n" + Rows(5, "16"), &capture), FrameImportResult::MixedCapture)
                << nameLength << " " << at;
        }
    }
    const std::vector<std::string> spellings = {"\"game.exe\",4120,0x1A2B", "game.exe,\"4120\",0x1A2B",
                                                "\"game.exe\",\"4120\",\"0x1A2B\""};
    for (const std::string& spelling : spellings) {
        FrameCapture capture;
        EXPECT_EQ(Read(Capture(100) + spelling + ",16\n" + Rows(5, "16"), &capture),
                  FrameImportResult::Accepted)
            << spelling;
    }
    // Unquoting a doubled quote leaves the row's bytes other than the value's.
    const std::string quoted = "\"a \"\"b\"\" c.exe\",4120,0x1A2B,16\n";
    const std::string rows = "Application,ProcessID,SwapChainAddress,MsBetweenPresents\n" + [&] {
        std::string all;
        for (int i = 0; i < 100; ++i) {
            all += quoted;
        }
        return all;
    }();
    FrameCapture capture;
    EXPECT_EQ(Read(rows, &capture), FrameImportResult::Accepted);
    EXPECT_EQ(Read(rows + "\"a \"\"b\"\" d.exe\",4120,0x1A2B,16\n", &capture),
              FrameImportResult::MixedCapture);
    EXPECT_EQ(Read(rows + "\"a \"\"b\"\"\" c.exe\",4120,0x1A2B,16\n", &capture),
              FrameImportResult::FormatRefused);
}

// Identity columns far apart, with other columns between them.
TEST(FrameIdentity, ColumnsApartAreComparedToo) {
    const std::string filler = "1,2,3,4,5,6,7,8,9,10,";
    std::string bytes = "Application,A,B,C,D,E,F,G,H,I,J,MsBetweenPresents,ProcessID\n";
    for (int i = 0; i < 100; ++i) {
        bytes += "game.exe," + filler + std::to_string(16 + i % 3) + ",4120\n";
    }
    FrameCapture capture;
    EXPECT_EQ(Read(bytes, &capture), FrameImportResult::Accepted);
    EXPECT_EQ(Read(bytes + "game.exe," + filler + "16,4121\n", &capture), FrameImportResult::MixedCapture);
    EXPECT_EQ(Read(bytes + "game.exf," + filler + "16,4120\n", &capture), FrameImportResult::MixedCapture);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FrameFileTest,
    ::testing::Values(
        FileCase{"QuotedApplicationWithCommaAndDoubledQuote",
                 [] {
                     std::string rows = kHeader;
                     for (int i = 0; i < 100; ++i) {
                         rows += Row("16", "\"Big, \"\"Bad\"\" Game.exe\"");
                     }
                     return rows;
                 },
                 kAccepted, 100},
        FileCase{"UnterminatedQuote", [] { return Capture(100) + "\"game.exe,4120,0x1A2B,16\n"; }, kFormat,
                 0},
        FileCase{"TextAfterClosingQuote", [] { return Capture(100) + "\"game\".exe,4120,0x1A2B,16\n"; },
                 kFormat, 0},
        FileCase{"TrailingComma", [] { return Capture(100) + "game.exe,4120,0x1A2B,16,\n"; }, kFormat, 0},
        FileCase{"FieldMissing", [] { return Capture(100) + "game.exe,4120,16\n"; }, kFormat, 0},
        FileCase{"LineOf16382Bytes", [] { return kPaddedHeader + kPaddedRows + RowOfLength(16382); },
                 kAccepted, 100},
        FileCase{"LineOf16383Bytes", [] { return kPaddedHeader + kPaddedRows + RowOfLength(16383); }, kFormat,
                 0},
        FileCase{"LineOf40000Bytes", [] { return kPaddedHeader + kPaddedRows + RowOfLength(40000); }, kFormat,
                 0},
        FileCase{"LongBlankLineIsBlank",
                 [] {
                     return kPaddedHeader + kPaddedRows + "\r" + std::string(300, ' ') + "\n" +
                            RowOfLength(50);
                 },
                 kAccepted, 100}),
    [](const ::testing::TestParamInfo<FileCase>& test) { return test.param.name; });

TEST(FrameFileName, IsTheApplicationColumnUnquoted) {
    std::string bytes = kHeader;
    for (int i = 0; i < 100; ++i) {
        bytes += Row("16", "\"Big, \"\"Bad\"\" Game.exe\"");
    }
    FrameCapture capture;
    ASSERT_EQ(Read(bytes, &capture), kAccepted);
    EXPECT_STREQ(capture.applicationName, "Big, \"Bad\" Game.exe");

    ASSERT_EQ(Read(OnlyValues(100), &capture), kAccepted);
    EXPECT_STREQ(capture.applicationName, "");
}

// A source that hands out a few bytes per call, and can fail after some.
struct Trickle {
    std::string bytes;
    size_t position;
    size_t step;
    size_t failAt; // a read reaching this offset fails
};

size_t ReadTrickle(void* context, char* buffer, size_t capacity, bool* failed) {
    Trickle& trickle = *static_cast<Trickle*>(context);
    if (trickle.position >= trickle.failAt) {
        *failed = true;
        return 0;
    }
    const size_t take = std::min(
        {capacity, trickle.step, trickle.bytes.size() - trickle.position, trickle.failAt - trickle.position});
    std::copy_n(trickle.bytes.data() + trickle.position, take, buffer);
    trickle.position += take;
    return take;
}

TEST(FrameSource, LinesSpanningReadsGiveTheSameFigures) {
    const std::string bytes = kHeader + Rows(150, "16.25") + Row("40") + Rows(99, "9.5");
    FrameCapture whole;
    ASSERT_EQ(Read(bytes, &whole), kAccepted);
    for (size_t step : {1, 3, 7, 64}) {
        Trickle trickle{bytes, 0, step, SIZE_MAX};
        FrameCapture pieces;
        ASSERT_EQ(ReadFrameCapture(ByteSource{ReadTrickle, &trickle}, &pieces), kAccepted) << step;
        EXPECT_EQ(pieces.averageFps, whole.averageFps);
        EXPECT_EQ(pieces.onePercentLowFps, whole.onePercentLowFps);
        EXPECT_EQ(pieces.intervalCount, whole.intervalCount);
    }
}

// Lines that lie whole in one read are split where they lie; lines that span
// reads are copied first. Both must read every file alike.
TEST(FrameSource, LinesInOneReadAndAcrossReadsAreReadAlike) {
    const std::string padded = kPaddedHeader + kPaddedRows;
    const std::vector<std::string> files = {
        Capture(120),
        Capture(100) + "game.exe,4120,0x1A2B,\"16\n\"\n" + Rows(5, "16"),  // an LF inside quotes
        Capture(100) + "game.exe,4120,0x1A2B,\"16\r\"\n",                  // a CR inside quotes
        Capture(100) + "game.exe,4120,0x1A2B,16\rjunk,x\n",                // text after a CR
        Capture(100) + std::string("game.exe,4120,0x1A2B,16\0junk\n", 29), // a NUL inside a line
        Capture(100) + std::string("game.exe,4120,0x1A2B,\"16\0\"\n", 27),
        padded + "\r" + std::string(20000, ' ') + "\n" + RowOfLength(50), // a blank line over 16,383 bytes
        padded + "\r" + std::string(16382, ' ') + "game.exe,4120,0x1A2B,16,x\n", // its second piece is a row
        padded + RowOfLength(16382) + RowOfLength(16383),
        padded + RowOfLength(70000),
        Capture(100) + "\"game.exe\",4120,0x1A2B,\"1\"\"6\"\n",
    };
    for (size_t i = 0; i < files.size(); ++i) {
        FrameCapture whole;
        const FrameImportResult expected = Read(files[i], &whole);
        for (size_t step : {1, 7, 4096}) {
            Trickle trickle{files[i], 0, step, SIZE_MAX};
            FrameCapture pieces;
            ASSERT_EQ(ReadFrameCapture(ByteSource{ReadTrickle, &trickle}, &pieces), expected)
                << i << " " << step;
            if (expected == kAccepted) {
                EXPECT_EQ(pieces.intervalCount, whole.intervalCount) << i;
                EXPECT_EQ(pieces.averageFps, whole.averageFps) << i;
            }
        }
    }
    // What fgets makes of them.
    FrameCapture capture;
    EXPECT_EQ(Read(files[1], &capture), kFormat);
    EXPECT_EQ(Read(files[2], &capture), kFormat); // "16\r" is not a number
    EXPECT_EQ(Read(files[3], &capture), kAccepted);
    EXPECT_EQ(capture.intervalCount, 101);
    EXPECT_EQ(Read(files[4], &capture), kAccepted);
    EXPECT_EQ(Read(files[5], &capture), kFormat);
    EXPECT_EQ(Read(files[6], &capture), kFormat); // the second piece holds one field
    EXPECT_EQ(Read(files[7], &capture), kAccepted);
    EXPECT_EQ(capture.intervalCount, 100);
    EXPECT_EQ(Read(files[8], &capture), kFormat);
    EXPECT_EQ(Read(files[10], &capture), kFormat); // "1"6" is no number
}

TEST(FrameSource, AReadErrorRefusesTheFileWithTheFormatMessage) {
    const std::string bytes = Capture(300);
    // After 300 good rows; a line half read when the error comes is dropped,
    // so its other application does not make it a mixed capture.
    for (const std::string& tail : {std::string(), Row("16", "other.exe")}) {
        Trickle trickle{bytes + tail, 0, 100, bytes.size() + tail.size() / 2};
        FrameCapture capture;
        EXPECT_EQ(ReadFrameCapture(ByteSource{ReadTrickle, &trickle}, &capture), kFormat);
    }
    Trickle atOnce{bytes, 0, 100, 0};
    FrameCapture capture;
    EXPECT_EQ(ReadFrameCapture(ByteSource{ReadTrickle, &atOnce}, &capture), kFormat);
}

TEST(FrameSource, TheCLibraryStreamReadsAFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string bytes = kHeader + Rows(40, "16") + Row("50") + Rows(59, "16");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    FrameCapture capture;
    EXPECT_EQ(ReadFrameCapture(StdioByteSource(file), &capture), kAccepted);
    EXPECT_EQ(capture.intervalCount, 100);
    EXPECT_DOUBLE_EQ(capture.averageFps, 100000.0 / 1634.0);
    std::fclose(file);
}

} // namespace
