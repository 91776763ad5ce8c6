#include "scan/overview_page.h"

#include <cwchar>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/canvas.h"
#include "core/format.h"
#include "core/palette.h"
#include "support/canvas_recording.h"
#include "support/sim_test.h"
#include "ui/dispatch.h"
#include "ui/frame.h"

namespace {

using namespace canvas_recording;

constexpr uint32_t kSingleLine = kTextSingleLine | kTextEndEllipsisNoPrefix;
constexpr uint32_t kCentred = kTextCentred | kTextEndEllipsisNoPrefix;
constexpr uint32_t kWrapped = kTextWrapped | kTextEndEllipsisNoPrefix;

// An idle, eligible PC on the System overview, with an empty inventory.
class OverviewTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ShowIdleEligiblePage(PageSystemOverview);
    }

    static void Put(const wchar_t* key, const wchar_t* value) {
        InventoryStore& store = appState.inventory;
        std::wcsncpy(store.keys[store.count], key, kInventoryKeyUnits - 1);
        std::wcsncpy(store.values[store.count], value, kInventoryValueUnits - 1);
        ++store.count;
    }

    static void Paint(int subPage) {
        appState.pageIndex = subPage;
        PaintFrame();
    }

    static void ExpectText(const sim::CanvasOp* op, int x, int y, int width, int height, int font,
                           uint32_t colour, uint32_t flags) {
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->x, x);
        EXPECT_EQ(op->y, y);
        EXPECT_EQ(op->width, width);
        EXPECT_EQ(op->height, height);
        EXPECT_EQ(op->font, font);
        EXPECT_EQ(op->colour, colour);
        EXPECT_EQ(op->flags, flags);
    }

    static bool HasArea(int x, int y, int width, int height, CommandId id) {
        for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
            const HitArea& area = appState.frame.hitAreas[i];
            if (area.box.x == x && area.box.y == y && area.box.Right() == x + width &&
                area.box.Bottom() == y + height && area.id == id) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(OverviewTest, EverySubPageHasFourPagesForThePager) {
    for (int subPage = 0; subPage < 4; ++subPage) {
        Paint(subPage);
        EXPECT_EQ(appState.pageCount, 4);
        wchar_t pager[16];
        FormatText(pager, L"%d / 4", subPage + 1);
        EXPECT_NE(FindText(pager), nullptr) << subPage;
    }
}

// --- live usage ----------------------------------------------------------------------

struct CardLayout {
    int x;
    const wchar_t* label;
    uint32_t accent;
};
constexpr CardLayout kCards[] = {{32, L"CPU", palette::Accent},
                                 {322, L"GPU 3D", palette::GpuAccent},
                                 {612, L"RAM in use", palette::RamAccent}};

int LitSegments(int cardX, uint32_t accent) {
    int lit = 0;
    for (int i = 0; i < 20; ++i) {
        const std::vector<sim::CanvasOp> fills = FillsAt(cardX + 18 + 12 * i, 257, 9, 13);
        EXPECT_EQ(fills.size(), 1u);
        if (fills.empty()) {
            continue;
        }
        EXPECT_EQ(fills[0].diameter, 4);
        if (fills[0].colour == accent) {
            EXPECT_EQ(lit, i) << "lit segments come first";
            ++lit;
        } else {
            EXPECT_EQ(fills[0].colour, palette::Border);
        }
    }
    return lit;
}

TEST_F(OverviewTest, TheThreeCardsHaveTheirPanelsDotsAndLabels) {
    appState.liveUsage = LiveUsage{10, 20, 30};
    Paint(0);
    for (const CardLayout& card : kCards) {
        SCOPED_TRACE(::testing::Message() << "card at " << card.x);
        const std::vector<sim::CanvasOp> border = FillsAt(card.x, 202, 276, 87);
        const std::vector<sim::CanvasOp> body = FillsAt(card.x, 201, 276, 86);
        ASSERT_EQ(border.size(), 1u);
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(border[0].colour, palette::Border);
        EXPECT_EQ(body[0].colour, palette::PanelFill);
        EXPECT_EQ(border[0].diameter, 20);
        EXPECT_EQ(body[0].diameter, 20);
        const std::vector<sim::CanvasOp> dot = FillsAt(card.x + 17, 222, 9, 9);
        ASSERT_EQ(dot.size(), 1u);
        EXPECT_EQ(dot[0].colour, card.accent);
        EXPECT_EQ(dot[0].diameter, 9);
        // The label ends where the value begins, so a tick's paint of the value leaves it alone.
        ExpectText(TextAt(card.x + 34, 207), card.x + 34, 207, 120, 39, kFontButton, palette::SecondaryText,
                   kSingleLine);
        EXPECT_EQ(TextAt(card.x + 34, 207)->text, card.label);
    }
    // The body covers the border but for its bottom edge: the border comes first.
    int borderIndex = -1, bodyIndex = -1;
    for (size_t i = 0; i < Ops().size(); ++i) {
        const sim::CanvasOp& op = Ops()[i];
        if (op.kind == sim::CanvasOp::Fill && op.x == 32 && op.y == 202 && op.height == 87) {
            borderIndex = static_cast<int>(i);
        }
        if (op.kind == sim::CanvasOp::Fill && op.x == 32 && op.y == 201 && op.height == 86) {
            bodyIndex = static_cast<int>(i);
        }
    }
    EXPECT_LT(borderIndex, bodyIndex);
    EXPECT_EQ(TextAt(186, 206)->text, L"10.0%");
    EXPECT_EQ(TextAt(476, 206)->text, L"20.0%");
    EXPECT_EQ(TextAt(766, 206)->text, L"30.0%");
}

struct CardValueCase {
    double value;
    int lit;
    const wchar_t* text;
    int font;
};

class CardValueTest : public OverviewTest, public ::testing::WithParamInterface<CardValueCase> {};

TEST_P(CardValueTest, SegmentsStandForFivePerCentRoundedToTheNearest) {
    const CardValueCase& c = GetParam();
    appState.liveUsage = LiveUsage{c.value, c.value, c.value};
    Paint(0);
    for (const CardLayout& card : kCards) {
        SCOPED_TRACE(::testing::Message() << "card at " << card.x);
        EXPECT_EQ(LitSegments(card.x, card.accent), c.lit);
        ExpectText(TextAt(card.x + 154, 206), card.x + 154, 206, 112, 42, c.font, palette::PrimaryText,
                   kCentred);
        EXPECT_EQ(TextAt(card.x + 154, 206)->text, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, CardValueTest,
                         ::testing::Values(CardValueCase{0, 0, L"0.0%", kFontLarge},
                                           CardValueCase{2.4, 0, L"2.4%", kFontLarge},
                                           CardValueCase{2.5, 1, L"2.5%", kFontLarge},
                                           CardValueCase{52.4, 10, L"52.4%", kFontLarge},
                                           CardValueCase{97.4, 19, L"97.4%", kFontLarge},
                                           CardValueCase{97.5, 20, L"97.5%", kFontLarge},
                                           CardValueCase{100, 20, L"100.0%", kFontLarge},
                                           CardValueCase{-1, 0, L"Unavailable", kFontSmall}));

TEST_F(OverviewTest, TheDetailsPanelShowsTheScannedHardware) {
    Put(L"cores", L"8");
    Put(L"cpu", L"AMD Ryzen 7 7800X3D 8-Core Processor   /   16 threads");
    Put(L"gpu0", L"AMD Radeon RX 7900 XTX   /   31.0.24033.1003");
    Put(L"sticks", L"2");
    Put(L"speed", L"6000 / 6000");
    Put(L"pagefile", L"1");
    Put(L"net", L"Ethernet   /   2.5 Gbps");
    Paint(0);
    const std::vector<sim::CanvasOp> panel = FillsAt(32, 298, 856, 138);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].colour, palette::PanelFill);
    EXPECT_EQ(panel[0].diameter, 18);
    const std::pair<int, std::pair<const wchar_t*, const wchar_t*>> rows[] = {
        {296, {L"Processor", L"8 cores    /    AMD Ryzen 7 7800X3D 8-Core Processor   /   16 threads"}},
        {330, {L"Graphics", L"AMD Radeon RX 7900 XTX   /   31.0.24033.1003"}},
        {364, {L"Memory", L"2 modules    /    Reported speed  6000 / 6000    /    Page file  automatic"}},
        {398, {L"Network link", L"Ethernet   /   2.5 Gbps"}},
    };
    for (const auto& [y, texts] : rows) {
        ExpectText(TextAt(50, y), 50, y, 148, 33, kFontSmall, palette::SecondaryText, kSingleLine);
        EXPECT_EQ(TextAt(50, y)->text, texts.first);
        ExpectText(TextAt(200, y), 200, y, 675, 33, kFontBody, palette::PrimaryText, kSingleLine);
        EXPECT_EQ(TextAt(200, y)->text, texts.second);
    }
}

// A value printed empty was not reported either: no adapter up, no module with a
// configured speed (the soldered memory of a laptop).
class UnreportedDetailsTest : public OverviewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnreportedDetailsTest, ReadUnavailableWhetherMissingOrEmpty) {
    if (GetParam()) {
        for (const wchar_t* key : {L"cores", L"cpu", L"gpu0", L"sticks", L"speed", L"net"}) {
            Put(key, L"");
        }
    }
    Paint(0);
    EXPECT_EQ(TextOrNothing(200, 296), L"Cores  Unavailable    /    Unavailable");
    EXPECT_EQ(TextOrNothing(200, 330), L"Unavailable");
    EXPECT_EQ(TextOrNothing(200, 364),
              L"Modules  Unavailable    /    Reported speed  Unavailable    /    Page file  unknown");
    EXPECT_EQ(TextOrNothing(200, 398), L"Unavailable");
}

INSTANTIATE_TEST_SUITE_P(MissingOrEmpty, UnreportedDetailsTest, ::testing::Bool());

struct CountCase {
    const wchar_t* value; // nullptr: no line
    const wchar_t* cores;
    const wchar_t* modules;
    const wchar_t* startup;
};

class CountTest : public OverviewTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, ACountOfOneReadsSingularAndOneNotReportedReadsUnavailable) {
    const CountCase& c = GetParam();
    if (c.value != nullptr) {
        Put(L"cores", c.value);
        Put(L"sticks", c.value);
        Put(L"startup", c.value);
    }
    Put(L"cpu", L"Intel(R) Core(TM) i5-10400");
    Put(L"speed", L"2666");
    Put(L"pagefile", L"1");
    Paint(0);
    EXPECT_EQ(TextOrNothing(200, 296), std::wstring(c.cores) + L"    /    Intel(R) Core(TM) i5-10400");
    EXPECT_EQ(TextOrNothing(200, 364),
              std::wstring(c.modules) + L"    /    Reported speed  2666    /    Page file  automatic");
    Paint(2);
    EXPECT_EQ(TextOrNothing(216, 205 + 59 * 2), c.startup);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CountTest,
    ::testing::Values(
        CountCase{L"1", L"1 core", L"1 module",
                  L"1 startup entry reported. Review launchers and helpers you rarely use."},
        CountCase{L"2", L"2 cores", L"2 modules",
                  L"2 startup entries reported. Review launchers and helpers you rarely use."},
        CountCase{L"0", L"0 cores", L"0 modules",
                  L"0 startup entries reported. Review launchers and helpers you rarely use."},
        CountCase{L"11", L"11 cores", L"11 modules",
                  L"11 startup entries reported. Review launchers and helpers you rarely use."},
        CountCase{L"", L"Cores  Unavailable", L"Modules  Unavailable",
                  L"Startup entries  Unavailable. Review launchers and helpers you rarely use."},
        CountCase{L"two", L"Cores  Unavailable", L"Modules  Unavailable",
                  L"Startup entries  Unavailable. Review launchers and helpers you rarely use."},
        CountCase{nullptr, L"Cores  Unavailable", L"Modules  Unavailable",
                  L"Startup entries  Unavailable. Review launchers and helpers you rarely use."}));

class PagefileTest : public OverviewTest,
                     public ::testing::WithParamInterface<std::pair<const wchar_t*, const wchar_t*>> {};

TEST_P(PagefileTest, OnlyTheExactValuesNameTheManagement) {
    if (GetParam().first) {
        Put(L"pagefile", GetParam().first);
    }
    Put(L"sticks", L"2");
    Put(L"speed", L"");
    Paint(0);
    EXPECT_EQ(TextOrNothing(200, 364),
              std::wstring(L"2 modules    /    Reported speed  Unavailable    /    Page file  ") +
                  GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Values, PagefileTest,
                         ::testing::Values(std::make_pair(L"1", L"automatic"),
                                           std::make_pair(L"0", L"manual"),
                                           std::make_pair(nullptr, L"unknown"),
                                           std::make_pair(L"01", L"unknown"),
                                           std::make_pair(L"", L"unknown")));

struct SuggestionCase {
    const char* name;
    LiveUsage usage;
    bool planOffered;
    const wchar_t* low; // null: no line
    const wchar_t* message;
};

constexpr wchar_t kMemoryMessage[] =
    L"Memory use is high. Save work and close unused apps before testing again.";
constexpr wchar_t kGpuMessage[] =
    L"High 3D load. Try lowering render resolution in the same scene and compare frame times.";
constexpr wchar_t kCpuMessage[] = L"High CPU use. Check background apps and test Gaming Mode.";
constexpr wchar_t kPlanMessage[] =
    L"Review Balanced under Performance. Your current desktop plan may be worth changing.";
constexpr wchar_t kLowMessage[] = L"Low system drive space. Use Gaming checks to review storage.";
constexpr wchar_t kBenchmarkMessage[] =
    L"Use Benchmark during a repeatable game scene. A single reading cannot identify a bottleneck.";

class SuggestionTest : public OverviewTest, public ::testing::WithParamInterface<SuggestionCase> {};

TEST_P(SuggestionTest, TheFirstMessageThatAppliesIsShown) {
    const SuggestionCase& c = GetParam();
    appState.liveUsage = c.usage;
    appState.scan.changeOffered[kPlanItem] = c.planOffered;
    if (c.low) {
        Put(L"low", c.low);
    }
    Paint(0);
    ExpectText(TextAt(50, 486), 50, 486, 816, 45, kFontBody, palette::PrimaryText, kWrapped);
    EXPECT_EQ(TextAt(50, 486)->text, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, SuggestionTest,
    ::testing::Values(SuggestionCase{"MemoryBeforeCpu", {99, 10, 92}, true, L"1", kMemoryMessage},
                      SuggestionCase{"MemoryAtNinety", {-1, -1, 90}, false, nullptr, kMemoryMessage},
                      SuggestionCase{"GpuBeforeCpu", {99, 95, 89.9}, false, nullptr, kGpuMessage},
                      SuggestionCase{"CpuAtEightyFive", {85.0, 94.9, 50}, true, nullptr, kCpuMessage},
                      SuggestionCase{"CpuJustBelow", {84.9, 10, 50}, false, nullptr, kBenchmarkMessage},
                      SuggestionCase{"PlanOffered", {84.9, 10, 50}, true, L"1", kPlanMessage},
                      SuggestionCase{"LowDrive", {10, 10, 50}, false, L"1", kLowMessage},
                      SuggestionCase{"LowZero", {10, 10, 50}, false, L"0", kBenchmarkMessage},
                      SuggestionCase{
                          "UnavailableMeetNoThreshold", {-1, -1, -1}, false, nullptr, kBenchmarkMessage},
                      SuggestionCase{"UnavailableThenPlan", {-1, -1, -1}, true, nullptr, kPlanMessage}),
    [](const ::testing::TestParamInfo<SuggestionCase>& test) { return test.param.name; });

TEST_F(OverviewTest, TheSuggestionPanelAndTheTwoButtons) {
    Paint(0);
    const std::vector<sim::CanvasOp> panel = FillsAt(32, 447, 856, 88);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].colour, palette::SelectedFill);
    EXPECT_EQ(panel[0].diameter, 16);
    const std::vector<sim::CanvasOp> dot = FillsAt(49, 464, 8, 8);
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_EQ(dot[0].colour, palette::Accent);
    ExpectText(FindText(L"Suggested next step"), 67, 454, 790, 28, kFontButton, palette::Accent, kSingleLine);
    EXPECT_TRUE(HasArea(32, 550, 182, 36, cmd::GamingChecks));
    EXPECT_TRUE(HasArea(224, 550, 202, 36, cmd::PerformanceChecks));
    EXPECT_NE(FindText(L"Gaming checks"), nullptr);
    EXPECT_NE(FindText(L"Performance checks"), nullptr);
}

TEST_F(OverviewTest, TheButtonsOpenTheirSubPages) {
    Paint(0);
    Dispatch(cmd::GamingChecks);
    EXPECT_EQ(appState.pageIndex, 2);
    PaintFrame();
    EXPECT_NE(FindText(L"Game Mode"), nullptr);
    appState.pageIndex = 0;
    Dispatch(cmd::PerformanceChecks);
    EXPECT_EQ(appState.pageIndex, 3);
    PaintFrame();
    EXPECT_NE(FindText(L"Task Manager"), nullptr);
}

// --- hardware details ------------------------------------------------------------------

std::vector<std::wstring> HardwareLabels() {
    std::vector<std::wstring> labels;
    for (int slot = 0; slot < 14; ++slot) {
        for (const sim::CanvasOp& op : Ops()) {
            if (op.kind == sim::CanvasOp::Text && op.x == 36 && op.y == 198 + 27 * slot) {
                labels.push_back(op.text);
            }
        }
    }
    return labels;
}

class HardwareTest : public OverviewTest {
  protected:
    void PutAdapters(const wchar_t* gpus) {
        for (int i = 0; i < 5; ++i) {
            wchar_t key[8], value[32];
            FormatText(key, L"gpu%d", i);
            FormatText(value, L"Adapter %d", i + 1);
            Put(key, value);
        }
        if (gpus) {
            Put(L"gpus", gpus);
        }
    }
};

const std::vector<std::wstring> kTenRows = {
    L"Processor",  L"Graphics 1",      L"Memory", L"Motherboard", L"Physical drives",
    L"Free space", L"Primary display", L"System", L"Windows",     L"Power plan"};

std::vector<std::wstring> WithAdapters(std::initializer_list<const wchar_t*> second,
                                       std::initializer_list<const wchar_t*> after) {
    std::vector<std::wstring> rows = kTenRows;
    rows.insert(rows.begin() + 2, second.begin(), second.end());
    rows.insert(rows.end(), after.begin(), after.end());
    return rows;
}

struct AdapterRowsCase {
    const char* name;
    const wchar_t* gpus; // null: no line
    std::vector<std::wstring> labels;
};

class AdapterRowsTest : public HardwareTest, public ::testing::WithParamInterface<AdapterRowsCase> {};

TEST_P(AdapterRowsTest, AdapterRowsFollowTheAdapterCount) {
    PutAdapters(GetParam().gpus);
    Paint(1);
    const std::vector<std::wstring>& labels = GetParam().labels;
    ASSERT_EQ(HardwareLabels(), labels);
    // Each adapter row shows its own adapter.
    for (size_t slot = 0; slot < labels.size(); ++slot) {
        const std::wstring& label = labels[slot];
        if (label.rfind(L"Graphics ", 0) == 0) {
            EXPECT_EQ(TextOrNothing(190, 198 + 27 * static_cast<int>(slot)), L"Adapter " + label.substr(9));
        }
    }
    EXPECT_EQ(FindText(L"Adapter 5"), nullptr); // a fifth adapter is never listed
}

INSTANTIATE_TEST_SUITE_P(
    Counts, AdapterRowsTest,
    ::testing::Values(
        AdapterRowsCase{"One", L"1", kTenRows}, AdapterRowsCase{"MissingGpusKey", nullptr, kTenRows},
        AdapterRowsCase{"Two", L"2", WithAdapters({L"Graphics 2"}, {})},
        AdapterRowsCase{"Three", L"3", WithAdapters({L"Graphics 2"}, {L"Graphics 3"})},
        AdapterRowsCase{"Four", L"4", WithAdapters({L"Graphics 2"}, {L"Graphics 3", L"Graphics 4"})},
        AdapterRowsCase{"Five", L"5", WithAdapters({L"Graphics 2"}, {L"Graphics 3", L"Graphics 4"})}),
    [](const ::testing::TestParamInfo<AdapterRowsCase>& test) { return test.param.name; });

TEST_F(HardwareTest, RowsShowTheScanWithTheirGeometry) {
    Put(L"cpu", L"Intel(R) Core(TM) i7-14700K   /   28 threads");
    Put(L"gpu0", L"NVIDIA GeForce RTX 4070   /   32.0.15.6094");
    Put(L"ram", L"31.8 GB usable     24.6 GB available");
    Put(L"board", L"PRO Z790-A");
    Put(L"drives", L"Samsung SSD 990 PRO 1TB");
    Put(L"disk", L"C: 412 of 931 GB free");
    Put(L"model", L"Micro-Star MS-7E06");
    Put(L"os", L"Microsoft Windows 11 Pro   /   Build 22631");
    Put(L"gpus", L"1");
    std::wcscpy(appState.scan.displaySummary, L"2560 x 1440    /    165 Hz");
    std::wcscpy(appState.scan.activeScheme, L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c");
    Paint(1);
    const std::vector<std::wstring> values = {L"Intel(R) Core(TM) i7-14700K   /   28 threads",
                                              L"NVIDIA GeForce RTX 4070   /   32.0.15.6094",
                                              L"31.8 GB usable     24.6 GB available",
                                              L"PRO Z790-A",
                                              L"Samsung SSD 990 PRO 1TB",
                                              L"C: 412 of 931 GB free",
                                              L"2560 x 1440    /    165 Hz",
                                              L"Micro-Star MS-7E06",
                                              L"Microsoft Windows 11 Pro   /   Build 22631",
                                              L"High performance"};
    for (int slot = 0; slot < 10; ++slot) {
        const int y = 198 + 27 * slot;
        ExpectText(TextAt(36, y), 36, y, 151, 27, kFontSmall, palette::SecondaryText, kSingleLine);
        ExpectText(TextAt(190, y), 190, y, 696, 27, kFontBody, palette::PrimaryText, kSingleLine);
        EXPECT_EQ(TextAt(190, y)->text, values[slot]) << slot;
    }
}

TEST_F(HardwareTest, AnUnreadSchemeAndDisplayReadUnavailable) {
    std::wcscpy(appState.scan.displaySummary, L"Unavailable");
    Paint(1);
    EXPECT_EQ(TextOrNothing(190, 198 + 27 * 6), L"Unavailable");
    EXPECT_EQ(TextOrNothing(190, 198 + 27 * 9), L"Unavailable"); // empty activeScheme
}

// --- gaming checks ---------------------------------------------------------------------

TEST_F(OverviewTest, SixGamingCheckRowsWithTheirButtonsAndTexts) {
    appState.scan.cpuKind = CpuKind::Intel;
    Put(L"startup", L"6");
    Put(L"gpus", L"1");
    Put(L"disk", L"C: 412 of 931 GB free");
    std::wcscpy(appState.scan.refreshAdvice, L"Check the primary display rate in Windows.");
    Paint(2);
    const wchar_t* const labels[] = {L"Game Mode",    L"Captures",       L"Startup apps",
                                     L"Refresh rate", L"GPU preference", L"Storage"};
    const wchar_t* const texts[] = {
        L"Review Game Mode. Leave hybrid core scheduling and affinity to Windows.",
        L"Review background capture if you use OBS or NVIDIA Replay. Keep clips you rely on.",
        L"6 startup entries reported. Review launchers and helpers you rarely use.",
        L"Check the primary display rate in Windows.",
        L"Leave graphics selection automatic unless a game uses the wrong adapter.",
        L"C: 412 of 931 GB free"};
    for (int i = 0; i < 6; ++i) {
        const int y = 205 + 59 * i;
        EXPECT_TRUE(HasArea(32, y - 3, 166, 46, cmd::FirstShortcut + i)) << i;
        EXPECT_EQ(TextOrNothing(32, y - 3), labels[i]);
        ExpectText(TextAt(216, y), 216, y, 668, 44, kFontBody, palette::PrimaryText, kWrapped);
        EXPECT_EQ(TextAt(216, y)->text, texts[i]) << i;
    }
}

TEST_F(OverviewTest, SeveralAdaptersAndALowDriveChangeTheirRows) {
    Put(L"gpus", L"2");
    Put(L"low", L"1");
    Put(L"disk", L"C: 12 of 931 GB free");
    Paint(2);
    EXPECT_EQ(TextOrNothing(216, 205 + 59 * 4),
              L"Multiple adapters detected. Check which GPU each game uses.");
    EXPECT_EQ(TextOrNothing(216, 205 + 59 * 5),
              L"Under 20 GB free on the system drive. Check space before a large update.");
}

struct GameModeCase {
    const char* name;
    CpuKind kind;
    const wchar_t* bar; // null: no line
    const wchar_t* text;
};

constexpr wchar_t kBarMissing[] =
    L"Game Bar was not detected. Check game recognition on dual-CCD X3D systems.";
constexpr wchar_t kX3dDetected[] = L"X3D detected. Review Game Mode and keep Game Bar for game recognition.";

class GameModeTest : public OverviewTest, public ::testing::WithParamInterface<GameModeCase> {};

TEST_P(GameModeTest, TheGameModeRowFollowsTheProcessorAndTheGameBar) {
    appState.scan.cpuKind = GetParam().kind;
    if (GetParam().bar) {
        Put(L"bar", GetParam().bar);
    }
    Paint(2);
    EXPECT_EQ(TextOrNothing(216, 205), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GameModeTest,
    ::testing::Values(GameModeCase{"X3dWithoutGameBar", CpuKind::AmdX3d, L"0", kBarMissing},
                      GameModeCase{"X3dWithGameBar", CpuKind::AmdX3d, L"1", kX3dDetected},
                      GameModeCase{"X3dWithoutBarLine", CpuKind::AmdX3d, nullptr, kX3dDetected},
                      GameModeCase{"X3dWithANonExactZero", CpuKind::AmdX3d, L"00", kX3dDetected},
                      GameModeCase{
                          "IntelIgnoresTheBar", CpuKind::Intel, L"0",
                          L"Review Game Mode. Leave hybrid core scheduling and affinity to Windows."},
                      GameModeCase{"Amd", CpuKind::Amd, L"0",
                                   L"Check Game Mode before playing. Keep AMD chipset drivers up to date."},
                      GameModeCase{"Unknown", CpuKind::Unknown, nullptr,
                                   L"Check Game Mode before playing. Keep AMD chipset drivers up to date."}),
    [](const ::testing::TestParamInfo<GameModeCase>& test) { return test.param.name; });

// --- performance checks ----------------------------------------------------------------

class CapRowTest : public OverviewTest,
                   public ::testing::WithParamInterface<std::pair<int, const wchar_t*>> {};

TEST_P(CapRowTest, TheCapRowNamesACapBelowOneHundred) {
    appState.scan.maxProcessorStateAc = GetParam().first;
    Paint(3);
    EXPECT_EQ(TextOrNothing(50, 199), L"Power plan");
    EXPECT_EQ(TextOrNothing(200, 199), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CapRowTest,
    ::testing::Values(
        std::make_pair(-1, L"CPU limit unavailable"),
        std::make_pair(99, L"Maximum processor state on AC   /   99%     Check for an intentional cap."),
        std::make_pair(0, L"Maximum processor state on AC   /   0%     Check for an intentional cap."),
        std::make_pair(100, L"Maximum processor state on AC   /   100%     No cap detected here.")));

struct GraphicsCase {
    const char* name;
    const wchar_t* gpu0;
    const wchar_t* gpu1;
    const wchar_t* gpus;
    const wchar_t* advice;
};

constexpr wchar_t kReflex[] = L"Try Reflex in supported games. Compare frame times before using Boost.";
constexpr wchar_t kPreferred[] = L"Check the preferred adapter for each game.";
constexpr wchar_t kWindowed[] = L"Check windowed optimisations for DX10 and DX11 games.";

class GraphicsAdviceTest : public OverviewTest, public ::testing::WithParamInterface<GraphicsCase> {};

TEST_P(GraphicsAdviceTest, TheGraphicsRowFollowsTheAdapters) {
    const GraphicsCase& c = GetParam();
    Put(L"gpu0", c.gpu0);
    if (c.gpu1) {
        Put(L"gpu1", c.gpu1);
    }
    if (c.gpus) {
        Put(L"gpus", c.gpus);
    }
    Paint(3);
    EXPECT_EQ(TextOrNothing(50, 233), L"Graphics");
    EXPECT_EQ(TextOrNothing(200, 233), c.advice);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, GraphicsAdviceTest,
    ::testing::Values(
        GraphicsCase{"NvidiaFirst", L"NVIDIA GeForce RTX 4070", nullptr, L"1", kReflex},
        GraphicsCase{"NvidiaSecond", L"Intel(R) UHD Graphics 770", L"NVIDIA RTX A2000", L"2", kReflex},
        GraphicsCase{"NvidiaIsCaseSensitive", L"nvidia something", nullptr, L"1", kWindowed},
        GraphicsCase{"TwoOthers", L"AMD Radeon RX 7900 XTX", L"AMD Radeon(TM) Graphics", L"2", kPreferred},
        GraphicsCase{"NoGpusLine", L"AMD Radeon RX 7900 XTX", L"AMD Radeon(TM) Graphics", nullptr,
                     kWindowed}),
    [](const ::testing::TestParamInfo<GraphicsCase>& test) { return test.param.name; });

TEST_F(OverviewTest, SchedulingAdviceFollowsTheProcessor) {
    const std::pair<CpuKind, const wchar_t*> cases[] = {
        {CpuKind::AmdX3d, L"Keep Game Bar and review AMD chipset drivers on dual-CCD models."},
        {CpuKind::Intel, L"Keep Windows scheduling enabled. Leave core affinity automatic."},
        {CpuKind::Amd, L"Check AMD chipset drivers. Leave boost and affinity under Windows control."},
        {CpuKind::Unknown, L"Check AMD chipset drivers. Leave boost and affinity under Windows control."}};
    for (const auto& [kind, advice] : cases) {
        appState.scan.cpuKind = kind;
        Paint(3);
        EXPECT_EQ(TextOrNothing(50, 267), L"Scheduling");
        EXPECT_EQ(TextOrNothing(200, 267), advice) << static_cast<int>(kind);
    }
}

TEST_F(OverviewTest, AnEmptyCaptureValueIsNoneAndAMissingKeyIsUnavailable) {
    Paint(3);
    EXPECT_EQ(TextOrNothing(200, 301), L"Unavailable");
    Put(L"capture", L"");
    Paint(3);
    EXPECT_EQ(TextOrNothing(50, 301), L"Capture apps");
    EXPECT_EQ(TextOrNothing(200, 301), L"No common capture apps detected");
    appState.inventory.count = 0;
    Put(L"capture", L"obs64, NVIDIA Share");
    Paint(3);
    EXPECT_EQ(TextOrNothing(200, 301), L"obs64, NVIDIA Share");
}

TEST_F(OverviewTest, FewerThanFiveLoadLinesLeaveTheRestUnavailable) {
    Put(L"load0", L"dwm     /     1.4% CPU     /     182 MB private RAM");
    Put(L"load1", L"explorer     /     0.6% CPU     /     96 MB private RAM");
    Paint(3);
    ExpectText(FindText(L"Highest CPU use at scan time    /    Individual processes"), 36, 351, 848, 34,
               kFontButton, palette::Accent, kSingleLine);
    const wchar_t* const expected[] = {L"dwm     /     1.4% CPU     /     182 MB private RAM",
                                       L"explorer     /     0.6% CPU     /     96 MB private RAM",
                                       L"Unavailable", L"Unavailable", L"Unavailable"};
    for (int i = 0; i < 5; ++i) {
        const int y = 388 + 29 * i;
        ExpectText(TextAt(36, y), 36, y, 840, 29, kFontBody, palette::PrimaryText, kSingleLine);
        EXPECT_EQ(TextAt(36, y)->text, expected[i]) << i;
    }
    EXPECT_TRUE(HasArea(32, 550, 170, 36, cmd::TaskManager));
}

// --- Task Manager ------------------------------------------------------------------------

TEST_F(OverviewTest, TaskManagerOpensFromTheSystemDirectory) {
    appState.mainWindow = sim::MainWindowHandle();
    Paint(3);
    Dispatch(cmd::TaskManager);
    ASSERT_EQ(machine().shell.shellTargets.size(), 1u);
    EXPECT_EQ(machine().shell.shellTargets[0], L"C:\\Windows\\system32\\Taskmgr.exe");
}

TEST_F(OverviewTest, TaskManagerFailuresShowNothing) {
    machine().shell.shellResult = 2; // ERROR_FILE_NOT_FOUND
    OpenTaskManager();
    EXPECT_EQ(machine().shell.shellTargets.size(), 1u);
    machine().Fail(sim::Call::GetSystemDirectoryW, os::kErrorInvalidFunction);
    OpenTaskManager();
    EXPECT_EQ(machine().shell.shellTargets.size(), 1u); // no directory, no attempt
    machine().StopFailing(sim::Call::GetSystemDirectoryW);
    machine().powerShell.systemDirectory = L"C:\\" + std::wstring(300, L'x');
    OpenTaskManager();
    EXPECT_EQ(machine().shell.shellTargets.size(), 1u); // a directory that does not fit
    EXPECT_TRUE(machine().dialogs.messageBoxes.empty());
}

} // namespace
