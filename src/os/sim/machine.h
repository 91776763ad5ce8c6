// A small simulated Windows for the native tests. Every port of the seam has a
// simulated twin that reads and writes its own record of the machine (the
// registry, the window, the dialogs, ...); tests set those up, make calls fail
// with chosen codes, and read back what the program did.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "os/accessibility.h"
#include "os/canvas.h"
#include "os/display_modes.h"
#include "os/os_types.h"
#include "os/power.h"
#include "os/process.h"
#include "os/sim/calls.h"
#include "os/thread.h"
#include "os/window.h"

namespace sim {

// One operation of a frame the recording canvas was given.
struct CanvasOp {
    enum Kind { Fill, Text } kind;
    int x, y, width, height;
    int diameter;    // Fill
    uint32_t colour; // fill or text colour
    int font;        // Text: the index of the font in creation order
    uint32_t flags;  // Text: exactly as passed to DrawText
    std::wstring text;
    bool operator==(const CanvasOp& other) const {
        return kind == other.kind && x == other.x && y == other.y && width == other.width &&
               height == other.height && diameter == other.diameter && colour == other.colour &&
               font == other.font && flags == other.flags && text == other.text;
    }
    bool operator!=(const CanvasOp& other) const { return !(*this == other); }
};

// A command as the tests read it, appended to ops; a segment row as its segments' fills.
void AddCanvasOps(std::vector<CanvasOp>& ops, const os::DrawList& list, const os::DrawCommand& command);
std::vector<CanvasOp> CanvasOpsOf(const os::DrawList& list);

// The update region a paint was clipped to.
struct PaintClip {
    bool whole = false;
    std::vector<os::CanvasBox> boxes; // canvas units, when not whole
};

struct FontRecord {
    int height;
    int weight;
};

struct WindowRecord {
    std::wstring registeredClass;
    os::WindowEventHandler handler = nullptr;
    int32_t titleBarResult = 0; // the HRESULT DwmSetWindowAttribute answers
    bool created = false;
    bool destroyed = false;
    std::wstring className;
    std::wstring title;
    int x = 0, y = 0, width = 0, height = 0;
    int showCalls = 0;
    bool minimised = false;
    std::vector<std::pair<uint32_t, uint32_t>> titleBarAttributes;
    int invalidations = 0;   // of the whole client area
    int repaintRequests = 0; // invalidations of anything, the whole area or boxes
    int updates = 0;
    // The update region until the next paint: the whole client area, or these
    // boxes in canvas units.
    bool wholeInvalid = false;
    std::vector<os::CanvasBox> invalidBoxes;
    uint32_t timerId = 0;
    uint32_t timerPeriodMs = 0;
    // false while a message box or open-file dialog it owns is open, as Windows
    // disables the owner of a modal box; a test may also disable it itself.
    bool enabled = true;
};

struct PendingThread {
    os::WorkerBody body;
    int task;
};

// --- system settings: registry, power, animation, display modes, PowerShell ------
// Registry names compare without regard to ASCII case, as Windows compares them.
struct RegistryNameLess {
    bool operator()(const std::wstring& left, const std::wstring& right) const;
};

// REG_SZ data is kept as this build's wchar_t units with their terminator, the
// way the program writes them.
struct RegistryValue {
    uint32_t type = 0;
    std::vector<uint8_t> data;
};
using RegistryValues = std::map<std::wstring, RegistryValue, RegistryNameLess>;

struct PowerScheme {
    os::Guid guid;
    uint32_t friendlyNameSize;    // bytes the friendly-name size query reports
    uint32_t maxProcessorStateAc; // Maximum processor state on AC power, per cent
};

struct Processor {
    std::wstring manufacturer;
    std::wstring name; // as CIM reports it, blanks included
    int cores;
};

struct VideoController {
    std::wstring name;
    std::wstring driverVersion;
};

// One of the user's main Store packages.
struct StorePackage {
    std::wstring name;
    std::wstring fullName;
    bool nonRemovable = false;
    bool isFramework = false;
    bool isDevelopmentMode = false;
    std::wstring status = L"Ok";
    bool localCopy = true; // a copy stays on the PC after removal, so it can be registered again
    bool locked = false;   // Remove-AppxPackage throws
    bool sticky = false;   // Remove-AppxPackage returns but the package stays
};

// The seven optional Microsoft apps, the game bar, a calculator and a system app.
std::vector<StorePackage> TypicalStorePackages();

// What the inventory script finds on this PC. Texts that the script only
// formats for display are kept ready-made.
struct InventoryFacts {
    std::wstring caption = L"Microsoft Windows 11 Pro";
    std::wstring buildNumber = L"22631";
    std::wstring productType = L"1"; // 1 workstation, 2 domain controller, 3 server
    std::vector<Processor> processors{{L"GenuineIntel", L"Intel(R) Core(TM) i7-14700K  ", 20}};
    int logicalProcessors = 28;
    std::wstring systemManufacturer = L"Micro-Star International Co., Ltd.";
    std::wstring systemModel = L"MS-7E06";
    std::wstring ram = L"31.8 GB usable     24.6 GB available";
    int pcSystemType = 1; // 1 desktop, 2 mobile, 3 workstation
    bool hasBattery = false;
    std::vector<std::wstring> baseBoards{L"Micro-Star International Co., Ltd. PRO Z790-A WIFI (MS-7E06)"};
    std::vector<VideoController> videoControllers{{L"NVIDIA GeForce RTX 4070", L"32.0.15.6094"}};
    std::vector<std::wstring> fixedDisks{L"C: 412 of 931 GB free"};
    bool systemDriveLow = false;
    std::vector<std::wstring> diskDrives{L"Samsung SSD 990 PRO 1TB"};
    int startupCommands = 6;
    std::vector<StorePackage> packages = TypicalStorePackages();
    bool packageQueryFails = false;            // the package statement throws: no seen, pkg or apps lines
    std::vector<StorePackage> removedPackages; // removed by the Store app script, in removal order
    std::vector<std::wstring> memoryClockSpeeds{L"6000", L"6000"};
    int memorySticks = 2;
    int automaticPagefile = 1;
    std::vector<std::wstring> networkAdapters{L"Ethernet   /   2.5 Gbps"};
    std::vector<std::wstring> loads{L"chrome     /     1.2% CPU     /     412 MB private RAM"};
    std::vector<std::wstring> captureProcesses;
    bool reachesEnd = true; // false: no "done" line, the run still ends with PowerShellHost::exitCode
};

struct PowerShellHost {
    bool installed = true;      // false: no process starts
    uint32_t exitCode = 0;      // what every run ends with
    std::string appendedOutput; // raw bytes written after the answer
    // A line the console host writes first, as it writes a cmdlet's warning to
    // standard output ("WARNING: ..." and CR LF); empty for none.
    std::string warningLine;
    bool outputReplaced = false; // write replacementOutput instead of answering
    std::string replacementOutput;
    std::vector<std::wstring> commands; // every command text that started a process, in order
    uint32_t lastExitCode = 0;          // what the last run that started ended with
    std::wstring systemDirectory = L"C:\\Windows\\system32";
};
// --- end of system settings types --------------------------------------------------
// --- open-file dialog and files ----------------------------------------------------
struct OpenFileDialogRecord {
    os::WindowHandle owner;
    std::vector<std::wstring> filter; // description, pattern, ... up to the empty text
    uint32_t pathUnits;
    uint32_t flags;
    std::wstring initialPath;
};

// What the user chooses in one open-file dialog: one full path, or several
// files of one folder (with OFN_ALLOWMULTISELECT), each a full path here.
struct OpenFileChoice {
    OpenFileChoice(const wchar_t* path) : paths{path} {}
    OpenFileChoice(std::wstring path) : paths{std::move(path)} {}
    OpenFileChoice(std::initializer_list<std::wstring> several) : paths(several) {}
    std::vector<std::wstring> paths;
};

struct File {
    std::string bytes;
    size_t readErrorAt = SIZE_MAX; // a read that reaches this offset fails there
};

struct OpenedFile {
    std::wstring path;
    const File* file;
    size_t position;
    bool failed;
};
// --- end of open-file dialog and files ---------------------------------------------

// --- live usage: system times, memory status, the GPU engine counter ---------------
// One instance of the GPU engine counter, as the counter array reports it.
struct GpuEngineItem {
    std::wstring name; // "pid_1234_luid_0x00000000_0x0000D1A2_phys_0_eng_0_engtype_3D"
    uint32_t status;   // PDH_CSTATUS_*: 0 valid, 1 new, error codes above
    double value;      // per cent
};
// --- end of live usage types ---------------------------------------------------------

// --- processes, their windows and the clock (Gaming Mode) --------------------------
// The token user of this program's own process, as its SID's text.
constexpr wchar_t kThisUser[] = L"S-1-5-21-3623811015-3361044348-30300820-1001";

// One process of the simulated PC. A process that exited stays in the table,
// marked, because handles opened to it still refer to it.
struct Process {
    uint32_t id = 0;
    std::wstring snapshotName; // what the process snapshot lists
    std::wstring imagePath;    // what QueryFullProcessImageNameW gives; empty: the query fails
    std::wstring user = kThisUser;
    uint32_t session = 1;
    uint64_t creationTime = 0;
    uint32_t priorityClass = os::kNormalPriorityClass;
    uint64_t workingSetBytes = 0;
    // OpenProcess answers ERROR_ACCESS_DENIED when asked for any of these rights
    // (os::kProcessSetInformation alone: it can be read but not changed).
    uint32_t deniedAccess = 0;
    // SetPriorityClass works, but the class becomes this one at once (someone
    // else changed it in between).
    std::optional<uint32_t> classAfterChange;
    bool exited = false;
    uint64_t serial = 0; // which process a handle refers to; set by AddProcess
};

struct ProcessHandleRecord {
    uint64_t serial;
    uint32_t access;
    bool open;
};

struct SnapshotRecord {
    std::vector<os::ProcessEntry> entries; // the processes that ran when it was taken
    size_t next;
    bool open;
};

struct TokenRecord {
    std::wstring user;
    bool open;
};

// A top-level window of another program (or the shell's, or the desktop's).
struct OtherWindow {
    uint32_t threadId;
    uint32_t processId;
};
// --- end of processes, their windows and the clock ----------------------------------

struct RegistryHandle {
    std::wstring subKey;
    bool open;
};

// The recording canvas (os/canvas.h): the paints and the frame each was given.
struct RecordingCanvas {
    int paints = 0;
    bool canvasKept = false; // a paint made the bitmap and ReleaseCanvas has not freed it
    PaintClip lastPaintClip;
    std::vector<FontRecord> fonts;
    // The last paint's frame: every command of its list, a segment row as its
    // segments' fills; and those of them the paint replayed (they meet its clip).
    std::vector<CanvasOp> canvasOps;
    std::vector<CanvasOp> repaintedOps;
    int framesCut = 0; // paints of a list that had to leave a command out
};

// The display (os/display.h, os/display_modes.h): DPI, work area, the frame's insets and the display modes.
struct DisplaySettings {
    int systemDpi = 96;
    os::Rect workArea{0, 0, 1920, 1040};
    // What AdjustWindowRect adds around the client area for the main style.
    os::Rect frameInsets{8, 31, 8, 8};
    os::DisplayMode currentDisplayMode{1920, 1080, 32, 60, 0};
    std::vector<os::DisplayMode> displayModes{
        {1280, 720, 32, 60, 0}, {1920, 1080, 32, 60, 0}, {1920, 1080, 32, 120, 0}, {1920, 1080, 32, 144, 0}};
};

// Power schemes (os/power.h).
struct PowerSettings {
    std::vector<PowerScheme> powerSchemes{{os::kBalancedSchemeGuid, 18, 100},
                                          {os::kHighPerformanceSchemeGuid, 34, 100},
                                          {os::kPowerSaverSchemeGuid, 24, 100}};
    os::Guid activeScheme = os::kBalancedSchemeGuid;
    uint32_t friendlyNameSizeAnswer = 0; // 0, or 234 (ERROR_MORE_DATA) as some builds answer
    bool schemeSwitchIgnored = false;    // PowerSetActiveScheme answers 0 and changes nothing
};

// The two animation settings (os/animation.h).
struct AnimationSettings {
    int32_t clientAreaAnimation = 1;
    int32_t minimizeAnimation = 1;
    bool animationChangeIgnored = false; // the set calls succeed and change nothing
};

// Live usage (os/system_usage.h, os/gpu_counter.h): system times, memory status, the GPU engine counter.
struct UsageCounters {
    // What GetSystemTimes answers, in 100 ns units; the kernel time includes idle.
    uint64_t idleTime = 0;
    uint64_t kernelTime = 0;
    uint64_t userTime = 0;
    uint64_t totalPhysicalMemory = 34359738368ull;     // 32 GiB
    uint64_t availablePhysicalMemory = 21474836480ull; // 20 GiB
    // false: the GPU engine counter cannot be added, as under Wine.
    bool gpuCounterExists = true;
    std::vector<GpuEngineItem> gpuEngineItems;
    std::optional<uint32_t> gpuArraySizeAnswer; // the size the array query reports instead
    uint32_t gpuArrayFillResult = 0;            // not 0: what the call with a buffer answers instead
    int openPdhQueries = 0;
    std::vector<std::wstring> pdhCounterPaths; // every path added, in order
};

// The open-file dialog and files (os/file_dialog.h, os/file.h).
struct FilePorts {
    std::vector<OpenFileDialogRecord> openFileDialogs;
    // What the user chooses, one choice per dialog; with none left the dialog
    // is cancelled.
    std::deque<OpenFileChoice> openFileChoices;
    // Runs once while the next open-file dialog is open, before it is answered.
    std::function<void()> whileNextOpenFileDialogOpen;
    std::map<std::wstring, File> files;    // by path, exactly as the dialog returns it
    std::map<int, OpenedFile> openedFiles; // by handle token; closing removes the entry
    int nextFileToken = 1;
};

// This process and the others (os/process.h): ids, users, handles, snapshots and tokens.
struct ProcessTable {
    uint32_t currentProcessId = 4200;
    uint32_t currentSession = 1;
    std::wstring currentUser = kThisUser;
    std::vector<Process> processes; // in the order the snapshot lists them
    uint64_t nextProcessSerial = 1;
    std::vector<ProcessHandleRecord> processHandles; // the token is the index + 1
    std::vector<SnapshotRecord> snapshots;
    std::vector<TokenRecord> tokens;
};

// Other programs' windows and the clock (os/desktop.h).
struct Desktop {
    // Top-level windows by token; the desktop and the shell exist from the start.
    std::map<uintptr_t, OtherWindow> otherWindows{{0x10, {8, 500}}, {0x20, {12, 600}}};
    uintptr_t nextWindowToken = 0x100;
    uintptr_t desktopWindow = 0x10;
    uintptr_t shellWindow = 0x20;      // 0: no shell runs
    uintptr_t foregroundWindow = 0x10; // 0: none; the main window: MainWindowHandle's token
    uint64_t tickCount = 86400000;     // GetTickCount64: a day after start-up
};

// Worker threads (os/thread.h): started, and run when a test lets them.
struct WorkerThreads {
    std::vector<PendingThread> pendingThreads;
    int threadsStarted = 0;
};

// The messages posted to the window (os/window.h, os/thread.h) and the quit.
struct MessageQueue {
    std::deque<os::WindowEventKind> postedMessages;
    bool quitPosted = false;
    int quitCode = 0;
};

// This process's start-up (os/process.h): DPI awareness and its single-instance mutex.
struct ThisProcess {
    bool dpiAware = false;
    std::vector<std::wstring> mutexNames; // mutexes that exist in this logon session
};

// What the window tells a screen reader (os/accessibility.h): the published
// elements and the events raised.
struct ScreenReader {
    const os::AccessibleElement* accessibleElements = nullptr;
    const int32_t* accessibleCount = nullptr;
    struct AccessibleEventRecord {
        os::AccessibleEvent event;
        int element;
        std::wstring name; // the element's name when the event was raised
    };
    std::vector<AccessibleEventRecord> accessibleEvents;
};

// The registry (os/registry.h): the current user's keys and the handles to them,
// and the names of the machine's keys.
struct RegistryHive {
    std::map<std::wstring, RegistryValues, RegistryNameLess> keys; // HKCU subkey -> values
    // Keys made with REG_OPTION_VOLATILE: Windows keeps them in memory only, and
    // refuses a new non-volatile key below one.
    std::set<std::wstring, RegistryNameLess> volatileKeys;
    // Registry links (REG_OPTION_CREATE_LINK): the link key -> the key every open
    // of it, or of a key below it, reaches instead.
    std::map<std::wstring, std::wstring, RegistryNameLess> registryLinks;
    // The process environment, which RegGetValueW expands REG_EXPAND_SZ values
    // from (names without regard to ASCII case, as Windows compares them).
    std::map<std::wstring, std::wstring, RegistryNameLess> environment;
    std::vector<RegistryHandle> registryHandles; // every key handed out; the token is the index + 1
    int openRegistryKeys = 0;
    // HKEY_LOCAL_MACHINE, which the program only lists: the keys (the keys above
    // each exist too), and those a standard user may not open (ERROR_ACCESS_DENIED).
    std::set<std::wstring, RegistryNameLess> machineKeys;
    std::set<std::wstring, RegistryNameLess> machineKeysDenied;
};

// One message box as it was shown.
struct MessageBoxRecord {
    os::WindowHandle owner;
    std::wstring text;
    std::wstring caption;
    uint32_t flags;
};

// Message boxes and beeps (os/dialogs.h, os/sound.h).
struct Dialogs {
    std::vector<MessageBoxRecord> messageBoxes;
    // Answers given in order; with none left a box answers with its default
    // button (OK, or No when No is the default). Queue 0 to make a box fail.
    std::deque<int> messageBoxAnswers;
    // Runs once while the next message box is open, before it is answered: what
    // happens while the user leaves a question open.
    std::function<void()> whileNextMessageBoxOpen;
    int beeps = 0;
};

// Shell execution (os/shell.h).
struct Shell {
    std::vector<std::wstring> shellTargets;
    intptr_t shellResult = 42; // what ShellExecuteW returns; 32 or less is a failure
};

// The mouse cursor and the Shift key (os/cursor.h, os/keyboard.h).
struct Input {
    std::vector<std::string> cursors; // "IDC_HAND" or "IDC_ARROW", one per SetCursor
    bool shiftDown = false;
};

struct Machine {
    // The Windows calls made, by name, in order.
    std::vector<std::string> calls;

    // From now on the call answers code (a bool call fails) instead of working.
    // A failure the test never reaches fails the test at its end.
    void Fail(Call call, uint32_t code);
    // The call works again.
    void StopFailing(Call call);
    std::map<Call, InjectedFailure> injectedFailures;
    // Runs action once, just before the nth call of its kind from now on (before
    // it is logged and before it can fail), so a test can change the machine at a
    // chosen moment: a process that exits between two calls, a package gone just
    // before its removal. A hook that never ran fails the test at its end.
    void BeforeCall(Call call, std::function<void()> action, int nth = 1);
    std::vector<CallHook> beforeCallHooks; // in the order they were set

    // One record beside each port; a test's set-up names the record it shapes.
    ThisProcess thisProcess;
    WorkerThreads threads;
    MessageQueue messages;
    RecordingCanvas canvas;
    ScreenReader screenReader;
    DisplaySettings display;
    PowerSettings power;
    AnimationSettings animations;
    UsageCounters usage;
    FilePorts fileSystem;
    ProcessTable processTable;
    Desktop desktop;
    WindowRecord window;
    Dialogs dialogs;
    Shell shell;
    Input input;
    RegistryHive registry;

    // PowerShell: what the scripts find on this PC, and the host that runs them
    InventoryFacts inventory;
    PowerShellHost powerShell;
};

Machine& machine();

// A fresh machine: 96 DPI, a 1920 x 1040 work area, nothing created yet.
void Reset();

// The token the simulated CreateMainWindow hands out.
os::WindowHandle MainWindowHandle();

// Delivers a message as the window procedure would; an unhandled WM_CLOSE is
// treated as DefWindowProcW does, by destroying the window.
os::WindowEventResult Deliver(os::WindowEventKind kind, uint64_t wParam = 0, int64_t lParam = 0);

// What a test left behind, one line each: injected failures it never reached,
// and handles (registry keys, files, PDH queries, a paint) still open.
std::vector<std::string> UnreachedFailures();
std::vector<std::string> OpenHandles();

// DestroyWindow on the main window, if it exists: WM_DESTROY, then it is gone.
void DestroyMainWindow();

// Runs the worker threads started so far, each to its end, on the calling thread.
void RunPendingThreads();

// Delivers the posted messages in order until none is left or quit was posted.
void PumpPostedMessages();

// A modal box or dialog owned by owner, while it is open: the owner is disabled
// (when it is the main window and was enabled), whileOpen runs once and is
// cleared, and the owner is enabled again, as Windows' modal loop does.
void RunWhileModalOpen(os::WindowHandle owner, std::function<void()>& whileOpen);

// --- system settings helpers -------------------------------------------------------
void PutRegistryValue(const std::wstring& subKey, const std::wstring& name, uint32_t type,
                      std::vector<uint8_t> data);
void PutRegistryString(const std::wstring& subKey, const std::wstring& name, const std::wstring& text);
void PutRegistryDword(const std::wstring& subKey, const std::wstring& name, uint32_t value);
// Makes subKey (empty, or keeping its values) a volatile key, as REG_OPTION_VOLATILE would.
void PutVolatileRegistryKey(const std::wstring& subKey);
// Makes link a registry link to target, as another program could: the link key
// exists, holds no values of its own and leads every open to target.
void PutRegistryLink(const std::wstring& link, const std::wstring& target);
// The key exists: it was made, or a key below it was.
bool RegistryKeyExists(const std::wstring& subKey);
// Null when the value does not exist.
const RegistryValue* FindRegistryValue(const std::wstring& subKey, const std::wstring& name);
// The REG_SZ text up to its first NUL; empty when absent or of another type.
std::wstring RegistryString(const std::wstring& subKey, const std::wstring& name);

PowerScheme* FindPowerScheme(const os::Guid& guid);
void RemovePowerScheme(const os::Guid& guid);

// The bytes the inventory script would write on this machine (UTF-8, CR LF), and
// whether a terminating error ended it (which gives a non-zero exit code).
std::string InventoryOutput(const InventoryFacts& facts, bool* terminatingError);
std::string EncodeUtf8(const std::wstring& text);
// What a Store app script (register or remove, filled in) writes on this machine
// and its exit code, changing facts.packages as the Appx cmdlets would. False when
// the text is neither script.
bool AnswerStoreAppScript(const wchar_t* commandText, InventoryFacts* facts, std::string* output,
                          uint32_t* exitCode);
// --- end of system settings helpers ------------------------------------------------

// --- process helpers -------------------------------------------------------------------
// Adds a running process (its serial is set here) and returns its id.
uint32_t AddProcess(Process process);
// A browser of this user in this session at Normal, listed by executableName and
// running from "C:\\Program Files\\Browsers\\" followed by the same name.
Process BrowserProcess(uint32_t id, const std::wstring& executableName, uint64_t creationTime,
                       uint64_t workingSetBytes = 200ull << 20);
// The running process with this id, or null.
Process* FindProcess(uint32_t id);
// The process ends; handles to it stay valid.
void EndProcess(uint32_t id);
// The process ends and Windows hands its id to a newer process of the same
// program, created at newCreationTime.
void ReuseProcessId(uint32_t id, uint64_t newCreationTime);
// Someone else sets the process's class (Task Manager, the browser itself).
void ChangePriorityBehindTheProgramsBack(uint32_t id, uint32_t priorityClass);
// A top-level window of the process, and its thread id; closing removes it.
os::WindowHandle OpenOtherWindow(uint32_t processId, uint32_t threadId = 77);
void CloseOtherWindow(os::WindowHandle window);
os::WindowHandle WindowFromToken(uintptr_t token);
uintptr_t TokenOf(os::WindowHandle window);
// --- end of process helpers -------------------------------------------------------------

// --- live usage helpers ---------------------------------------------------------------
// Lets the processors run: busy and idle time in 100 ns units, the idle time
// counted in the kernel time as Windows counts it.
void RunProcessors(uint64_t busy, uint64_t idle);
// --- end of live usage helpers --------------------------------------------------------

} // namespace sim
