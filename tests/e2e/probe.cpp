// A console program the end-to-end scripts run beside Quillmarsh.exe in the same
// Wine session: it finds the main window and reports or acts on it.
//
//   probe wait-window SECONDS   wait until the window is visible; print its facts
//   probe count-windows         print how many main windows exist
//   probe close                 post WM_CLOSE to the main window
//   probe wait-gone SECONDS     wait until no main window exists
//   probe wait-edit-focus TITLE SECONDS
//                               wait until a text box of the window TITLE (a
//                               dialog) has the keyboard focus
//   probe layout                print each box the journeys click or read:
//                               NAME X Y WIDTH HEIGHT; the frame's (tab0 to tab5,
//                               rescan, pager-..., locked-...), the change
//                               lists' and the recovery pages' (recovery-...)
//   probe live-areas            print each area a tick on the live overview repaints,
//                               "area X Y WIDTH HEIGHT", then "cpu-card X Y WIDTH HEIGHT"
//   probe animations            print what Windows reports of the two animations
//   probe set-animation controls|windows 0|1
//                               turn an animation off or on, as a journey's start
//   probe active-scheme         print the active power scheme as Windows reports it
//   probe accessible            read the main window's accessible object from this
//                               process, as a screen reader does: one line a child,
//                               "CHILD|ROLE|STATE|NAME|DESCRIPTION|ACTION|X Y W H"
//   probe accessible-do NAME    carry out the default action of the child named NAME;
//                               a refused one prints "refused 0xHRESULT"
//   probe repaint               invalidate the whole main window, as uncovering it would
//   probe watch-stalls STOP SECONDS
//                               send the main window WM_NULL until the file STOP exists
//                               (or SECONDS pass); print each answer over 50 ms,
//                               "stall-ms MS ending at-tick S" (GetTickCount64 in s), then
//                               "longest-stall-ms MS", the longest its loop took to answer
//   probe volatile-recovery-key make HKCU\Software\Quillmarsh\Recovery afresh as a
//                               volatile key (gone when the session ends)
//   probe linked-recovery-key   make HKCU\Software\Quillmarsh\Recovery afresh as a
//                               (volatile) registry link to another program's key,
//                               which holds a value and a DurabilityCheck key
//   probe other-program-key     print that key: "NAME=TEXT" a value, "NAME\" a subkey,
//                               and the same below the subkeys, one line each
//   probe unlink-recovery-key   delete the link itself, then the other program's key
//   probe user-sid              print the SID of the account the session runs as
#include <windows.h>

#include <oleacc.h>
#include <sddl.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "../win32/registry_links.h"
#include "changes/change_list_layout.h"
#include "changes/recovery_layout.h"
#include "scan/overview_layout.h"
#include "ui/frame_layout.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillmarshWindow";
// MinGW's import library has no usable IID_IAccessible.
constexpr GUID kAccessibleInterface{
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

int CountWindows() {
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM counter) -> BOOL {
            wchar_t name[64];
            if (GetClassNameW(window, name, 64) && std::wcscmp(name, kClassName) == 0) {
                ++*reinterpret_cast<int*>(counter);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

int WaitWindow(int seconds) {
    for (int waited = 0; waited <= seconds * 10; ++waited) {
        HWND window = FindWindowW(kClassName, nullptr);
        if (window && IsWindowVisible(window)) {
            RECT client{};
            GetClientRect(window, &client);
            POINT origin{0, 0};
            ClientToScreen(window, &origin);
            wchar_t title[256] = {};
            GetWindowTextW(window, title, 256);
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            std::printf("client %ld %ld\n", client.right, client.bottom);
            std::printf("origin %ld %ld\n", origin.x, origin.y);
            std::printf("title %ls\n", title);
            std::printf("iconic %d\n", IsIconic(window) ? 1 : 0);
            return 0;
        }
        Sleep(100);
    }
    std::printf("no window\n");
    return 1;
}

int WaitGone(int seconds) {
    for (int waited = 0; waited <= seconds * 10; ++waited) {
        if (!FindWindowW(kClassName, nullptr)) {
            return 0;
        }
        Sleep(100);
    }
    return 1;
}

bool TextBoxHasFocus(const wchar_t* title) {
    HWND window = FindWindowW(nullptr, title);
    if (!window || !IsWindowVisible(window)) {
        return false;
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus ||
        !IsChild(window, info.hwndFocus)) {
        return false;
    }
    wchar_t name[64];
    return GetClassNameW(info.hwndFocus, name, 64) && _wcsicmp(name, L"Edit") == 0;
}

int WaitEditFocus(const wchar_t* title, int seconds) {
    for (int waited = 0; waited <= seconds * 10; ++waited) {
        if (TextBoxHasFocus(title)) {
            return 0;
        }
        Sleep(100);
    }
    return 1;
}

// A box of any layout: they all name their places as canvas boxes.
void PrintBox(const char* name, const os::CanvasBox& box) {
    std::printf("%s %d %d %d %d\n", name, box.x, box.y, box.width, box.height);
}

// What every page shares, and the locked screen.
void PrintFrameLayout() {
    for (int position = 0; position < frame_layout::kTabCount; ++position) {
        char name[16];
        std::snprintf(name, sizeof name, "tab%d", position);
        PrintBox(name, frame_layout::TabArea(position));
    }
    PrintBox("rescan", frame_layout::kRescanButton);
    PrintBox("pager-previous", frame_layout::kPreviousButton);
    PrintBox("pager-next", frame_layout::kNextButton);
    PrintBox("locked-try-again", frame_layout::kTryAgainButton);
    PrintBox("locked-revert-all", frame_layout::kLockedRevertAllButton);
}

// The recovery review and report: the state label of each row, the pager and the footers.
void PrintRecoveryLayout() {
    for (int position = 0; position < recovery_layout::kRowsPerPage; ++position) {
        char name[32];
        std::snprintf(name, sizeof name, "recovery-label%d", position);
        PrintBox(name, recovery_layout::RowStateLabel(position));
    }
    PrintBox("recovery-store-library", recovery_layout::kStoreLibraryButton);
    PrintBox("recovery-previous", recovery_layout::kPreviousButton);
    PrintBox("recovery-next", recovery_layout::kNextButton);
    PrintBox("recovery-cancel", recovery_layout::kCancelButton);
    PrintBox("recovery-confirm", recovery_layout::kConfirmButton);
    PrintBox("recovery-done", recovery_layout::kReportDoneButton);
}

// What the live figures draw: a tick changes no pixel outside these.
int PrintLiveAreas() {
    for (int card = 0; card < overview_layout::kUsageCardCount; ++card) {
        PrintBox("area", overview_layout::UsageValue(card));
        PrintBox("area", overview_layout::UsageBar(card));
    }
    PrintBox("area", overview_layout::kSuggestionMessage);
    PrintBox("cpu-card", overview_layout::UsageCard(0));
    return 0;
}

// A wide text as UTF-8, with the separators of the line format taken out.
void PrintField(BSTR text) {
    char bytes[1024] = {};
    if (text) {
        WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes - 1, nullptr, nullptr);
    }
    for (char* c = bytes; *c; ++c) {
        if (*c == '|' || *c == '\n' || *c == '\r') {
            *c = ' ';
        }
    }
    std::printf("%s|", bytes);
    SysFreeString(text);
}

IAccessible* MainWindowObject() {
    HWND window = FindWindowW(kClassName, nullptr);
    IAccessible* object = nullptr;
    if (!window ||
        FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kAccessibleInterface,
                                          reinterpret_cast<void**>(&object)))) {
        return nullptr;
    }
    return object;
}

int PrintAccessibleTree() {
    IAccessible* object = MainWindowObject();
    if (!object) {
        std::fprintf(stderr, "no accessible object for the main window\n");
        return 1;
    }
    LONG count = 0;
    object->get_accChildCount(&count);
    for (LONG child = 1; child <= count; ++child) {
        VARIANT id{};
        id.vt = VT_I4;
        id.lVal = child;
        VARIANT role{}, state{};
        object->get_accRole(id, &role);
        object->get_accState(id, &state);
        std::printf("%ld|%ld|0x%lx|", child, role.lVal, state.lVal);
        BSTR text = nullptr;
        object->get_accName(id, &text);
        PrintField(text);
        text = nullptr;
        object->get_accDescription(id, &text);
        PrintField(text);
        text = nullptr;
        object->get_accDefaultAction(id, &text);
        PrintField(text);
        LONG x = 0, y = 0, width = 0, height = 0;
        object->accLocation(&x, &y, &width, &height, id);
        std::printf("%ld %ld %ld %ld\n", x, y, width, height);
    }
    object->Release();
    return 0;
}

int DoDefaultAction(const wchar_t* name) {
    IAccessible* object = MainWindowObject();
    if (!object) {
        return 1;
    }
    LONG count = 0;
    object->get_accChildCount(&count);
    int result = 1;
    for (LONG child = 1; child <= count && result != 0; ++child) {
        VARIANT id{};
        id.vt = VT_I4;
        id.lVal = child;
        BSTR text = nullptr;
        if (object->get_accName(id, &text) == S_OK && text && std::wcscmp(text, name) == 0) {
            const HRESULT answer = object->accDoDefaultAction(id);
            result = SUCCEEDED(answer) ? 0 : 1;
            if (FAILED(answer)) {
                std::printf("refused 0x%08lx\n", static_cast<unsigned long>(answer));
            }
        }
        SysFreeString(text);
    }
    object->Release();
    return result;
}

// The journeys click where the program draws, from the same constants.
int PrintLayout() {
    PrintFrameLayout();
    for (int position = 0; position < change_list::kRowsPerPage; ++position) {
        char name[16];
        std::snprintf(name, sizeof name, "row%d", position);
        PrintBox(name, change_list::RowPanel(position));
        std::snprintf(name, sizeof name, "box%d", position);
        PrintBox(name, change_list::RowCheckBox(position));
        std::snprintf(name, sizeof name, "status%d", position);
        PrintBox(name, change_list::RowStatusLabel(position));
    }
    PrintBox("performance-checks", change_list::kPerformanceChecksButton);
    PrintBox("store-library", change_list::kStoreLibraryButton);
    PrintBox("revert-all", change_list::kRevertAllButton);
    PrintBox("clear", change_list::kClearButton);
    PrintBox("apply", change_list::kApplyButton);
    PrintBox("back", change_list::kBackButton);
    PrintBox("acknowledge", change_list::kAcknowledgeButton);
    PrintBox("review-done", change_list::kReviewDoneButton);
    PrintBox("confirm", change_list::kConfirmButton);
    PrintBox("confirm-with-apps", change_list::kConfirmWithAppsButton);
    PrintBox("report-done", change_list::kReportDoneButton);
    PrintRecoveryLayout();
    return 0;
}

// 1 on, 0 off, -1 when Windows cannot say.
int PrintAnimations() {
    BOOL controls = FALSE;
    const int controlsState =
        SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &controls, 0) ? (controls ? 1 : 0) : -1;
    ANIMATIONINFO windows{sizeof(ANIMATIONINFO), 0};
    const int windowsState = SystemParametersInfoW(SPI_GETANIMATION, sizeof(ANIMATIONINFO), &windows, 0)
                                 ? (windows.iMinAnimate ? 1 : 0)
                                 : -1;
    std::printf("controls %d\nwindows %d\n", controlsState, windowsState);
    return 0;
}

// Puts an animation setting where a journey starts from, stored and broadcast.
int SetAnimation(const wchar_t* which, int on) {
    if (std::wcscmp(which, L"controls") == 0) {
        return SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                     reinterpret_cast<void*>(static_cast<intptr_t>(on)),
                                     SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)
                   ? 0
                   : 1;
    }
    ANIMATIONINFO windows{sizeof(ANIMATIONINFO), on};
    return SystemParametersInfoW(SPI_SETANIMATION, sizeof(ANIMATIONINFO), &windows,
                                 SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)
               ? 0
               : 1;
}

// Through the powrprof.dll this session loads, as the program would.
int PrintActiveScheme() {
    HMODULE powrprof = LoadLibraryW(L"powrprof.dll");
    if (!powrprof) {
        std::printf("unavailable\n");
        return 1;
    }
    using GetActiveScheme = DWORD(WINAPI*)(HKEY, GUID**);
    const auto get = reinterpret_cast<GetActiveScheme>(
        reinterpret_cast<void*>(GetProcAddress(powrprof, "PowerGetActiveScheme")));
    GUID* scheme = nullptr;
    if (!get || get(nullptr, &scheme) != 0 || !scheme) {
        std::printf("unavailable\n");
        FreeLibrary(powrprof);
        return 1;
    }
    std::printf("%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x\n", scheme->Data1, scheme->Data2,
                scheme->Data3, scheme->Data4[0], scheme->Data4[1], scheme->Data4[2], scheme->Data4[3],
                scheme->Data4[4], scheme->Data4[5], scheme->Data4[6], scheme->Data4[7]);
    LocalFree(scheme);
    FreeLibrary(powrprof);
    return 0;
}

constexpr wchar_t kRecoveryKey[] = L"Software\\Quillmarsh\\Recovery";

// No recovery key (nor a link in its place) below a lasting program key, so the
// caller can make it afresh. False when that could not be done.
bool ClearRecoveryKey() {
    if (!registry_links::DeleteRegistryLink(kRecoveryKey)) {
        return false;
    }
    const LSTATUS deleted = RegDeleteTreeW(HKEY_CURRENT_USER, kRecoveryKey);
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    // The key above stays a lasting one: RegCreateKeyExW would make missing keys
    // on the way volatile too.
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quillmarsh", 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// The recovery key made afresh with REG_OPTION_VOLATILE, as something else on the
// PC could have made it; Wine keeps it until the session's server ends.
int MakeVolatileRecoveryKey() {
    HKEY key = nullptr;
    if (!ClearRecoveryKey() ||
        RegCreateKeyExW(HKEY_CURRENT_USER, kRecoveryKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return 1;
    }
    RegCloseKey(key);
    return 0;
}

constexpr wchar_t kOtherProgramKey[] = L"Software\\Quillmarsh Journey Other Program";

// The recovery key made afresh as a link to another program's key, which holds
// a value and a key of the durability probe's name with a value of its own.
int MakeLinkedRecoveryKey() {
    const LSTATUS cleared = RegDeleteTreeW(HKEY_CURRENT_USER, kOtherProgramKey); // an earlier run's
    if (!ClearRecoveryKey() || (cleared != ERROR_SUCCESS && cleared != ERROR_FILE_NOT_FOUND)) {
        return 1;
    }
    const std::wstring probe = std::wstring(kOtherProgramKey) + L"\\DurabilityCheck";
    if (RegSetKeyValueW(HKEY_CURRENT_USER, kOtherProgramKey, L"Theme", REG_SZ, L"dark", 10) !=
            ERROR_SUCCESS ||
        RegSetKeyValueW(HKEY_CURRENT_USER, probe.c_str(), L"Kept", REG_SZ, L"theirs", 14) != ERROR_SUCCESS) {
        return 1;
    }
    return registry_links::MakeRegistryLink(kRecoveryKey, kOtherProgramKey) ? 0 : 1;
}

// Prints the values (REG_SZ as text, others by type) and subkeys of key, prefix
// before each name.
void PrintKey(HKEY key, const std::wstring& prefix) {
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameUnits = 256;
        wchar_t data[256] = {};
        DWORD size = sizeof data - sizeof(wchar_t);
        DWORD type = REG_NONE;
        if (RegEnumValueW(key, i, name, &nameUnits, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS) {
            break;
        }
        if (type == REG_SZ) {
            std::printf("%ls%ls=%ls\n", prefix.c_str(), name, data);
        } else {
            std::printf("%ls%ls=(type %lu)\n", prefix.c_str(), name, static_cast<unsigned long>(type));
        }
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameUnits = 256;
        if (RegEnumKeyExW(key, i, name, &nameUnits, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        std::printf("%ls%ls\\\n", prefix.c_str(), name);
        HKEY subkey = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &subkey) == ERROR_SUCCESS) {
            PrintKey(subkey, prefix + name + L"\\");
            RegCloseKey(subkey);
        }
    }
}

int PrintOtherProgramKey() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kOtherProgramKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return 1;
    }
    PrintKey(key, L"");
    RegCloseKey(key);
    return 0;
}

int UnlinkRecoveryKey() {
    if (!registry_links::DeleteRegistryLink(kRecoveryKey)) {
        return 1;
    }
    const LSTATUS deleted = RegDeleteTreeW(HKEY_CURRENT_USER, kOtherProgramKey);
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND ? 0 : 1;
}

int PrintUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return 1;
    }
    alignas(8) BYTE user[256];
    DWORD bytes = 0;
    const BOOL read = GetTokenInformation(token, TokenUser, user, sizeof user, &bytes);
    CloseHandle(token);
    wchar_t* text = nullptr;
    if (!read || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &text)) {
        return 1;
    }
    std::printf("%ls\n", text);
    LocalFree(text);
    return 0;
}

// Sends the main window WM_NULL again and again until the file STOP exists
// (or SECONDS pass) and prints the longest its message loop took to answer one,
// in milliseconds: how long the window stood still meanwhile.
int WatchStalls(const wchar_t* stopFile, int seconds) {
    HWND window = FindWindowW(kClassName, nullptr);
    if (!window) {
        return 1;
    }
    LARGE_INTEGER frequency;
    LARGE_INTEGER begin;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    double longest = 0.0;
    for (;;) {
        LARGE_INTEGER sent;
        LARGE_INTEGER answered;
        QueryPerformanceCounter(&sent);
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result)) {
            return 1;
        }
        QueryPerformanceCounter(&answered);
        const double ms = 1000.0 * static_cast<double>(answered.QuadPart - sent.QuadPart) /
                          static_cast<double>(frequency.QuadPart);
        longest = ms > longest ? ms : longest;
        const double elapsed =
            static_cast<double>(answered.QuadPart - begin.QuadPart) / static_cast<double>(frequency.QuadPart);
        if (ms > 50.0) {
            // The tick count is the clock of Wine's +timestamp traces.
            std::printf("stall-ms %.1f ending at-tick %.3f\n", ms,
                        static_cast<double>(GetTickCount64()) / 1000.0);
        }
        if (GetFileAttributesW(stopFile) != INVALID_FILE_ATTRIBUTES || elapsed > seconds) {
            break;
        }
        Sleep(1);
    }
    std::printf("longest-stall-ms %.1f\n", longest);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 4 && std::wcscmp(argv[1], L"watch-stalls") == 0) {
        return WatchStalls(argv[2], _wtoi(argv[3]));
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"wait-window") == 0) {
        return WaitWindow(argc >= 3 ? _wtoi(argv[2]) : 20);
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"count-windows") == 0) {
        std::printf("%d\n", CountWindows());
        return 0;
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"close") == 0) {
        HWND window = FindWindowW(kClassName, nullptr);
        return window && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"repaint") == 0) {
        HWND window = FindWindowW(kClassName, nullptr);
        return window && InvalidateRect(window, nullptr, FALSE) ? 0 : 1;
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"wait-gone") == 0) {
        return WaitGone(argc >= 3 ? _wtoi(argv[2]) : 20);
    }
    if (argc >= 3 && std::wcscmp(argv[1], L"wait-edit-focus") == 0) {
        return WaitEditFocus(argv[2], argc >= 4 ? _wtoi(argv[3]) : 20);
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"layout") == 0) {
        return PrintLayout();
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"live-areas") == 0) {
        return PrintLiveAreas();
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"animations") == 0) {
        return PrintAnimations();
    }
    if (argc >= 4 && std::wcscmp(argv[1], L"set-animation") == 0) {
        return SetAnimation(argv[2], _wtoi(argv[3]) ? 1 : 0);
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"active-scheme") == 0) {
        return PrintActiveScheme();
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"accessible") == 0) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        return PrintAccessibleTree();
    }
    if (argc >= 3 && std::wcscmp(argv[1], L"accessible-do") == 0) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        return DoDefaultAction(argv[2]);
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"volatile-recovery-key") == 0) {
        return MakeVolatileRecoveryKey();
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"linked-recovery-key") == 0) {
        return MakeLinkedRecoveryKey();
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"other-program-key") == 0) {
        return PrintOtherProgramKey();
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"unlink-recovery-key") == 0) {
        return UnlinkRecoveryKey();
    }
    if (argc >= 2 && std::wcscmp(argv[1], L"user-sid") == 0) {
        return PrintUserSid();
    }
    std::fprintf(
        stderr, "usage: probe wait-window|count-windows|close|repaint|wait-gone|wait-edit-focus|layout|"
                "live-areas|animations|set-animation|active-scheme|accessible|accessible-do|"
                "volatile-recovery-key|linked-recovery-key|other-program-key|unlink-recovery-key|user-sid\n");
    return 2;
}
