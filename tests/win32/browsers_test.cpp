// Gaming Mode against real processes under Wine: the project's test browser,
// copied as chrome.exe and msedge.exe, found, lowered, restored and left alone,
// and the BrowserSession record in Wine's registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <string>
#include <thread>
#include <vector>

#include "core/app_state.h"
#include "gaming/browsers.h"
#include "gaming/gaming_session.h"
#include "os/desktop.h"
#include "os/process.h"

namespace {

// Tests the browser priority code on real processes: copies of a helper program are started under
// browser names, recorded by process id, kind and creation time, lowered, restored, and inspected
// again. TestBrowser owns one such process, RunToEnd runs the helper as a separate observer, and
// BoxAnswerer presses a button on a second thread while the tested call waits in its message box.
// The fixture copies the programs once per suite, resets appState before each test and gives raw
// access to the registry value. A TestBrowser must report Running before its id and creation time
// are used.
constexpr DWORD kReadyTimeoutMs = 20000;
constexpr DWORD kExitTimeoutMs = 20000;

std::wstring BinDirectory() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path, length);
    // Cuts at the last backslash and leaves none at the end, so callers add their own separator.
    return directory.substr(0, directory.find_last_of(L'\\'));
}

std::wstring TestBrowserProgram() {
    return BinDirectory() + L"\\standins\\test_browser.exe";
}

// A folder of its own holding the test browser under the browsers' names.
std::wstring BrowserFolder() {
    wchar_t temp[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns a path that already ends in a backslash, so the folder name follows
    // directly.
    return std::wstring(temp, length) + L"quillmarsh-test-browsers";
}

// Starts program with arguments, waits for it to end and gives its exit code
// (-1 when it did not run to its end) and what it wrote to standard output.
int RunToEnd(const std::wstring& program, const std::wstring& arguments, std::string* output = nullptr) {
    // TRUE makes both pipe ends inheritable, which the child needs for the write end.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        return -1;
    }
    // Takes the read end back out of inheritance, so the child holds no copy of it and this
    // process stays the only reader.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // The program path is quoted because it may contain spaces. The string is also a writable
    // buffer, which CreateProcessW requires of its command line.
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION started{};
    const BOOL created = CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started);
    // The pipe reports its end only when the last write handle is closed; with this one still
    // open, the read loop below would wait forever.
    CloseHandle(writeEnd); // the child holds its own copy
    if (!created) {
        CloseHandle(readEnd);
        return -1;
    }
    CloseHandle(started.hThread);
    std::string text;
    char chunk[256];
    DWORD got = 0;
    // Output is drained before waiting for the exit. In the other order, a child that fills the
    // pipe would block on its write while this process waits for it to end.
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        text.append(chunk, got);
    }
    CloseHandle(readEnd);
    DWORD code = static_cast<DWORD>(-1);
    // A child that does not end in time is terminated and reported as -1, the same answer as for a
    // program that could not be started.
    if (WaitForSingleObject(started.hProcess, kExitTimeoutMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(started.hProcess, &code)) {
        TerminateProcess(started.hProcess, 1);
        code = static_cast<DWORD>(-1);
    }
    CloseHandle(started.hProcess);
    if (output != nullptr) {
        *output = text;
    }
    return static_cast<int>(code);
}

// One running test browser; ended when its owner goes.
class TestBrowser {
  public:
    // Starts the named copy and waits until it signals its ready event. The process id and a
    // running count keep event names apart: the second browser started by process 1234 gets a name
    // ending in "1234.2". If the event, the start or the wait fails, running_ stays false, which
    // tests check through Running.
    explicit TestBrowser(const wchar_t* executableName) {
        const std::wstring image = BrowserFolder() + L"\\" + executableName;
        const std::wstring eventName = L"Local\\QuillmarshTestBrowser." +
                                       std::to_wstring(GetCurrentProcessId()) + L"." +
                                       std::to_wstring(++started_);
        // Created before the process starts, so that the name already exists when the child looks
        // for it. It is a manual-reset event that begins unsignalled.
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        std::wstring commandLine = L"\"" + image + L"\" run " + eventName;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (ready != nullptr && CreateProcessW(image.c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                                               DETACHED_PROCESS, nullptr, nullptr, &startup, &info)) {
            CloseHandle(info.hThread);
            // The handle is kept until End. While it is open, Windows does not give the process id
            // to another process, so id_ keeps meaning this browser.
            process_ = info.hProcess;
            id_ = info.dwProcessId;
            running_ = WaitForSingleObject(ready, kReadyTimeoutMs) == WAIT_OBJECT_0;
        }
        if (ready != nullptr) {
            CloseHandle(ready);
        }
    }
    ~TestBrowser() { End(); }
    TestBrowser(const TestBrowser&) = delete;
    TestBrowser& operator=(const TestBrowser&) = delete;

    bool Running() const { return running_; }
    DWORD Id() const { return id_; }
    uint64_t CreationTime() const {
        FILETIME creation{}, exit{}, kernel{}, user{};
        if (!GetProcessTimes(process_, &creation, &exit, &kernel, &user)) {
            return 0;
        }
        // Joins the two 32-bit halves: high 1 and low 2 give 0x100000002. Zero is the answer when
        // the times cannot be read, so tests also check that the value is not zero.
        return (static_cast<uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
    }
    // The class as another process, the test browser, reads it: "0x20", "0x4000", ...
    std::string ClassSeenFromOutside() const {
        std::string text;
        // Any exit code but 0 counts as unreadable, including the -1 RunToEnd gives for a failed
        // start or a time-out.
        if (RunToEnd(TestBrowserProgram(), L"priority " + std::to_wstring(id_), &text) != 0) {
            return "unreadable";
        }
        // Keeps the first line without its break: "0x20\r\n" becomes "0x20". Text without a break
        // is kept whole.
        return text.substr(0, text.find_first_of("\r\n"));
    }
    // Reads the class through the handle this object holds, without starting a second process as
    // ClassSeenFromOutside does.
    DWORD Class() const { return GetPriorityClass(process_); }
    // Ends the process and lets go of it, so its id names no process any more.
    void End() {
        // The null check lets the destructor run after a test has called End itself. id_ is left
        // as it was, since a test still asks about the ended process.
        if (process_ != nullptr) {
            TerminateProcess(process_, 0);
            // TerminateProcess only starts the ending, so the wait comes before the handle is
            // given up.
            WaitForSingleObject(process_, kExitTimeoutMs);
            CloseHandle(process_);
            process_ = nullptr;
        }
        running_ = false;
    }

  private:
    static int started_;
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
    bool running_ = false;
};
// Shared by all instances and not reset between tests, so an event name is not used twice in one
// run.
int TestBrowser::started_ = 0;

// Answers the next message box of this process that has the caption: waits for
// it to appear (at most kReadyTimeoutMs) and presses the button, as a user would.
class BoxAnswerer {
  public:
    // Must be created before the call that shows the box, because that call blocks the test's
    // thread until a button is pressed. Only the pointer to the caption is stored, so the text has
    // to outlive the object; the tests pass literals.
    BoxAnswerer(const wchar_t* caption, int button) : caption_(caption), button_(button) {
        thread_ = std::thread([this] { answered_ = Answer(); });
    }
    ~BoxAnswerer() {
        // Destroying a std::thread that is still joinable ends the program, so a test that leaves
        // early, before Answered, is joined here.
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;
    // The join comes first, so answered_ is read only after the thread has written it. Call it
    // once: a second join on the same thread throws.
    bool Answered() {
        thread_.join();
        return answered_;
    }

  private:
    bool Answer() const {
        const ULONGLONG deadline = GetTickCount64() + kReadyTimeoutMs;
        while (GetTickCount64() < deadline) {
            // "#32770" is the window class of Windows dialogs, message boxes included. FindWindowW
            // searches the windows of every process, so the owner is compared with this process
            // before anything is pressed.
            HWND box = FindWindowW(L"#32770", caption_);
            DWORD owner = 0;
            if (box != nullptr && GetWindowThreadProcessId(box, &owner) != 0 &&
                owner == GetCurrentProcessId()) {
                // Posted and not sent, so this thread does not wait for the box to handle it. The
                // low word carries the button's id, and the zero high word means a click.
                return PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button_), 0) != FALSE;
            }
            Sleep(20);
        }
        return false;
    }

    const wchar_t* caption_;
    int button_;
    bool answered_ = false;
    std::thread thread_;
};

// Waits until OpenProcess answers ERROR_INVALID_PARAMETER for the id, at most
// kExitTimeoutMs.
bool IdNamesNoProcess(DWORD processId) {
    const ULONGLONG deadline = GetTickCount64() + kExitTimeoutMs;
    for (;;) {
        // A successful open means the id is still in use. The handle is closed again in each
        // round, because holding it would itself keep the process object alive.
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
        if (process == nullptr) {
            // Only this error means that no process has the id. Another failure, such as denied
            // access, comes from a process that still exists and gives false.
            return GetLastError() == ERROR_INVALID_PARAMETER;
        }
        CloseHandle(process);
        if (GetTickCount64() >= deadline) {
            return false;
        }
        Sleep(20);
    }
}

bool IsListed(DWORD processId, BrowserKind kind) {
    const EligibleBrowserList& list = appState.eligibleBrowsers;
    for (int i = 0; i < list.count; ++i) {
        if (list.records[i].processId == processId) {
            // The first record with the id decides. False therefore means either that the id is
            // not listed or that it is listed under another kind.
            return list.records[i].kind == kind;
        }
    }
    return false;
}

class Win32Browsers : public testing::Test {
  protected:
    // Runs once, before the first test of the suite. Both files are the same program, so only the
    // file name can make one count as kind 0 and the other as kind 1. The last argument, FALSE,
    // lets the copy replace files of an earlier run.
    static void SetUpTestSuite() {
        CreateDirectoryW(BrowserFolder().c_str(), nullptr);
        for (const wchar_t* name : {L"chrome.exe", L"msedge.exe"}) {
            CopyFileW(TestBrowserProgram().c_str(), (BrowserFolder() + L"\\" + name).c_str(), FALSE);
        }
    }
    // The suite's listener puts the program's registry tree back after each test.
    void SetUp() override { ResetAppState(); }

    // Returns the raw bytes of the session value, and an empty vector when the key or value is
    // missing or the value has no bytes. The buffer of 8192 bytes is larger than the biggest value
    // the tests store, 4112 bytes, and is cut to the size that was read.
    static std::vector<uint8_t> StoredValue(DWORD* type) {
        std::vector<uint8_t> bytes(8192);
        DWORD size = static_cast<DWORD>(bytes.size());
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecoverySubkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
            return {};
        }
        const LSTATUS read = RegQueryValueExW(key, kBrowserSessionValue, nullptr, type, bytes.data(), &size);
        RegCloseKey(key);
        bytes.resize(read == ERROR_SUCCESS ? size : 0);
        return bytes;
    }
    // Writes the bytes directly and bypasses PersistBrowserSession, which lets tests store
    // malformed values. The key is created if it does not exist.
    static void PutValue(DWORD type, const std::vector<uint8_t>& bytes) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRecoverySubkey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, kBrowserSessionValue, 0, type, bytes.data(),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

TEST_F(Win32Browsers, ListsTheTestBrowsersWithTheirCountsAndTheirCreationTimes) {
    EnumerateBrowsers(); // what runs already, measured rather than assumed
    // A copy, not a reference, because the second enumeration writes its result into the same
    // appState member. The expectations then compare differences, so browsers already running on
    // the machine do not disturb them.
    const EligibleBrowserList before = appState.eligibleBrowsers;
    TestBrowser first(L"chrome.exe");
    TestBrowser second(L"chrome.exe");
    TestBrowser edge(L"msedge.exe");
    ASSERT_TRUE(first.Running() && second.Running() && edge.Running());
    EnumerateBrowsers();
    const EligibleBrowserList& list = appState.eligibleBrowsers;
    // The index is the kind: two copies of chrome.exe add 2 at index 0, one msedge.exe adds 1 at
    // index 1, and the other two counts must not move.
    EXPECT_EQ(list.processCount[0], before.processCount[0] + 2);
    EXPECT_EQ(list.processCount[1], before.processCount[1] + 1);
    EXPECT_EQ(list.processCount[2], before.processCount[2]);
    EXPECT_EQ(list.processCount[3], before.processCount[3]);
    EXPECT_EQ(list.count, before.count + 3);
    EXPECT_TRUE(IsListed(first.Id(), 0));
    EXPECT_TRUE(IsListed(second.Id(), 0));
    EXPECT_TRUE(IsListed(edge.Id(), 1));
    for (int i = 0; i < list.count; ++i) {
        for (const TestBrowser* browser : {&first, &second, &edge}) {
            if (list.records[i].processId == browser->Id()) {
                EXPECT_EQ(list.records[i].creationTime, browser->CreationTime());
                EXPECT_NE(list.records[i].creationTime, 0u);
            }
        }
    }
    // The two copies of one program differ in creation time as well as in id, the two values a
    // record uses to tell processes apart.
    EXPECT_NE(first.CreationTime(), second.CreationTime());
}

TEST_F(Win32Browsers, LowersToBelowNormalAndRestoresOnlyWhatMatches) {
    TestBrowser chrome(L"chrome.exe");
    TestBrowser edge(L"msedge.exe");
    ASSERT_TRUE(chrome.Running() && edge.Running());
    // The fields are process id, kind and creation time. The record is built by hand from what the
    // test knows, independent of the enumeration.
    const BrowserProcessRecord chromeRecord{chrome.Id(), 0, chrome.CreationTime()};
    const BrowserProcessRecord edgeRecord{edge.Id(), 1, edge.CreationTime()};

    EXPECT_EQ(ChangeRecordPriority(chromeRecord, PriorityDirection::Lower), PriorityOutcome::Verified);
    EXPECT_EQ(ChangeRecordPriority(edgeRecord, PriorityDirection::Lower), PriorityOutcome::Verified);
    // 0x4000 is the below-normal class and 0x20 the normal one, as read by a separate process and
    // not by the code that made the change.
    EXPECT_EQ(chrome.ClassSeenFromOutside(), "0x4000");
    EXPECT_EQ(edge.ClassSeenFromOutside(), "0x4000");
    EnumerateBrowsers();
    EXPECT_FALSE(IsListed(chrome.Id(), 0)); // lowered browsers are not offered again
    EXPECT_FALSE(IsListed(edge.Id(), 1));

    // A wrong kind or creation time is never acted on.
    EXPECT_EQ(ChangeRecordPriority({chrome.Id(), 1, chrome.CreationTime()}, PriorityDirection::Restore),
              PriorityOutcome::Unresolved);
    // Off by a single unit of 100 nanoseconds, which is enough to count as another process. This
    // gives LeftAlone, while the wrong kind above gives Unresolved.
    EXPECT_EQ(ChangeRecordPriority({chrome.Id(), 0, chrome.CreationTime() + 1}, PriorityDirection::Restore),
              PriorityOutcome::LeftAlone);
    // Both refused attempts must leave the browser lowered, or the real restore below would prove
    // nothing.
    EXPECT_EQ(chrome.Class(), static_cast<DWORD>(BELOW_NORMAL_PRIORITY_CLASS));

    EXPECT_EQ(ChangeRecordPriority(chromeRecord, PriorityDirection::Restore), PriorityOutcome::Verified);
    EXPECT_EQ(ChangeRecordPriority(edgeRecord, PriorityDirection::Restore), PriorityOutcome::Verified);
    EXPECT_EQ(chrome.ClassSeenFromOutside(), "0x20");
    EXPECT_EQ(edge.ClassSeenFromOutside(), "0x20");
}

TEST_F(Win32Browsers, ABrowserWhosePriorityAnotherProcessChangedIsLeftAlone) {
    TestBrowser chrome(L"chrome.exe");
    ASSERT_TRUE(chrome.Running());
    const BrowserProcessRecord record{chrome.Id(), 0, chrome.CreationTime()};
    ASSERT_EQ(ChangeRecordPriority(record, PriorityDirection::Lower), PriorityOutcome::Verified);
    // The helper reads the number as hexadecimal: 80 here shows up as 0x80, the high class, in the
    // check below.
    ASSERT_EQ(RunToEnd(TestBrowserProgram(), L"set-priority " + std::to_wstring(chrome.Id()) + L" 80"), 0);
    EXPECT_EQ(ChangeRecordPriority(record, PriorityDirection::Restore), PriorityOutcome::LeftAlone);
    EXPECT_EQ(chrome.ClassSeenFromOutside(), "0x80");
    // Lowering is refused as well, so a class chosen from outside is overwritten in neither
    // direction.
    EXPECT_EQ(ChangeRecordPriority(record, PriorityDirection::Lower), PriorityOutcome::LeftAlone);
    EXPECT_EQ(chrome.Class(), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
}

TEST_F(Win32Browsers, ABrowserThatExitedIsLeftAlone) {
    TestBrowser chrome(L"chrome.exe");
    ASSERT_TRUE(chrome.Running());
    // Taken while the process lives, because its creation time cannot be read once End has closed
    // the handle.
    const BrowserProcessRecord record{chrome.Id(), 0, chrome.CreationTime()};
    ASSERT_EQ(ChangeRecordPriority(record, PriorityDirection::Lower), PriorityOutcome::Verified);
    chrome.End();
    // Wine keeps an ended process openable for a moment, as Windows does while
    // anyone holds a handle; the case is the id that names no process any more.
    ASSERT_TRUE(IdNamesNoProcess(record.processId));
    EXPECT_EQ(ChangeRecordPriority(record, PriorityDirection::Restore), PriorityOutcome::LeftAlone);
}

TEST_F(Win32Browsers, TheRecordInTheRegistryIsTheLayoutByteForByte) {
    TestBrowser chrome(L"chrome.exe");
    TestBrowser edge(L"msedge.exe");
    ASSERT_TRUE(chrome.Running() && edge.Running());
    GamingSession& session = appState.gaming;
    // The session is filled in by hand, so no review box appears and the order of the records is
    // known: the copy of chrome.exe first, then msedge.exe.
    session.trackedRecords[0] = BrowserProcessRecord{chrome.Id(), 0, chrome.CreationTime()};
    session.trackedRecords[1] = BrowserProcessRecord{edge.Id(), 1, edge.CreationTime()};
    session.trackedCount = 2;
    ASSERT_TRUE(PersistBrowserSession());

    // Builds the expected 16 bytes per record: id in 4, kind in 4, creation time in 8, each with
    // the lowest byte first. An id of 0x1234 becomes 34 12 00 00. Shifting byte by byte keeps the
    // expectation independent of how the struct is laid out in memory.
    std::vector<uint8_t> expected;
    for (int i = 0; i < 2; ++i) {
        const BrowserProcessRecord& record = session.trackedRecords[i];
        for (int b = 0; b < 4; ++b) {
            expected.push_back(static_cast<uint8_t>(record.processId >> (8 * b)));
        }
        for (int b = 0; b < 4; ++b) {
            expected.push_back(static_cast<uint8_t>(static_cast<uint32_t>(record.kind) >> (8 * b)));
        }
        for (int b = 0; b < 8; ++b) {
            expected.push_back(static_cast<uint8_t>(record.creationTime >> (8 * b)));
        }
    }
    DWORD type = 0;
    EXPECT_EQ(StoredValue(&type), expected);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));

    // Both lowered, then the end puts both back and removes the record.
    ASSERT_EQ(ChangeRecordPriority(session.trackedRecords[0], PriorityDirection::Lower),
              PriorityOutcome::Verified);
    ASSERT_EQ(ChangeRecordPriority(session.trackedRecords[1], PriorityDirection::Lower),
              PriorityOutcome::Verified);
    // Works from the tracked records set above. The status text counts both browsers as restored,
    // and the registry value is gone because nothing is left unresolved.
    EndGamingSession();
    EXPECT_EQ(chrome.ClassSeenFromOutside(), "0x20");
    EXPECT_EQ(edge.ClassSeenFromOutside(), "0x20");
    EXPECT_STREQ(session.statusText,
                 L"2 restored. 0 unresolved. Exited or externally changed processes left alone.");
    EXPECT_TRUE(StoredValue(&type).empty());
    EXPECT_FALSE(session.persistFailed);
}

TEST_F(Win32Browsers, AValueOfNoWholeNumberOfRecordsOrTooLargeIsNeitherAskedAboutNorDeleted) {
    // With 16 bytes per record, 24 is one and a half records and 0 is none. 4112 is exactly 257
    // records, so that value is refused for its size and not for a remainder.
    for (const size_t size : {size_t{24}, size_t{0}, size_t{4112}}) {
        const std::vector<uint8_t> bytes(size, 0x5A);
        PutValue(REG_BINARY, bytes);
        ReviewLeftoverSession(); // shows no box: a box would wait for an answer here
        EXPECT_STREQ(
            appState.gaming.statusText,
            L"Cannot verify the previous session. Priorities are unchanged. Retry after checking access.")
            << size;
        EXPECT_TRUE(appState.gaming.leftoverPending) << size;
        DWORD type = 0;
        EXPECT_EQ(StoredValue(&type), bytes) << size;
    }
}

TEST_F(Win32Browsers, ASessionConfirmedWithYesLowersBothAndItsEndRestoresBoth) {
    TestBrowser first(L"chrome.exe");
    TestBrowser second(L"chrome.exe");
    ASSERT_TRUE(first.Running() && second.Running());
    // Selects kind 0 only, which covers both browsers started here.
    appState.gaming.selectedKinds[0] = 1;
    {
        // The inner block ends the answering thread before the checks begin. The order inside
        // matters: StartGamingSession does not return until its box is answered.
        BoxAnswerer yes(L"Review gaming session", IDYES);
        StartGamingSession();
        ASSERT_TRUE(yes.Answered());
    }
    EXPECT_NE(appState.gaming.deadlineTick, 0u);
    EXPECT_EQ(first.ClassSeenFromOutside(), "0x4000");
    EXPECT_EQ(second.ClassSeenFromOutside(), "0x4000");
    DWORD type = 0;
    // Two tracked browsers give a value of 32 bytes. The count is taken from the session and only
    // bounded below, because other processes of the selected kind may have been running and been
    // tracked too.
    EXPECT_EQ(StoredValue(&type).size(), 16u * static_cast<size_t>(appState.gaming.trackedCount));
    EXPECT_GE(appState.gaming.trackedCount, 2);

    // With a session running, this call ends it: both browsers return to normal, the stored value
    // is removed and the deadline goes back to 0.
    EndReviewOrRetry();
    EXPECT_EQ(first.ClassSeenFromOutside(), "0x20");
    EXPECT_EQ(second.ClassSeenFromOutside(), "0x20");
    EXPECT_TRUE(StoredValue(&type).empty());
    EXPECT_EQ(appState.gaming.deadlineTick, 0u);
}

TEST_F(Win32Browsers, ALeftoverRecordAnsweredWithYesRestoresTheBrowsersItNames) {
    TestBrowser chrome(L"chrome.exe");
    ASSERT_TRUE(chrome.Running());
    const BrowserProcessRecord record{chrome.Id(), 0, chrome.CreationTime()};
    // Lowered without any session in appState, which together with the value stored below is the
    // state a program leaves when it stops in the middle of a session.
    ASSERT_EQ(ChangeRecordPriority(record, PriorityDirection::Lower), PriorityOutcome::Verified);
    uint8_t bytes[kBrowserRecordBytes];
    // Uses the program's own encoder for one record; its byte layout is checked separately in the
    // test of the registry value.
    StoreBrowserRecord(record, bytes);
    PutValue(REG_BINARY, std::vector<uint8_t>(bytes, bytes + kBrowserRecordBytes));
    {
        BoxAnswerer yes(L"Previous Gaming Mode session", IDYES);
        ReviewLeftoverSession();
        ASSERT_TRUE(yes.Answered());
    }
    EXPECT_EQ(chrome.ClassSeenFromOutside(), "0x20");
    DWORD type = 0;
    EXPECT_TRUE(StoredValue(&type).empty());
    EXPECT_FALSE(appState.gaming.leftoverPending);
}

TEST(Win32DesktopPorts, AWindowThatIsGoneHasNoOwnerAndTheTickCountGrows) {
    // Starts at 7 so that the 0 expected below must have been written by the call.
    uint32_t owner = 7;
    EXPECT_EQ(os::WindowOwner(reinterpret_cast<os::WindowHandle>(static_cast<uintptr_t>(0x7FFF0)), &owner),
              0u);
    EXPECT_EQ(owner, 0u);
    EXPECT_NE(os::DesktopWindow(), nullptr);
    const uint64_t first = os::TickCount();
    EXPECT_GT(first, 0u);
    // Equal values are allowed, because two calls can fall within the same tick.
    EXPECT_GE(os::TickCount(), first);
}

TEST(Win32ProcessPorts, OwnSessionAndAnIdNoProcessHas) {
    uint32_t session = 99;
    ASSERT_TRUE(os::ProcessSessionId(os::CurrentProcessId(), &session));
    uint32_t error = 0;
    // Process ids are multiples of four; an odd one never names a process.
    EXPECT_EQ(os::OpenProcessWithAccess(0x7FFFFFF1, os::kProcessQueryLimitedInformation, &error), nullptr);
    // The failure reason arrives through the out parameter, and it is the same error that
    // IdNamesNoProcess takes as proof that an id is unused.
    EXPECT_EQ(error, os::kErrorInvalidParameter);
}

} // namespace
