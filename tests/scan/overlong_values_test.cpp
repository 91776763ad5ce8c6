// Every inventory value at its limit, from the scan's output to every page: each
// text is cut where its buffer ends and terminated, never read past its end.
#include <string>
#include <vector>

#include "scan/inventory.h"
#include "scan/overview_page.h"
#include "scan_fixture.h"
#include "support/canvas_recording.h"
#include "support/overlong_texts.h"
#include "ui/frame.h"

namespace {

using namespace canvas_recording;

// What a line of the script's output carries past the limit; the parser keeps 511.
constexpr size_t kSentUnits = 600;

enum class Fact { Text, Number };

// A painted text that shows the value: the sub-page of the System overview, the
// label's corner, and what it reads when the value is at its limit.
struct Place {
    int subPage;
    int x;
    int y;
    std::wstring (*expected)(const wchar_t* key);
    size_t units; // the length of the expected text
};

struct OverlongCase {
    const wchar_t* key;
    Fact fact;
    std::vector<Place> places;
};

std::wstring Stored(const wchar_t* key) {
    return LookupInventory(key);
}

std::wstring Cut(const std::wstring& text, size_t units) {
    EXPECT_GT(text.size(), units) << "the text must be too long for its buffer";
    return text.substr(0, units);
}

std::wstring ProcessorRow(const wchar_t*) {
    return Cut(Stored(L"cores") + L" cores    /    " + Stored(L"cpu"), 399);
}

std::wstring MemoryRow(const wchar_t*) {
    return Cut(Stored(L"sticks") + L" modules    /    Reported speed  " + Stored(L"speed") +
                   L"    /    Page file  automatic",
               399);
}

std::wstring StartupRow(const wchar_t*) {
    return Cut(
        Stored(L"startup") + L" startup entries reported. Review launchers and helpers you rarely use.", 179);
}

constexpr size_t kWhole = overlong::kValueUnits;

// Hardware details rows with one adapter: slot n at y = 198 + 27 n.
const std::vector<OverlongCase> kCases = {
    {L"os", Fact::Text, {{1, 190, 414, Stored, kWhole}}},
    {L"build", Fact::Number, {}},
    {L"type", Fact::Number, {}},
    {L"vendor", Fact::Text, {}},
    {L"cpu", Fact::Text, {{0, 200, 296, ProcessorRow, 399}, {1, 190, 198, Stored, kWhole}}},
    {L"model", Fact::Text, {{1, 190, 387, Stored, kWhole}}},
    {L"ram", Fact::Text, {{1, 190, 252, Stored, kWhole}}},
    {L"desktop", Fact::Number, {}},
    {L"board", Fact::Text, {{1, 190, 279, Stored, kWhole}}},
    {L"gpu0", Fact::Text, {{0, 200, 330, Stored, kWhole}, {1, 190, 225, Stored, kWhole}}},
    {L"gpu1", Fact::Text, {}},
    {L"gpus", Fact::Number, {}},
    {L"disk", Fact::Text, {{1, 190, 333, Stored, kWhole}, {2, 216, 500, Stored, kWhole}}},
    {L"low", Fact::Number, {}},
    {L"drives", Fact::Text, {{1, 190, 306, Stored, kWhole}}},
    {L"startup", Fact::Number, {{2, 216, 323, StartupRow, 179}}},
    {L"bar", Fact::Number, {}},
    {L"apps", Fact::Number, {}},
    {L"speed", Fact::Text, {{0, 200, 364, MemoryRow, 399}}},
    {L"sticks", Fact::Number, {{0, 200, 364, MemoryRow, 399}}},
    {L"cores", Fact::Number, {{0, 200, 296, ProcessorRow, 399}}},
    {L"pagefile", Fact::Number, {}},
    {L"net", Fact::Text, {{0, 200, 398, Stored, kWhole}}},
    {L"load0", Fact::Text, {{3, 36, 388, Stored, kWhole}}},
    {L"load1", Fact::Text, {{3, 36, 417, Stored, kWhole}}},
    {L"load2", Fact::Text, {{3, 36, 446, Stored, kWhole}}},
    {L"load3", Fact::Text, {{3, 36, 475, Stored, kWhole}}},
    {L"load4", Fact::Text, {{3, 36, 504, Stored, kWhole}}},
    {L"capture", Fact::Text, {{3, 200, 301, Stored, kWhole}}},
    {L"done", Fact::Number, {}},
};

std::wstring SentValue(const OverlongCase& c) {
    if (c.fact == Fact::Number) {
        return std::wstring(kSentUnits, L'1'); // reads as the largest number
    }
    std::wstring value = std::wstring(c.key) + L" value ";
    while (value.size() < kSentUnits) {
        value += L"abcdefghij";
    }
    return value.substr(0, kSentUnits);
}

// This PC's script output with the key's line carrying value (added before "done"
// when the PC prints no such line).
std::string OutputWith(const std::wstring& key, const std::wstring& value) {
    bool terminatingError = false;
    const std::string normal = sim::InventoryOutput(sim::machine().inventory, &terminatingError);
    const std::string line = sim::EncodeUtf8(key + L"=" + value) + "\r\n";
    const std::string prefix = sim::EncodeUtf8(key + L"=");
    std::string output;
    bool replaced = false;
    for (size_t at = 0; at < normal.size();) {
        const size_t end = normal.find("\r\n", at) + 2;
        const std::string current = normal.substr(at, end - at);
        if (current.compare(0, prefix.size(), prefix) == 0) {
            output += line;
            replaced = true;
        } else if (!replaced && current == "done=1\r\n") {
            output += line + current;
            replaced = true;
        } else {
            output += current;
        }
        at = end;
    }
    return output;
}

class OverlongValueTest : public ScanTest, public ::testing::WithParamInterface<OverlongCase> {
  protected:
    void SetUp() override {
        ScanTest::SetUp();
        appState.mainWindow = sim::MainWindowHandle();
    }

    // The pages paint whatever the scan decided; here every one is shown.
    static void Show(PageId page, int subPage) {
        ShowIdleEligiblePage(page);
        appState.viewMode = Pages;
        appState.pageIndex = subPage;
        PaintFrame();
    }

    // Every text of every page and sub-page, the review, the change report and the
    // recovery views.
    static std::vector<std::wstring> PaintEveryView() {
        std::vector<std::wstring> texts;
        const auto keep = [&texts] {
            const std::vector<std::wstring> painted = Texts();
            texts.insert(texts.end(), painted.begin(), painted.end());
        };
        for (int page = PageGamingSetup; page <= PageBeforeAfter; ++page) {
            for (int subPage = 0; subPage == 0 || subPage < appState.pageCount; ++subPage) {
                Show(static_cast<PageId>(page), subPage);
                keep();
            }
        }
        for (ViewMode view : {Review, ChangeReport, RecoveryReview, RecoveryReport}) {
            Show(PageSystemOverview, 0);
            appState.viewMode = view;
            PaintFrame();
            keep();
        }
        appState.viewMode = Pages;
        return texts;
    }
};

TEST_P(OverlongValueTest, TheScanKeepsTheLimitAndEveryPageCutsItWhereItsBufferEnds) {
    const OverlongCase& c = GetParam();
    const std::wstring sent = SentValue(c);
    machine().powerShell.outputReplaced = true;
    machine().powerShell.replacementOutput = OutputWith(c.key, sent);
    RunScan();
    ASSERT_EQ(Stored(c.key), sent.substr(0, overlong::kValueUnits));

    const std::vector<std::wstring> texts = PaintEveryView();
    ASSERT_FALSE(texts.empty());
    for (const std::wstring& text : texts) {
        ASSERT_LE(text.size(), overlong::kValueUnits) << "an unterminated text was painted";
    }
    for (const Place& place : c.places) {
        SCOPED_TRACE(::testing::Message()
                     << "sub-page " << place.subPage << " at " << place.x << ", " << place.y);
        Show(PageSystemOverview, place.subPage);
        const std::wstring painted = TextOrNothing(place.x, place.y);
        EXPECT_EQ(painted.size(), place.units);
        EXPECT_EQ(painted, place.expected(c.key));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, OverlongValueTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OverlongCase>& test) {
                             std::string name;
                             for (const wchar_t* unit = test.param.key; *unit != L'\0'; ++unit) {
                                 name += static_cast<char>(*unit);
                             }
                             return name;
                         });

// --- the Processor row both builds check --------------------------------------------

class OverlongProcessorTest : public SystemTest {};

TEST_F(OverlongProcessorTest, AFiveHundredUnitNameIsCutBeforeTheSurrogatePair) {
    overlong::PutOverlongProcessor();
    ShowIdleEligiblePage(PageSystemOverview);
    PaintFrame();
    const std::wstring row = TextOrNothing(200, 296);
    EXPECT_EQ(row, overlong::ProcessorRow());
    EXPECT_EQ(row.size(), overlong::kPairAt);
}

} // namespace
