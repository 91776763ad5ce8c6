#include "scan/overview_page.h"

#include <cwchar>

#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "core/accessible.h"
#include "core/app_state.h"
#include "core/canvas.h"
#include "core/format.h"
#include "core/palette.h"
#include "core/text.h"
#include "os/shell.h"
#include "os/system_usage.h"
#include "scan/inventory.h"
#include "scan/overview_layout.h"

namespace {

constexpr int kOverviewSubPages = 4;

bool Available(double value) {
    return value >= 0;
}

// --- live usage -------------------------------------------------------------------

// Each segment stands for 5 per cent, rounded to the nearest segment.
int LitSegments(double value) {
    return value > 0 ? static_cast<int>((value + 2.5) / 5) : 0;
}

void DrawUsageCard(int index, const wchar_t* label, double value, uint32_t accent) {
    const overview_layout::Box card = overview_layout::UsageCard(index);
    const int x = card.x;
    // The border shows only along the bottom edge, below the body.
    FillRoundRect(x, card.y + 1, card.width, card.height - 1, 20, palette::Border);
    FillRoundRect(x, card.y, card.width, card.height - 2, 20, palette::PanelFill);
    FillRoundRect(x + 17, 222, 9, 9, 9, accent);
    DrawLabel(overview_layout::UsageLabel(index), kFontButton, palette::SecondaryText, label,
              kTextSingleLine);
    wchar_t figure[32];
    if (Available(value)) {
        FormatText(figure, L"%.1f%%", value);
    } else {
        FormatText(figure, L"Unavailable");
    }
    DrawLabel(overview_layout::UsageValue(index), Available(value) ? kFontLarge : kFontSmall,
              palette::PrimaryText, figure, kTextCentred);
    // The value follows the live sample every second, without being announced.
    wchar_t name[os::kAccessibleNameUnits];
    FormatText(name, L"%ls %ls", label, figure);
    AddAccessibleText(card, name, os::kAccessibleLive);
    const overview_layout::Box bar = overview_layout::UsageBar(index);
    FillSegmentRow(SegmentRow{{bar.x, bar.y, overview_layout::kUsageSegmentWidth, bar.height},
                              4,
                              overview_layout::kUsageSegmentPitch,
                              overview_layout::kUsageSegments},
                   LitSegments(value), accent, palette::Border);
}

// An inventory value as a row shows it: one that is reported empty is not reported.
const wchar_t* ShownValue(const wchar_t* key) {
    const wchar_t* value = LookupInventory(key);
    return value[0] != L'\0' ? value : kUnavailable;
}

// A count with its noun; room for the longest value the inventory keeps, so a row
// cuts it where the row's own buffer ends.
constexpr size_t kCountUnits = kInventoryValueUnits + 32;

bool IsCount(const wchar_t* text) {
    if (text[0] == L'\0') {
        return false;
    }
    for (; *text != L'\0'; ++text) {
        if (*text < L'0' || *text > L'9') {
            return false;
        }
    }
    return true;
}

// "1 module", "2 modules"; a count that is not reported reads as its label and
// "Unavailable" ("Modules  Unavailable").
void FormatCount(wchar_t* text, size_t units, const wchar_t* key, const wchar_t* one, const wchar_t* many,
                 const wchar_t* label) {
    const wchar_t* value = LookupInventory(key);
    if (IsCount(value)) {
        FormatText(text, units, L"%ls %ls", value, CountNoun(LenientNumber(value), one, many));
    } else {
        FormatText(text, units, L"%ls  %ls", label, kUnavailable);
    }
}

const wchar_t* PagefileText() {
    const wchar_t* pagefile = LookupInventory(L"pagefile");
    if (std::wcscmp(pagefile, L"1") == 0) {
        return L"automatic";
    }
    return std::wcscmp(pagefile, L"0") == 0 ? L"manual" : L"unknown";
}

void DrawDetailsPanel() {
    FillRoundRect(32, 298, 856, 138, 18, palette::PanelFill);
    wchar_t text[kDetailRowUnits];
    FormatProcessorRow(text);
    DrawInfoRow(296, L"Processor", text);
    DrawInfoRow(330, L"Graphics", ShownValue(L"gpu0"));
    wchar_t modules[kCountUnits];
    FormatCount(modules, kCountUnits, L"sticks", L"module", L"modules", L"Modules");
    FormatText(text, L"%ls    /    Reported speed  %ls    /    Page file  %ls", modules, ShownValue(L"speed"),
               PagefileText());
    DrawInfoRow(364, L"Memory", text);
    DrawInfoRow(398, L"Network link", ShownValue(L"net"));
}

// The first message that applies; an unavailable (negative) figure meets no threshold.
const wchar_t* SuggestedNextStep() {
    const LiveUsage& usage = appState.liveUsage;
    if (usage.ram >= 90) {
        return L"Memory use is high. Save work and close unused apps before testing again.";
    }
    if (usage.gpu3d >= 95) {
        return L"High 3D load. Try lowering render resolution in the same scene and compare frame times.";
    }
    if (usage.cpu >= 85) {
        return L"High CPU use. Check background apps and test Gaming Mode.";
    }
    if (appState.scan.changeOffered[kPlanItem]) {
        return L"Review Balanced under Performance. Your current desktop plan may be worth changing.";
    }
    if (LookupInventoryNumber(L"low") != 0) {
        return L"Low system drive space. Use Gaming checks to review storage.";
    }
    return L"Use Benchmark during a repeatable game scene. A single reading cannot identify a bottleneck.";
}

void DrawSuggestion() {
    FillRoundRect(overview_layout::kSuggestionPanel, 16, palette::SelectedFill);
    FillRoundRect(49, 464, 8, 8, 8, palette::Accent);
    DrawLabel(67, 454, 790, 28, kFontButton, palette::Accent, L"Suggested next step", kTextSingleLine);
    const wchar_t* message = SuggestedNextStep();
    DrawLabel(overview_layout::kSuggestionMessage, kFontBody, palette::PrimaryText, message, kTextWrapped);
    AddAccessibleText(overview_layout::kSuggestionMessage, message, os::kAccessibleLive,
                      L"Suggested next step");
}

void PaintLiveUsage() {
    const LiveUsage& usage = appState.liveUsage;
    DrawUsageCard(0, L"CPU", usage.cpu, palette::Accent);
    DrawUsageCard(1, L"GPU 3D", usage.gpu3d, palette::GpuAccent);
    DrawUsageCard(2, L"RAM in use", usage.ram, palette::RamAccent);
    DrawDetailsPanel();
    DrawSuggestion();
    DrawButton(32, 550, 182, 36, L"Gaming checks", cmd::GamingChecks, false);
    DrawButton(224, 550, 202, 36, L"Performance checks", cmd::PerformanceChecks, false);
}

// --- hardware details -------------------------------------------------------------

enum class RowSource { Inventory, DisplaySummary, PowerPlan };

struct HardwareRow {
    const wchar_t* label;
    RowSource source;
    const wchar_t* key;  // for RowSource::Inventory
    int32_t minimumGpus; // shown when gpus reads as at least this
};

// The third and fourth adapters come after the power plan.
constexpr HardwareRow kHardwareRows[] = {
    {L"Processor", RowSource::Inventory, L"cpu", 0},
    {L"Graphics 1", RowSource::Inventory, L"gpu0", 0},
    {L"Graphics 2", RowSource::Inventory, L"gpu1", 2},
    {L"Memory", RowSource::Inventory, L"ram", 0},
    {L"Motherboard", RowSource::Inventory, L"board", 0},
    {L"Physical drives", RowSource::Inventory, L"drives", 0},
    {L"Free space", RowSource::Inventory, L"disk", 0},
    {L"Primary display", RowSource::DisplaySummary, nullptr, 0},
    {L"System", RowSource::Inventory, L"model", 0},
    {L"Windows", RowSource::Inventory, L"os", 0},
    {L"Power plan", RowSource::PowerPlan, nullptr, 0},
    {L"Graphics 3", RowSource::Inventory, L"gpu2", 3},
    {L"Graphics 4", RowSource::Inventory, L"gpu3", 4},
};

const wchar_t* HardwareValue(const HardwareRow& row) {
    switch (row.source) {
    case RowSource::DisplaySummary:
        return appState.scan.displaySummary;
    case RowSource::PowerPlan:
        return SchemeDisplayName(appState.scan.activeScheme);
    case RowSource::Inventory:
        break;
    }
    return ShownValue(row.key);
}

void PaintHardwareDetails() {
    const int32_t gpus = LookupInventoryNumber(L"gpus");
    int slot = 0;
    for (const HardwareRow& row : kHardwareRows) {
        if (gpus < row.minimumGpus) {
            continue;
        }
        const int y = 198 + 27 * slot++;
        DrawLabel(36, y, 151, 27, kFontSmall, palette::SecondaryText, row.label, kTextSingleLine);
        DrawLabel(190, y, 696, 27, kFontBody, palette::PrimaryText, HardwareValue(row), kTextSingleLine);
        AddAccessibleRowText(os::CanvasBox{36, y, 850, 27}, row.label, HardwareValue(row));
    }
}

// --- gaming checks ----------------------------------------------------------------

const wchar_t* GameModeText() {
    switch (appState.scan.cpuKind) {
    case CpuKind::AmdX3d:
        return std::wcscmp(LookupInventory(L"bar"), L"0") == 0
                   ? L"Game Bar was not detected. Check game recognition on dual-CCD X3D systems."
                   : L"X3D detected. Review Game Mode and keep Game Bar for game recognition.";
    case CpuKind::Intel:
        return L"Review Game Mode. Leave hybrid core scheduling and affinity to Windows.";
    default:
        return L"Check Game Mode before playing. Keep AMD chipset drivers up to date.";
    }
}

void PaintGamingChecks() {
    const bool severalAdapters = LookupInventoryNumber(L"gpus") >= 2;
    wchar_t entries[kCountUnits];
    FormatCount(entries, kCountUnits, L"startup", L"startup entry", L"startup entries", L"Startup entries");
    wchar_t startupText[180];
    FormatText(startupText, L"%ls%ls Review launchers and helpers you rarely use.", entries,
               IsCount(LookupInventory(L"startup")) ? L" reported." : L".");
    const wchar_t* const labels[] = {L"Game Mode",    L"Captures",       L"Startup apps",
                                     L"Refresh rate", L"GPU preference", L"Storage"};
    const wchar_t* const texts[] = {
        GameModeText(),
        L"Review background capture if you use OBS or NVIDIA Replay. Keep clips you rely on.",
        startupText,
        appState.scan.refreshAdvice,
        severalAdapters ? L"Multiple adapters detected. Check which GPU each game uses."
                        : L"Leave graphics selection automatic unless a game uses the wrong adapter.",
        LookupInventoryNumber(L"low") != 0
            ? L"Under 20 GB free on the system drive. Check space before a large update."
            : ShownValue(L"disk"),
    };
    for (int i = 0; i < 6; ++i) {
        const int y = 205 + 59 * i;
        DrawButton(32, y - 3, 166, 46, labels[i], cmd::FirstShortcut + i, false);
        DescribeLastElement(texts[i]); // the advice beside the button
        DrawLabel(216, y, 668, 44, kFontBody, palette::PrimaryText, texts[i], kTextWrapped);
    }
}

// --- performance checks -----------------------------------------------------------

void DrawProcessorCapRow() {
    const int32_t cap = appState.scan.maxProcessorStateAc;
    if (cap < 0) {
        DrawInfoRow(199, L"Power plan", L"CPU limit unavailable");
        return;
    }
    wchar_t text[200];
    FormatText(text, L"Maximum processor state on AC   /   %d%%     %ls", cap,
               cap < 100 ? L"Check for an intentional cap." : L"No cap detected here.");
    DrawInfoRow(199, L"Power plan", text);
}

const wchar_t* GraphicsAdvice() {
    if (std::wcsstr(LookupInventory(L"gpu0"), L"NVIDIA") ||
        std::wcsstr(LookupInventory(L"gpu1"), L"NVIDIA")) {
        return L"Try Reflex in supported games. Compare frame times before using Boost.";
    }
    if (LookupInventoryNumber(L"gpus") >= 2) {
        return L"Check the preferred adapter for each game.";
    }
    return L"Check windowed optimisations for DX10 and DX11 games.";
}

const wchar_t* SchedulingAdvice() {
    switch (appState.scan.cpuKind) {
    case CpuKind::AmdX3d:
        return L"Keep Game Bar and review AMD chipset drivers on dual-CCD models.";
    case CpuKind::Intel:
        return L"Keep Windows scheduling enabled. Leave core affinity automatic.";
    default:
        return L"Check AMD chipset drivers. Leave boost and affinity under Windows control.";
    }
}

void PaintPerformanceChecks() {
    DrawProcessorCapRow();
    DrawInfoRow(233, L"Graphics", GraphicsAdvice());
    DrawInfoRow(267, L"Scheduling", SchedulingAdvice());
    const wchar_t* capture = LookupInventory(L"capture");
    DrawInfoRow(301, L"Capture apps", capture[0] != L'\0' ? capture : L"No common capture apps detected");
    DrawReadLabel(os::CanvasBox{36, 351, 848, 34}, kFontButton, palette::Accent,
                  L"Highest CPU use at scan time    /    Individual processes", kTextSingleLine);
    for (int i = 0; i < 5; ++i) {
        wchar_t key[8];
        FormatText(key, L"load%d", i);
        DrawReadLabel(os::CanvasBox{36, 388 + 29 * i, 840, 29}, kFontBody, palette::PrimaryText,
                      ShownValue(key), kTextSingleLine);
    }
    DrawButton(32, 550, 170, 36, L"Task Manager", cmd::TaskManager, false);
}

} // namespace

void FormatProcessorRow(wchar_t (&text)[kDetailRowUnits]) {
    wchar_t cores[kCountUnits];
    FormatCount(cores, kCountUnits, L"cores", L"core", L"cores", L"Cores");
    FormatText(text, L"%ls    /    %ls", cores, ShownValue(L"cpu"));
}

void PaintOverviewPage() {
    appState.pageCount = kOverviewSubPages;
    switch (appState.pageIndex) {
    case 0:
        PaintLiveUsage();
        break;
    case 1:
        PaintHardwareDetails();
        break;
    case 2:
        PaintGamingChecks();
        break;
    case 3:
        PaintPerformanceChecks();
        break;
    default:
        break;
    }
}

void OpenTaskManager() {
    constexpr uint32_t kPathUnits = 260;
    wchar_t directory[kPathUnits];
    const uint32_t length = os::ReadSystemDirectory(directory, kPathUnits);
    if (length == 0 || length >= kPathUnits) {
        return; // no directory, no Task Manager; nothing is reported
    }
    wchar_t path[kPathUnits + 16];
    if (!FormatText(path, L"%ls\\Taskmgr.exe", directory)) {
        return; // a cut path would name another program
    }
    os::OpenWithShell(appState.mainWindow, path); // a failure shows nothing
}
