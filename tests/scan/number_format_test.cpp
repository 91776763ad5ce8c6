// One number format on every screen: the inventory as the script prints it on a
// German and on a French Windows (the stand-in profiles, which e2e.real_powershell
// holds to PowerShell 7 under de-DE and fr-FR) beside the figures the program
// formats itself, on the System overview and the Benchmark.
#include <algorithm>
#include <cwchar>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "scan/inventory.h"
#include "scan_fixture.h"
#include "support/canvas_recording.h"
#include "ui/frame.h"

namespace {

using namespace canvas_recording;

// The [inventory] lines of a stand-in profile, as the script prints them (the
// package lines, which hold no number, left out).
std::string ProfileInventory(const std::string& profile) {
    const std::string here = __FILE__;
    std::ifstream file(here.substr(0, here.find_last_of('/')) + "/../../tools/standins/profiles/" + profile +
                           ".profile",
                       std::ios::binary);
    std::string output;
    bool inside = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] == '[') {
            inside = line == "[inventory]";
        } else if (inside && !line.empty() && line[0] != '#' && line[0] != '*') {
            output += line + "\r\n";
        }
    }
    return output;
}

// A number written in a European format rather than the program's: a decimal
// comma, a dot between digit groups, or a (narrow) no-break space between them.
bool HasLocalisedNumber(const std::wstring& text) {
    static const std::wregex localised(
        L"[0-9](,[0-9]{1,2}([^0-9]|$)|\\.[0-9]{3}([^0-9.]|$)|[\u00A0\u202F][0-9])");
    return std::regex_search(text, localised);
}

TEST(NumberFormat, TheDetectorFindsTheGermanAndTheFrenchFormats) {
    for (const wchar_t* text : {L"31,2 GB usable", L"dwm     /     1,4% CPU", L"D: 1.204 of 1.863 GB free",
                                L"D: 1\u202F204 of 1\u202F863 GB free", L"1\u00A0204"}) {
        EXPECT_TRUE(HasLocalisedNumber(text)) << std::string(text, text + std::wcslen(text));
    }
    for (const wchar_t* text : {L"31.2 GB usable", L"D: 1,204 of 1,863 GB free", L"31.0.101.4255", L"13.29%",
                                L"Fernhollow NVMe 1TB, Fernhollow NVMe 2TB", L"6000 / 6000"}) {
        EXPECT_FALSE(HasLocalisedNumber(text)) << std::string(text, text + std::wcslen(text));
    }
}

struct WindowsCase {
    const char* name;
    const char* profile; // printed alike under de-DE and fr-FR
    std::vector<std::wstring> rows;
};

class NumberFormatTest : public ScanTest, public ::testing::WithParamInterface<WindowsCase> {
  protected:
    void Show(PageId page, int subPage) {
        ShowIdleEligiblePage(page);
        appState.pageIndex = subPage;
        PaintFrame();
    }
};

TEST_P(NumberFormatTest, TheOverviewAndTheBenchmarkShowOneFormat) {
    machine().powerShell.outputReplaced = true;
    machine().powerShell.replacementOutput = ProfileInventory(GetParam().profile);
    RunScan();
    ASSERT_EQ(scan().eligible, 1);
    appState.liveUsage = {14.8, 3.25, 41.0};
    UsageCapture& before = appState.storedCaptures[0];
    before = UsageCapture{};
    before.sampleTicks = 30;
    before.cpuReadings = before.gpuReadings = before.ramReadings = 30;
    before.cpuSum = 13.29 * 30;
    before.gpuSum = 1.5 * 30;
    before.ramSum = 40.15 * 30;

    std::vector<std::wstring> texts;
    for (int subPage = 0; subPage < 4; ++subPage) {
        Show(PageSystemOverview, subPage);
        const std::vector<std::wstring> painted = Texts();
        texts.insert(texts.end(), painted.begin(), painted.end());
    }
    Show(PageBeforeAfter, 0);
    const std::vector<std::wstring> benchmark = Texts();
    texts.insert(texts.end(), benchmark.begin(), benchmark.end());

    for (const std::wstring& row : GetParam().rows) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), row), texts.end())
            << "not painted: " << std::string(row.begin(), row.end());
    }
    for (const wchar_t* figure : {L"14.8%", L"13.29%", L"40.15%"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), figure), texts.end());
    }
    for (const std::wstring& text : texts) {
        EXPECT_FALSE(HasLocalisedNumber(text)) << std::string(text.begin(), text.end());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, NumberFormatTest,
    ::testing::Values(
        WindowsCase{"GermanLaptop",
                    "intel-laptop",
                    {L"15.7 GB usable     6.1 GB available", L"C: 18 of 476 GB free", L"WLAN   /   1.2 Gbps",
                     L"SearchIndexer     /     4.2% CPU     /     57 MB private RAM"}},
        WindowsCase{"FrenchDesktop",
                    "x3d-desktop",
                    {L"31.2 GB usable     23.8 GB available",
                     L"C: 612 of 931 GB free     D: 1,204 of 1,863 GB free", L"Ethernet   /   2.5 Gbps",
                     L"dwm     /     1.4% CPU     /     182 MB private RAM"}}),
    [](const ::testing::TestParamInfo<WindowsCase>& test) { return std::string(test.param.name); });

} // namespace
