// The one process-wide record of the program: plain fields and fixed arrays.
// Each group of fields names the subsystem that owns it; see docs/ARCHITECTURE.md.
#pragma once

#include <cstdint>

#include "os/accessibility.h"
#include "os/canvas.h"
#include "os/gpu_counter.h"
#include "os/os_types.h"

constexpr int kCatalogueItemCount = 10;

enum BusyPhase : int32_t {
    Idle = 0,
    Scanning = 1,
    Applying = 2,
    CheckingSelection = 3,
    CheckingRecords = 4,
    Restoring = 5,
};

// BusyPhase is always the running task plus one.
enum WorkerTask : int32_t {
    Scan = 0,
    Apply = 1,
    PrepareReview = 2,
    RecoveryScan = 3,
    RevertAll = 4,
};

enum ViewMode : int32_t {
    Pages = 0,
    Review = 1,
    ChangeReport = 2,
    RecoveryReview = 3,
    RecoveryReport = 4,
};

enum PageId : int32_t {
    PageGamingSetup = 0,
    PageRemoveApps = 1,
    PageSystemOverview = 2,
    PageRestoreSettings = 3,
    PageGamingSession = 4,
    PageBeforeAfter = 5,
};

enum class CpuKind : int32_t {
    Unknown = 0,
    Intel = 1,
    Amd = 2,
    AmdX3d = 3,
};

// Per catalogue item: the outcome of planning and applying.
enum ItemStatus : int32_t {
    Unplanned = 0,
    Ready = 1,
    AlreadySet = 2,
    Skipped = 3,
    Confirmed = 4,
    Unconfirmed = 5,
    RecordUnverified = 6,
};

enum RecoveryState : int32_t {
    NoRecord = 0,
    Restorable = 1,
    AlreadyOriginal = 2,
    Untouched = 3,
    Restored = 4,
    RetryLater = 5,
    StoreReinstall = 6,
    RecordNotCleared = 7,
};

// --- canvas -------------------------------------------------------------------

struct HitArea {
    os::CanvasBox box;
    int32_t id; // CommandId, never negative
};

constexpr int kHitAreaCapacity = 40;
constexpr int kFontCount = 5;
// Every control drawn, clickable or not, and the texts a screen reader reads.
constexpr int kAccessibleCapacity = 64;
constexpr int kPageKeyUnits = 200;

// What the last frame told a screen reader, so the next one announces only what changed.
struct AnnouncedFrame {
    wchar_t pageKey[kPageKeyUnits]; // the view, page and title
    wchar_t statusLine[os::kAccessibleNameUnits];
    bool statusLive;
    int32_t focusIndex; // element index, -1 none
    int32_t focusCommand;
};

// One frame as the painters built it: what it draws, what can be clicked and
// what a screen reader reads, all from the same pass over the state.
struct FrameRecord {
    os::DrawList drawing;
    HitArea hitAreas[kHitAreaCapacity];
    int32_t hitAreaCount;
    int32_t firstPageArea; // the index of the first area the page itself registered
    int32_t primaryArea;   // the first area of a filled button, -1 none: the page's primary control
    os::AccessibleElement accessibleElements[kAccessibleCapacity];
    int32_t accessibleCount;
    int32_t accessibleTitle; // the element that names the screen, -1 none
    bool listFull;           // an area or element was left out (the tests fail such a frame)
};

// --- scan ---------------------------------------------------------------------

constexpr int kInventoryCapacity = 48;
constexpr int kInventoryKeyUnits = 24;
constexpr int kInventoryValueUnits = 512;

struct InventoryStore {
    int32_t count;
    wchar_t keys[kInventoryCapacity][kInventoryKeyUnits];
    wchar_t values[kInventoryCapacity][kInventoryValueUnits];
};

// What Windows reports for one of the two animation settings.
enum AnimationSetting : int32_t {
    AnimationUnreported = -1, // Windows cannot report it, or the item is not 1 or 2
    AnimationOff = 0,
    AnimationOn = 1,
};

struct ScanResult {
    uint8_t eligible;
    CpuKind cpuKind;
    wchar_t activeScheme[64];
    int32_t maxProcessorStateAc;
    int32_t changeOffered[kCatalogueItemCount];
    AnimationSetting animationState[3]; // items 1 and 2
    int32_t restoreOffered[3];
    wchar_t rememberedPlan[64];
    int32_t seenCount[kCatalogueItemCount];
    wchar_t displaySummary[128];
    wchar_t refreshAdvice[240];
    wchar_t lockedReason[200]; // the first requirement the last Scan found unmet; empty when eligible
};

// --- changes ------------------------------------------------------------------

constexpr int kPackageNameUnits = 240;
// The recovery entries: one for each catalogue item, then the Gaming Mode entry.
constexpr int kGamingEntry = kCatalogueItemCount;
constexpr int kRecoveryEntryCount = kGamingEntry + 1;

struct RecoveryEntry {
    RecoveryState state;
    wchar_t savedValue[kPackageNameUnits];
};

// Whether removing an app for this account leaves a copy on the PC that Revert
// all can register again (changes/copy_after_removal.h).
enum CopyAfterRemoval : int32_t {
    CopyUnknown = 0,
    CopyStays = 1,
    NoCopyStays = 2,
};

struct ReviewSnapshot {
    CpuKind reviewedCpuKind;
    wchar_t reviewedScheme[64];
    wchar_t targetScheme[64];
    wchar_t reviewedFullNames[kCatalogueItemCount][kPackageNameUnits];
    // Found after the review's scan, for the apps it will remove.
    CopyAfterRemoval copyAfterRemoval[kCatalogueItemCount];
};

// --- gaming -------------------------------------------------------------------

constexpr int kBrowserKindCount = 4;
constexpr int kBrowserRecordCapacity = 256;

// Stored byte for byte in the registry: 16 bytes, little-endian, no padding.
struct BrowserProcessRecord {
    uint32_t processId;
    int32_t kind;
    uint64_t creationTime;
};
static_assert(sizeof(BrowserProcessRecord) == 16, "the registry layout is 16 bytes a record");

struct EligibleBrowserList {
    BrowserProcessRecord records[kBrowserRecordCapacity];
    int32_t count;
    int32_t processCount[kBrowserKindCount];
    uint64_t workingSetMiB[kBrowserKindCount];
};

constexpr int kStatusTextUnits = 220;

struct GamingSession {
    int32_t durationMinutes;
    int32_t selectedKinds[kBrowserKindCount];
    uint64_t deadlineTick; // 0: no session running
    BrowserProcessRecord trackedRecords[kBrowserRecordCapacity];
    int32_t trackedCount;
    os::WindowHandle linkedWindow;
    uint32_t linkedProcessId;
    int32_t linkCountdown;
    bool leftoverPending;
    bool persistFailed;
    wchar_t statusText[kStatusTextUnits];
};

// --- bench --------------------------------------------------------------------

struct LiveUsage {
    double cpu; // per cent, -1 when unavailable
    double gpu3d;
    double ram;
};

struct UsageCapture {
    double cpuSum;
    double gpuSum;
    double ramSum;
    int32_t cpuReadings;
    int32_t gpuReadings;
    int32_t ramReadings;
    int32_t sampleTicks;
};

struct FrameCapture {
    double averageFps;
    double onePercentLowFps;
    double percentile99FrameMs;
    double durationSeconds;
    int32_t intervalCount; // 0: empty slot
    char applicationName[256];
    // Above 1: the largest frame-generation multiplier of a capture with
    // generated frames, which is measured by the frames shown; 0 otherwise.
    double generatedMultiplier;
};

// The change reports of this run, past the statuses they showed: per item the
// last report in which it read verified, and the reports finished when the
// Before and After frame captures were imported (core/change_history.h).
struct VerifiedOutcome {
    uint32_t report; // 0: never verified in this run
    bool changed;    // true: changed (setup direction); false: put back
};
struct ChangeHistory {
    uint32_t reportCount;
    VerifiedOutcome lastVerified[kCatalogueItemCount];
    uint32_t beforeImportedAt;
    uint32_t afterImportedAt;
};

// --- the record -----------------------------------------------------------------

struct AppState {
    // application core
    BusyPhase busyPhase;
    ViewMode viewMode;
    PageId pageId;
    int32_t pageIndex;
    int32_t pageCount;
    int32_t itemSelected[kCatalogueItemCount];
    ItemStatus itemStatus[kCatalogueItemCount];
    os::WindowHandle mainWindow;
    int32_t systemDpi;

    // canvas and input
    os::FontHandle fonts[kFontCount];
    int32_t hoverId;
    int32_t focusId;
    bool focusAfterCommand; // a command or task ran: the next frame with areas settles the focus
    FrameRecord frame;      // the frame of the state as it is now
    os::DrawList onScreen;  // what the window shows: the frame the last paint drew
    AnnouncedFrame announced;

    // system scan
    ScanResult scan;
    InventoryStore inventory;

    // change engine: recovery entries, plan results and the review snapshot
    RecoveryEntry recoveryEntries[kRecoveryEntryCount];
    wchar_t gamingEntryText[kStatusTextUnits];
    int32_t entryCount;
    int32_t actionableCount;
    int32_t readyCount;
    // Set by Apply for an item whose record was refused for the recovery key
    // itself, to the refusal (2: the key is volatile, gone at the next restart;
    // 3: it is a registry link to another program's key); else 0. The report
    // says why.
    int32_t recordKeyRefused[kCatalogueItemCount];
    bool appsSelected;
    bool dataLossAcknowledged;
    ReviewSnapshot reviewSnapshot;
    ChangeHistory changeHistory;

    // Gaming Mode
    GamingSession gaming;
    EligibleBrowserList eligibleBrowsers;

    // benchmark
    LiveUsage liveUsage;
    uint64_t cpuBaselineTotal; // 0: no baseline yet
    uint64_t cpuBaselineIdle;
    os::PdhQuery gpuQuery; // null: no counter query for this run
    os::PdhCounter gpuCounter;
    int32_t usageCaptureTarget; // -1 none, 0 Before, 1 After
    int32_t captureCountdown;
    UsageCapture captureAccumulator;
    UsageCapture storedCaptures[2]; // Before, After
    FrameCapture frameCaptures[2];  // Before, After
    bool frameImportRejected;
};

extern AppState appState;

// Puts every field back to its value at process start.
void ResetAppState();

// A Gaming Mode session is running (it has a deadline).
bool SessionRuns();
// A usage capture (Before or After) is running.
bool CaptureRuns();
