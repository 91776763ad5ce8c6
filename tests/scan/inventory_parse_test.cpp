#include "scan/inventory.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "scan/powershell_runner.h"
#include "support/system_test.h"

namespace {

std::vector<std::pair<PackageLine, std::wstring>> packageLines;

void RecordPackageLine(PackageLine kind, const wchar_t* value) {
    packageLines.emplace_back(kind, value);
}

class InventoryParseTest : public SystemTest {
  protected:
    void SetUp() override {
        SystemTest::SetUp();
        packageLines.clear();
    }
    static void Parse(const std::string& bytes) {
        ASSERT_LT(bytes.size(), sizeof PowerShellOutput);
        std::memcpy(PowerShellOutput, bytes.c_str(), bytes.size() + 1);
        PowerShellOutputLength = bytes.size();
        ParseInventoryOutput(RecordPackageLine);
    }
    static std::wstring Lookup(const wchar_t* key) { return LookupInventory(key); }
};

TEST_F(InventoryParseTest, LineFeedsCarriageReturnsAndBlankLinesParseAlike) {
    for (const std::string& output :
         {std::string("build=22631\ntype=1\ndone=1\n"), std::string("build=22631\r\ntype=1\r\ndone=1\r\n"),
          std::string("\r\n\r\nbuild=22631\r\n\r\n\ntype=1\r\r\ndone=1")}) {
        appState.inventory.count = 0;
        Parse(output);
        EXPECT_EQ(appState.inventory.count, 3);
        EXPECT_EQ(Lookup(L"build"), L"22631");
        EXPECT_EQ(Lookup(L"type"), L"1");
        EXPECT_EQ(Lookup(L"done"), L"1");
    }
}

TEST_F(InventoryParseTest, AKeyOf23UnitsIsStoredAndOneOf24Dropped) {
    const std::string key23(23, 'k');
    const std::string key24(24, 'k');
    Parse(key23 + "=short\r\n" + key24 + "=long\r\n");
    EXPECT_EQ(appState.inventory.count, 1);
    EXPECT_EQ(Lookup(std::wstring(23, L'k').c_str()), L"short");
    EXPECT_EQ(LookupInventory(std::wstring(24, L'k').c_str()), kUnavailable);
}

TEST_F(InventoryParseTest, KeyLengthsCountUtf16Units) {
    // U+1F600 needs two UTF-16 units: 21 + 2 units fit, 22 + 2 do not.
    const std::string emoji = "\xF0\x9F\x98\x80";
    Parse(std::string(21, 'a') + emoji + "=fits\n" + std::string(22, 'b') + emoji + "=too long\n");
    EXPECT_EQ(appState.inventory.count, 1);
    EXPECT_EQ(appState.inventory.keys[0][21], static_cast<wchar_t>(0xD83D));
    EXPECT_EQ(appState.inventory.keys[0][22], static_cast<wchar_t>(0xDE00));
    EXPECT_EQ(Lookup(appState.inventory.keys[0]), L"fits");
}

TEST_F(InventoryParseTest, AValueOf600UnitsIsCutTo511) {
    Parse("gpu0=" + std::string(600, 'v') + "\r\n");
    EXPECT_EQ(Lookup(L"gpu0"), std::wstring(511, L'v'));
}

TEST_F(InventoryParseTest, TheFirstOfTwoEqualKeysWins) {
    Parse("cpu=first\r\ncpu=second\r\n");
    EXPECT_EQ(appState.inventory.count, 2);
    EXPECT_EQ(Lookup(L"cpu"), L"first");
}

TEST_F(InventoryParseTest, KeysAreCaseSensitive) {
    Parse("Build=1\r\n");
    EXPECT_EQ(LookupInventory(L"build"), kUnavailable);
}

TEST_F(InventoryParseTest, ALineWithMalformedUtf8IsSkippedAndTheNextStillRead) {
    Parse("gpu0=Radeon \xC0\xAF\r\nvendor=AuthenticAMD\r\nboard=\xED\xA0\x80\r\ncores=8\r\n");
    EXPECT_EQ(appState.inventory.count, 2);
    EXPECT_EQ(LookupInventory(L"gpu0"), kUnavailable);
    EXPECT_EQ(Lookup(L"vendor"), L"AuthenticAMD");
    EXPECT_EQ(Lookup(L"cores"), L"8");
}

// PowerShell 7 prints a NUL that a value holds and goes on with the line and the
// lines after it: the value is read without it, and the rest of the output too.
TEST_F(InventoryParseTest, ANulInsideAValueIsLeftOutAndTheLinesAfterItStillRead) {
    const char output[] = "gpu0=Radeon\0 RX 7800\0\r\n\0model=Caf\xC3\xA9\0\0 PC\r\ndone=1\r\n";
    Parse(std::string(output, sizeof output - 1));
    EXPECT_EQ(Lookup(L"gpu0"), L"Radeon RX 7800");
    EXPECT_EQ(Lookup(L"model"), L"Caf\u00E9 PC");
    EXPECT_EQ(Lookup(L"done"), L"1");
    EXPECT_EQ(appState.inventory.count, 3);
}

TEST_F(InventoryParseTest, Utf8TextIsConverted) {
    Parse("model=Caf\xC3\xA9 PC\r\n");
    EXPECT_EQ(Lookup(L"model"), L"Caf\u00E9 PC");
}

TEST_F(InventoryParseTest, LinesOfMoreThan2047UnitsAreSkippedWhole) {
    Parse("net=" + std::string(2043, 'n') + "\r\n" + "disk=" + std::string(2043, 'd') + "\r\n");
    EXPECT_EQ(Lookup(L"net"), std::wstring(511, L'n')); // 2,047 units: read
    EXPECT_EQ(LookupInventory(L"disk"), kUnavailable);  // 2,048 units: skipped
}

TEST_F(InventoryParseTest, TheValueIsEverythingAfterTheFirstEqualsSign) {
    Parse("ram=a=b==c\r\n=empty key\r\nno separator\r\n");
    EXPECT_EQ(Lookup(L"ram"), L"a=b==c");
    EXPECT_EQ(Lookup(L""), L"empty key");
    EXPECT_EQ(appState.inventory.count, 2);
}

TEST_F(InventoryParseTest, AnEmptyValueReadsAsEmptyNotUnavailable) {
    Parse("capture=\r\n");
    const wchar_t* capture = LookupInventory(L"capture");
    EXPECT_NE(capture, kUnavailable);
    EXPECT_EQ(std::wstring(capture), L"");
    EXPECT_EQ(LookupInventoryNumber(L"capture"), 0);
}

TEST_F(InventoryParseTest, SeenAndPkgLinesGoToTheAppInventoryAndNeverCountTowards48) {
    std::string output;
    for (int i = 0; i < 48; ++i) {
        // 20 lines of keys the script does not print: as many as the store takes
        // besides a slot for each of the script's 28 own keys.
        if (i < 20) {
            output += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
        }
        output += "seen=Microsoft.App" + std::to_string(i) + "\r\n";
    }
    output += "pkg=Microsoft.Last_1_x64__8wekyb3d8bbwe\r\ndone=1\r\n";
    Parse(output);
    EXPECT_EQ(appState.inventory.count, 21);
    EXPECT_EQ(Lookup(L"key19"), L"19");
    EXPECT_EQ(Lookup(L"done"), L"1");
    EXPECT_EQ(LookupInventory(L"seen"), kUnavailable);
    ASSERT_EQ(packageLines.size(), 49u);
    EXPECT_EQ(packageLines[0], std::make_pair(PackageLine::Seen, std::wstring(L"Microsoft.App0")));
    EXPECT_EQ(packageLines[47], std::make_pair(PackageLine::Seen, std::wstring(L"Microsoft.App47")));
    EXPECT_EQ(packageLines[48],
              std::make_pair(PackageLine::Pkg, std::wstring(L"Microsoft.Last_1_x64__8wekyb3d8bbwe")));
}

// The store keeps a slot for every key of the script still to come: lines the
// script prints any number of times (one per display adapter) or that it never
// prints take only what is left, so done and the keys after them are read.
TEST_F(InventoryParseTest, ManyRepeatedLinesLeaveRoomForTheScriptsOwnKeys) {
    std::string output = "os=Windows\r\nbuild=22631\r\ntype=1\r\n";
    for (int i = 0; i < 60; ++i) {
        output += "gpu" + std::to_string(i) + "=Adapter " + std::to_string(i) + "\r\n";
    }
    output += "gpus=60\r\nstray=1\r\nbuild=22000\r\ncores=8\r\ncapture=\r\ndone=1\r\n";
    Parse(output);
    EXPECT_EQ(appState.inventory.count, 3 + 20 + 4); // 21 slots kept for script keys that never came
    EXPECT_EQ(Lookup(L"gpu19"), L"Adapter 19");
    EXPECT_EQ(LookupInventory(L"gpu20"), kUnavailable);
    EXPECT_EQ(Lookup(L"gpus"), L"60");
    EXPECT_EQ(LookupInventory(L"stray"), kUnavailable);
    EXPECT_EQ(Lookup(L"build"), L"22631");
    EXPECT_EQ(Lookup(L"cores"), L"8");
    EXPECT_EQ(Lookup(L"capture"), L"");
    EXPECT_EQ(Lookup(L"done"), L"1");
}

TEST_F(InventoryParseTest, OnlyTheExactSeenAndPkgKeysAreAppLines) {
    Parse("Seen=a\r\npkgs=b\r\n");
    EXPECT_TRUE(packageLines.empty());
    EXPECT_EQ(Lookup(L"Seen"), L"a");
    EXPECT_EQ(Lookup(L"pkgs"), L"b");
}

TEST_F(InventoryParseTest, ParsingAppendsToTheStore) {
    Parse("build=22631\r\n");
    Parse("type=1\r\n");
    EXPECT_EQ(appState.inventory.count, 2);
}

TEST_F(InventoryParseTest, AnEmptyStoreReadsUnavailableEverywhere) {
    EXPECT_EQ(LookupInventory(L"os"), kUnavailable);
    EXPECT_EQ(std::wstring(kUnavailable), L"Unavailable");
}

struct NumberCase {
    const wchar_t* text;
    int32_t value;
};

class LenientNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LenientNumberTest, ReadsBlanksSignAndLeadingDigits) {
    EXPECT_EQ(LenientNumber(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, LenientNumberTest,
                         ::testing::Values(NumberCase{L"22000", 22000}, NumberCase{L"  \t42", 42},
                                           NumberCase{L"-7 GB", -7}, NumberCase{L"+3", 3},
                                           NumberCase{L"1.5", 1}, NumberCase{L"", 0},
                                           NumberCase{L"Unavailable", 0}, NumberCase{L"x1", 0},
                                           NumberCase{L"- 5", 0}, NumberCase{L"007", 7},
                                           NumberCase{L"99999999999", INT32_MAX},
                                           NumberCase{L"-99999999999", INT32_MIN}));

} // namespace
