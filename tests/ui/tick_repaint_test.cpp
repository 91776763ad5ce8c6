// A tick invalidates only where its frame differs from the one on screen; Windows
// then redraws only the pixels inside. That is right exactly when every drawing
// operation that differs between the frame before the tick and the frame after
// it lies inside an area the tick invalidated. The differing operations are found
// here independently, by the longest common sequence of the two frames.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bench/live_usage.h"
#include "core/palette.h"
#include "scan/overview_layout.h"
#include "support/canvas_recording.h"
#include "ui/timer.h"
#include "ui/ui_fixture.h"

namespace sim {
inline std::ostream& operator<<(std::ostream& out, const CanvasOp& op) {
    out << (op.kind == CanvasOp::Fill ? "fill" : "text") << " (" << op.x << ", " << op.y << ", " << op.width
        << ", " << op.height << ")";
    if (op.kind == CanvasOp::Text) {
        out << " \"" << std::string(op.text.begin(), op.text.end()) << "\"";
    }
    return out;
}
} // namespace sim

namespace {

constexpr uint64_t kSecond = 10000000; // 100 ns units
constexpr uint64_t kMinuteMs = 60000;

bool SameOp(const sim::CanvasOp& left, const sim::CanvasOp& right) {
    return left.kind == right.kind && left.x == right.x && left.y == right.y && left.width == right.width &&
           left.height == right.height && left.diameter == right.diameter && left.colour == right.colour &&
           left.font == right.font && left.flags == right.flags && left.text == right.text;
}

// The operations of either frame that the other frame lacks at the same place in
// its order: both frames drawn in order, less their longest common sequence.
std::vector<sim::CanvasOp> DifferingOps(const std::vector<sim::CanvasOp>& before,
                                        const std::vector<sim::CanvasOp>& after) {
    const size_t rows = before.size() + 1;
    const size_t columns = after.size() + 1;
    std::vector<size_t> common(rows * columns, 0); // common[i][j]: of before[i..] and after[j..]
    for (size_t i = before.size(); i-- > 0;) {
        for (size_t j = after.size(); j-- > 0;) {
            common[i * columns + j] = SameOp(before[i], after[j]) ? common[(i + 1) * columns + j + 1] + 1
                                                                  : std::max(common[(i + 1) * columns + j],
                                                                             common[i * columns + j + 1]);
        }
    }
    std::vector<sim::CanvasOp> differing;
    size_t i = 0;
    size_t j = 0;
    while (i < before.size() || j < after.size()) {
        if (i < before.size() && j < after.size() && SameOp(before[i], after[j])) {
            ++i;
            ++j;
        } else if (j == after.size() ||
                   (i < before.size() && common[(i + 1) * columns + j] >= common[i * columns + j + 1])) {
            differing.push_back(before[i++]);
        } else {
            differing.push_back(after[j++]);
        }
    }
    return differing;
}

bool Inside(const sim::CanvasOp& op, const os::CanvasBox& box) {
    return op.x >= box.x && op.y >= box.y && op.x + op.width <= box.x + box.width &&
           op.y + op.height <= box.y + box.height;
}

bool InsideAny(const sim::CanvasOp& op, const std::vector<os::CanvasBox>& boxes) {
    for (const os::CanvasBox& box : boxes) {
        if (Inside(op, box)) {
            return true;
        }
    }
    return false;
}

// The next sample reads these figures.
void Load(int cpu, int gpu3d, int ram) {
    sim::RunProcessors(kSecond * static_cast<uint64_t>(cpu) / 100,
                       kSecond * static_cast<uint64_t>(100 - cpu) / 100);
    sim::machine().usage.gpuEngineItems = {sim::GpuEngineItem{
        L"pid_4000_luid_0x00000000_0x0000D1A2_phys_0_eng_0_engtype_3D", 0, static_cast<double>(gpu3d)}};
    sim::machine().usage.availablePhysicalMemory = (16ull << 30) * static_cast<uint64_t>(100 - ram) / 100;
}

void OnPage(PageId page, int index) {
    appState.pageId = page;
    appState.pageIndex = index;
}

// A session of this many milliseconds left, with its link countdown.
void SessionRunning(uint64_t leftMs, int32_t linkCountdown) {
    OnPage(PageGamingSession, 0);
    appState.gaming.deadlineTick = sim::machine().desktop.tickCount + leftMs;
    appState.gaming.linkCountdown = linkCountdown;
}

void CaptureRunning(int32_t countdown, int32_t samples) {
    OnPage(PageBeforeAfter, 0);
    StartUsageCapture(kUsageCaptureBefore);
    appState.captureCountdown = countdown;
    appState.captureAccumulator.sampleTicks = samples;
}

struct TickCase {
    const char* name;
    std::function<void()> arrange; // the state before the tick; the frame is painted after it
    std::function<void()> between; // what changes on the machine before the tick
    bool frameChanges = true;      // false: the frame after the tick is the same
};

void PrintTo(const TickCase& tick, std::ostream* out) {
    *out << tick.name;
}

// An idle, eligible PC on the live overview with a GPU counter, busy processors
// and memory in use, each set to a chosen per cent.
class LiveUsageTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        machine().window.created = true;
        appState.mainWindow = sim::MainWindowHandle();
        machine().usage.totalPhysicalMemory = 16ull << 30;
        OpenGpuCounterQuery();
        Load(20, 10, 40);
        SampleLiveUsage(); // the start-up sample: the processor baseline
        Load(20, 10, 40);
        SampleLiveUsage();
    }
    void TearDown() override {
        CloseGpuCounterQuery();
        UiTest::TearDown();
    }
};

class TickRepaintTest : public LiveUsageTest, public ::testing::WithParamInterface<TickCase> {
  protected:
    // The whole frame, as a paint of the whole window draws it.
    std::vector<sim::CanvasOp> PaintWhole() {
        os::InvalidateWindow(appState.mainWindow);
        PaintFrame();
        return canvas_recording::Ops();
    }
};

TEST_P(TickRepaintTest, EveryOperationThatChangesLiesInsideTheAreasTheTickInvalidated) {
    GetParam().arrange();
    const std::vector<sim::CanvasOp> before = PaintWhole();
    machine().window.invalidations = 0;
    GetParam().between();
    HandleTimerTick();
    EXPECT_EQ(Invalidations(), 0) << "the tick invalidated the whole window";
    const std::vector<os::CanvasBox> areas = machine().window.invalidBoxes;
    EXPECT_EQ(areas.empty(), !GetParam().frameChanges);
    PaintFrame();
    if (!areas.empty()) {
        EXPECT_FALSE(machine().canvas.lastPaintClip.whole);
        EXPECT_EQ(machine().canvas.lastPaintClip.boxes.size(), areas.size()); // the paint was clipped to them
    }
    const std::vector<sim::CanvasOp> differing = DifferingOps(before, canvas_recording::Ops());
    EXPECT_EQ(differing.empty(), !GetParam().frameChanges);
    for (const sim::CanvasOp& op : differing) {
        EXPECT_TRUE(InsideAny(op, areas)) << "changed outside the repainted areas: " << op;
    }
}

// The suggested step is repainted when the figures change it, and otherwise left
// alone: most ticks repaint the row of cards only.
TEST_F(UiTest, ALiveTickRepaintsTheSuggestionOnlyWhenItChanges) {
    machine().window.created = true;
    appState.mainWindow = sim::MainWindowHandle();
    machine().usage.totalPhysicalMemory = 16ull << 30;
    Load(20, 10, 40);
    SampleLiveUsage(); // the processor baseline
    Load(20, 10, 40);
    SampleLiveUsage();
    OnPage(PageSystemOverview, 0);
    os::InvalidateWindow(appState.mainWindow);
    PaintFrame();
    const auto suggestionRepainted = [this] {
        for (const os::CanvasBox& box : machine().window.invalidBoxes) {
            if (box.y == overview_layout::kSuggestionMessage.y) {
                return true;
            }
        }
        return false;
    };
    struct Step {
        int cpu;
        bool repainted;
    };
    for (const Step step : {Step{30, false}, Step{90, true}, Step{95, false}, Step{20, true}}) {
        SCOPED_TRACE(::testing::Message() << "processors at " << step.cpu << " per cent");
        Load(step.cpu, 10, 40);
        HandleTimerTick();
        EXPECT_EQ(suggestionRepainted(), step.repainted);
        PaintFrame();
    }
}

// A card is repainted where what it shows changes: the value where its text does,
// the bar where its lit segments do.
std::vector<os::CanvasBox> CardParts(std::initializer_list<std::pair<int, char>> parts) {
    std::vector<os::CanvasBox> boxes;
    for (const auto& [card, part] : parts) {
        boxes.push_back(part == 'v' ? overview_layout::UsageValue(card) : overview_layout::UsageBar(card));
    }
    return boxes;
}

bool SameBoxes(const std::vector<os::CanvasBox>& left, const std::vector<os::CanvasBox>& right) {
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(),
                                                     [](const os::CanvasBox& a, const os::CanvasBox& b) {
                                                         return a.x == b.x && a.y == b.y &&
                                                                a.width == b.width && a.height == b.height;
                                                     });
}

std::string Describe(const std::vector<os::CanvasBox>& boxes) {
    std::string text;
    for (const os::CanvasBox& box : boxes) {
        text += "(" + std::to_string(box.x) + ", " + std::to_string(box.y) + ") ";
    }
    return text;
}

// The next sample reads this many bytes of the 16 GB in use.
void MemoryInUse(uint64_t bytes) {
    sim::machine().usage.availablePhysicalMemory = (16ull << 30) - bytes;
}

class LiveCardFaceTest : public LiveUsageTest {
  protected:
    void SetUp() override {
        LiveUsageTest::SetUp();
        OnPage(PageSystemOverview, 0);
        os::InvalidateWindow(appState.mainWindow);
        PaintFrame();
    }
    // One tick after the machine changed; what it invalidated, then painted.
    std::vector<os::CanvasBox> Tick(const std::function<void()>& change) {
        change();
        machine().window.invalidations = 0;
        HandleTimerTick();
        std::vector<os::CanvasBox> areas = machine().window.invalidBoxes;
        EXPECT_EQ(Invalidations(), 0) << "the tick invalidated the whole window";
        PaintFrame();
        return areas;
    }
};

TEST_F(LiveCardFaceTest, ATickRepaintsThePartsOfTheCardsWhoseFaceChanged) {
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<os::CanvasBox> repainted;
    };
    const std::vector<Step> steps = {
        {"the figures the window shows", [] { Load(20, 10, 40); }, {}},
        {"the processors from 20 to 30 per cent", [] { Load(30, 10, 40); }, CardParts({{0, 'v'}, {0, 'b'}})},
        {"the processors to 31 per cent, the segments as at 30", [] { Load(31, 10, 40); },
         CardParts({{0, 'v'}})},
        {"the same figures", [] { Load(31, 10, 40); }, {}},
        {"the memory at 41 per cent, the segments as at 40", [] { Load(31, 10, 41); }, CardParts({{2, 'v'}})},
        {"the GPU counter gone",
         [] {
             Load(31, 10, 41);
             sim::machine().usage.gpuEngineItems.clear();
         },
         CardParts({{1, 'v'}, {1, 'b'}})},
        {"the GPU still unavailable",
         [] {
             Load(31, 10, 41);
             sim::machine().usage.gpuEngineItems.clear();
         },
         {}},
        // 2.45000001 and 2.50000001 per cent both read "2.5%"; one segment stands for 2.5 to 7.5.
        {"the memory just under 2.5 per cent",
         [] {
             Load(31, 10, 41);
             sim::machine().usage.gpuEngineItems.clear();
             MemoryInUse(420906796);
         },
         CardParts({{2, 'v'}, {2, 'b'}})},
        {"the memory just over 2.5 per cent: the same text, one segment more",
         [] {
             Load(31, 10, 41);
             sim::machine().usage.gpuEngineItems.clear();
             MemoryInUse(429496730);
         },
         CardParts({{2, 'b'}})},
    };
    for (const Step& step : steps) {
        const std::vector<os::CanvasBox> repainted = Tick(step.change);
        EXPECT_TRUE(SameBoxes(repainted, step.repainted))
            << step.what << ": repainted " << Describe(repainted) << "instead of "
            << Describe(step.repainted);
    }
}

// Figures sampled while no live tick repainted the cards reach the window by a
// whole paint; the next live tick is held to what that paint showed.
TEST_F(LiveCardFaceTest, AfterASampleNoLiveTickShowedTheCardsAreHeldToTheWindow) {
    const std::vector<os::CanvasBox> everyCard =
        CardParts({{0, 'v'}, {0, 'b'}, {1, 'v'}, {1, 'b'}, {2, 'v'}, {2, 'b'}});
    struct Away {
        const char* what;
        std::function<void()> leave;
        std::function<void()> back;
    };
    const std::vector<Away> aways = {
        {"minimised during a capture",
         [this] {
             machine().window.minimised = true;
             StartUsageCapture(kUsageCaptureBefore);
         },
         [this] {
             CancelUsageCapture();
             machine().window.minimised = false;
         }},
        {"on the next sub-page during a capture",
         [] {
             OnPage(PageSystemOverview, 1);
             StartUsageCapture(kUsageCaptureBefore);
         },
         [] {
             CancelUsageCapture();
             OnPage(PageSystemOverview, 0);
         }},
    };
    for (const Away& away : aways) {
        SCOPED_TRACE(away.what);
        Tick([] { Load(20, 10, 40); });
        away.leave();
        Load(70, 60, 80);
        HandleTimerTick(); // sampled for the capture
        ASSERT_GT(appState.liveUsage.cpu, 60);
        away.back();
        os::InvalidateWindow(appState.mainWindow);
        PaintFrame(); // shows 70, 60 and 80 per cent
        const std::vector<os::CanvasBox> repainted = Tick([] { Load(20, 10, 40); });
        EXPECT_TRUE(SameBoxes(repainted, everyCard)) << "repainted " << Describe(repainted);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByItself, TickRepaintTest,
    ::testing::Values(
        TickCase{"LiveFiguresChange", [] {}, [] { Load(30, 50, 45); }},
        TickCase{"TheCpuCrossesTheSuggestionThreshold", [] {}, [] { Load(90, 10, 40); }},
        TickCase{"TheMemoryCrossesTheSuggestionThreshold", [] {}, [] { Load(20, 96, 92); }},
        TickCase{"TheCpuBecomesUnavailable", [] {},
                 [] {
                     Load(20, 10, 40);
                     sim::machine().Fail(sim::Call::GetSystemTimes, os::kErrorAccessDenied);
                 }},
        TickCase{"TheGpuCounterGoesAway", [] {},
                 [] {
                     Load(20, 10, 40);
                     sim::machine().usage.gpuEngineItems.clear();
                 }},
        TickCase{"ACaptureRunsOnTheLiveOverview", [] { StartUsageCapture(kUsageCaptureBefore); },
                 [] { Load(60, 20, 50); }},
        TickCase{"ACaptureCountsDown", [] { CaptureRunning(5, 0); }, [] { Load(60, 20, 50); }},
        TickCase{"ACaptureEndsItsCountdown", [] { CaptureRunning(1, 0); }, [] { Load(60, 20, 50); }},
        TickCase{"ACaptureCountsItsSamples", [] { CaptureRunning(0, 12); }, [] { Load(60, 20, 50); }},
        TickCase{"ACaptureRunsBehindTheFrameTimes",
                 [] {
                     CaptureRunning(0, 12);
                     appState.pageIndex = 1;
                 },
                 [] {}, false},
        TickCase{"TheSessionMinutesGoDown", [] { SessionRunning(2 * kMinuteMs + 500, 0); },
                 [] { sim::machine().desktop.tickCount += 1000; }},
        TickCase{"TheLinkCountdownGoesDown", [] { SessionRunning(30 * kMinuteMs, 5); },
                 [] { sim::machine().desktop.tickCount += 1000; }},
        TickCase{"TheLinkCountdownLinksTheGameWindow", [] { SessionRunning(30 * kMinuteMs, 1); },
                 [] {
                     const uint32_t game = sim::AddProcess(sim::BrowserProcess(900, L"game.exe", 1));
                     sim::machine().desktop.foregroundWindow = sim::TokenOf(sim::OpenOtherWindow(game));
                 }},
        TickCase{"TheLinkCountdownFindsNoWindow", [] { SessionRunning(30 * kMinuteMs, 1); },
                 [] { sim::machine().desktop.foregroundWindow = 0; }},
        // The header and the page change their face.
        TickCase{"TheSessionEndsOnItsPage", [] { SessionRunning(500, 0); },
                 [] { sim::machine().desktop.tickCount += 1000; }},
        TickCase{"TheSessionEndsOnTheLiveOverview",
                 [] {
                     SessionRunning(500, 0);
                     OnPage(PageSystemOverview, 0);
                 },
                 [] { sim::machine().desktop.tickCount += 1000; }},
        TickCase{"TheCaptureCompletesOnItsPage", [] { CaptureRunning(0, 29); }, [] { Load(60, 20, 50); }},
        TickCase{"TheCaptureCompletesOnTheLiveOverview",
                 [] {
                     CaptureRunning(0, 29);
                     OnPage(PageSystemOverview, 0);
                 },
                 [] { Load(60, 20, 50); }}),
    [](const ::testing::TestParamInfo<TickCase>& test) { return test.param.name; });

} // namespace
