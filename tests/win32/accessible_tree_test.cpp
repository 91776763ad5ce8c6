// The main window's accessible object under Wine, read as a screen reader reads
// it: through AccessibleObjectFromWindow on a real window whose frames the
// program paints. On every page each clickable area is a child with the expected
// name, role and state at its place on the screen, and a default action does what
// a click does.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/window_fit.h"
#include "core/app_state.h"
#include "core/commands.h"
#include "gdi_pixels.h"
#include "os/accessibility.h"
#include "os/display.h"
#include "os/win32/handles.h"
#include "os/window.h"

namespace {

// MinGW's import library has no usable IID_IAccessible.
constexpr GUID kAccessibleInterface{
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr wchar_t kTestClass[] = L"QuillmarshAccessibleTestWindow";

struct Child {
    std::wstring name;
    LONG role;
    LONG state;
    RECT place; // screen pixels
    std::wstring action;
};

VARIANT ChildId(LONG child) {
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = child;
    return id;
}

std::wstring Take(BSTR text) {
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    return value;
}

struct Expected {
    std::wstring name;
    LONG role;
    LONG state; // the bits that must be set, beside focusable
};

constexpr LONG kTab = ROLE_SYSTEM_PAGETAB;
constexpr LONG kButton = ROLE_SYSTEM_PUSHBUTTON;
constexpr LONG kCheckBox = ROLE_SYSTEM_CHECKBUTTON;

std::vector<Expected> Header(int currentTab) {
    const wchar_t* tabs[] = {L"Overview", L"Performance", L"Apps", L"Gaming Mode", L"Benchmark", L"Recovery"};
    std::vector<Expected> header{{L"Rescan", kButton, 0}};
    for (int i = 0; i < 6; ++i) {
        header.push_back({tabs[i], kTab, i == currentTab ? STATE_SYSTEM_SELECTED : 0});
    }
    return header;
}

std::vector<Expected> Join(std::vector<Expected> first, const std::vector<Expected>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct PageCase {
    const char* name;
    std::function<void()> show;
    std::vector<Expected> areas;  // every clickable area, in Tab order
    std::vector<Expected> others; // some of what is read but not clicked
};

void PrintTo(const PageCase& page, std::ostream* out) {
    *out << page.name;
}

void ShowPage(PageId page, int index) {
    appState.viewMode = Pages;
    appState.pageId = page;
    appState.pageIndex = index;
}

const std::vector<Expected> kDisabledFooter{{L"Clear", kButton, STATE_SYSTEM_UNAVAILABLE},
                                            {L"Apply   \u2192", kButton, STATE_SYSTEM_UNAVAILABLE}};

std::vector<PageCase> Pages() {
    return {
        {"Overview", [] { ShowPage(PageSystemOverview, 0); },
         Join(Header(0),
              {{L"Gaming checks", kButton, 0}, {L"Performance checks", kButton, 0}, {L"Next", kButton, 0}}),
         Join({{L"System overview", ROLE_SYSTEM_STATICTEXT, 0},
               {L"Previous", kButton, STATE_SYSTEM_UNAVAILABLE}},
              kDisabledFooter)},
        {"HardwareDetails",
         [] { ShowPage(PageSystemOverview, 1); },
         Join(Header(0), {{L"Previous", kButton, 0}, {L"Next", kButton, 0}}),
         {{L"Hardware details", ROLE_SYSTEM_STATICTEXT, 0}}},
        {"GamingChecks",
         [] { ShowPage(PageSystemOverview, 2); },
         Join(Header(0), {{L"Game Mode", kButton, 0},
                          {L"Captures", kButton, 0},
                          {L"Startup apps", kButton, 0},
                          {L"Refresh rate", kButton, 0},
                          {L"GPU preference", kButton, 0},
                          {L"Storage", kButton, 0},
                          {L"Previous", kButton, 0},
                          {L"Next", kButton, 0}}),
         {{L"Gaming checks", ROLE_SYSTEM_STATICTEXT, 0}}},
        {"PerformanceChecks",
         [] { ShowPage(PageSystemOverview, 3); },
         Join(Header(0), {{L"Task Manager", kButton, 0}, {L"Previous", kButton, 0}}),
         {{L"Performance checks", ROLE_SYSTEM_STATICTEXT, 0}, {L"Next", kButton, STATE_SYSTEM_UNAVAILABLE}}},
        {"GamingSetup",
         [] {
             ShowPage(PageGamingSetup, 0);
             appState.itemSelected[1] = 1;
         },
         Join(Header(1), {{L"Windows Balanced", kCheckBox, 0},
                          {L"Reduce interface motion", kCheckBox, STATE_SYSTEM_CHECKED},
                          {L"Skip window transitions", kCheckBox, 0},
                          {L"Performance checks", kButton, 0},
                          {L"Clear", kButton, 0},
                          {L"Apply   \u2192", kButton, 0}}),
         {{L"1 selected    /    Review before applying", ROLE_SYSTEM_STATICTEXT, 0}}},
        {"RemoveApps", [] { ShowPage(PageRemoveApps, 0); },
         Join(Header(2), {{L"Microsoft News", kCheckBox, 0},
                          {L"Microsoft Weather", kCheckBox, 0},
                          {L"Solitaire Collection", kCheckBox, 0},
                          {L"Feedback Hub", kCheckBox, 0},
                          {L"Next", kButton, 0}}),
         Join({{L"1 / 2", ROLE_SYSTEM_STATICTEXT, 0}}, kDisabledFooter)},
        {"RestoreSettings",
         [] {
             ShowPage(PageRestoreSettings, 0);
             appState.scan.restoreOffered[0] = 1;
         },
         Join(Header(5), {{L"Restore previous power plan", kCheckBox, 0},
                          {L"Store library", kButton, 0},
                          {L"Revert all", kButton, 0}}),
         kDisabledFooter},
        {"Review",
         [] {
             appState.viewMode = Review;
             appState.itemSelected[3] = 1;
             appState.itemStatus[3] = Ready;
             appState.readyCount = 1;
             appState.appsSelected = true;
         },
         {{L"Back", kButton, 0}, {L"I understand local app data may be lost", kButton, 0}},
         {{L"Review your changes", ROLE_SYSTEM_STATICTEXT, 0},
          {L"Microsoft News, Uninstall", ROLE_SYSTEM_LISTITEM, 0},
          {L"Confirm and uninstall", kButton, STATE_SYSTEM_UNAVAILABLE}}},
        {"ChangeReport",
         [] {
             appState.viewMode = ChangeReport;
             appState.itemSelected[0] = 1;
             appState.itemStatus[0] = Confirmed;
         },
         {{L"Done and rescan", kButton, 0}},
         {{L"Change report", ROLE_SYSTEM_STATICTEXT, 0},
          {L"Windows Balanced, Verified", ROLE_SYSTEM_LISTITEM, 0},
          {L"1 verified     0 already set     0 skipped     0 to check", ROLE_SYSTEM_STATICTEXT, 0}}},
        {"RecoveryReview",
         [] {
             appState.viewMode = RecoveryReview;
             appState.recoveryEntries[0].state = Restorable;
             appState.entryCount = 1;
             appState.actionableCount = 1;
         },
         {{L"Store library", kButton, 0}, {L"Cancel", kButton, 0}, {L"Confirm revert all", kButton, 0}},
         {{L"Review all changes", ROLE_SYSTEM_STATICTEXT, 0},
          {L"Restore previous power plan, Restore", ROLE_SYSTEM_LISTITEM, 0}}},
        {"GamingMode",
         [] { ShowPage(PageGamingSession, 0); },
         Join(Header(3), {{L"30 min", kButton, 0},
                          {L"60 min", kButton, STATE_SYSTEM_CHECKED},
                          {L"120 min", kButton, 0},
                          {L"Refresh processes", kButton, 0}}),
         {{L"Chrome, Unavailable", kCheckBox, STATE_SYSTEM_UNAVAILABLE},
          {L"Review session", kButton, STATE_SYSTEM_UNAVAILABLE}}},
        {"BenchmarkUsage",
         [] { ShowPage(PageBeforeAfter, 0); },
         Join(Header(4),
              {{L"Revert all", kButton, 0}, {L"Record Before", kButton, 0}, {L"Next", kButton, 0}}),
         {{L"Record a baseline before changing settings", ROLE_SYSTEM_STATICTEXT, 0},
          {L"Record After", kButton, STATE_SYSTEM_UNAVAILABLE}}},
        {"BenchmarkFrameTimes",
         [] { ShowPage(PageBeforeAfter, 1); },
         Join(Header(4), {{L"Revert all", kButton, 0},
                          {L"Import Before", kButton, 0},
                          {L"Previous", kButton, 0},
                          {L"Next", kButton, 0}}),
         {{L"Frame times", ROLE_SYSTEM_STATICTEXT, 0}, {L"Import After", kButton, STATE_SYSTEM_UNAVAILABLE}}},
        {"BenchmarkChart",
         [] { ShowPage(PageBeforeAfter, 2); },
         Join(Header(4),
              {{L"Revert all", kButton, 0}, {L"Import Before", kButton, 0}, {L"Previous", kButton, 0}}),
         {{L"No captures to chart yet. Import Before, then After, to see their frame times here.",
           ROLE_SYSTEM_STATICTEXT, 0},
          {L"Import After", kButton, STATE_SYSTEM_UNAVAILABLE}}},
    };
}

class AccessibleTreeTest : public ::testing::Test {
  protected:
    // One window for the suite: Wine takes about two seconds to show one.
    static void SetUpTestSuite() {
        gdi_pixels::ResetAppStateWithFonts();
        os::RegisterMainWindowClass(kTestClass, HandleMainWindowEvent); // the second time only the handler
        const WindowFit fit = FitWindow(96, os::Rect{0, 0, 4000, 3000}, os::AdjustMainWindowRect);
        suiteWindow = os::CreateMainWindow(kTestClass, kWindowTitle, 40, 30, fit.width, fit.height);
        if (suiteWindow) {
            os::ShowMainWindow(suiteWindow);
        }
    }

    static void TearDownTestSuite() {
        if (suiteWindow) {
            appState.mainWindow = suiteWindow;
            DestroyWindow(os::win32::Native(suiteWindow));
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) { // the destroy's WM_QUIT too
        }
        suiteWindow = nullptr;
        appState.mainWindow = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(suiteWindow, nullptr);
        gdi_pixels::ResetAppStateWithFonts();
        appState.busyPhase = Idle;
        appState.scan.eligible = 1;
        appState.systemDpi = 96;
        for (int item = 0; item < kCatalogueItemCount; ++item) {
            appState.scan.changeOffered[item] = 1;
        }
        appState.scan.animationState[1] = AnimationOn;
        appState.scan.animationState[2] = AnimationOn;
        appState.mainWindow = suiteWindow;
        window = os::win32::Native(suiteWindow);
        SetFocus(window);
    }

    void TearDown() override {
        WaitUntilIdle();
        if (object) {
            object->Release();
        }
    }

    void Paint() {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }

    // The object a screen reader gets for the client area, and its children.
    std::vector<Child> ReadTree() {
        if (!object) {
            EXPECT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                 kAccessibleInterface, reinterpret_cast<void**>(&object)),
                      S_OK);
        }
        std::vector<Child> children;
        if (!object) {
            return children;
        }
        LONG count = 0;
        EXPECT_EQ(object->get_accChildCount(&count), S_OK);
        for (LONG i = 1; i <= count; ++i) {
            const VARIANT id = ChildId(i);
            Child child;
            BSTR text = nullptr;
            object->get_accName(id, &text);
            child.name = Take(text);
            VARIANT role{}, state{};
            EXPECT_EQ(object->get_accRole(id, &role), S_OK);
            EXPECT_EQ(object->get_accState(id, &state), S_OK);
            child.role = role.lVal;
            child.state = state.lVal;
            LONG x = 0, y = 0, width = 0, height = 0;
            EXPECT_EQ(object->accLocation(&x, &y, &width, &height, id), S_OK);
            child.place = RECT{x, y, x + width, y + height};
            text = nullptr;
            object->get_accDefaultAction(id, &text);
            child.action = Take(text);
            children.push_back(child);
        }
        return children;
    }

    RECT ScreenPlaceOf(const HitArea& area) const {
        POINT corners[2] = {{area.box.x, area.box.y}, {area.box.Right(), area.box.Bottom()}};
        MapWindowPoints(window, nullptr, corners, 2); // 96 DPI: a canvas unit is a pixel
        return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    static const Child* Find(const std::vector<Child>& children, const std::wstring& name) {
        for (const Child& child : children) {
            if (child.name == name) {
                return &child;
            }
        }
        return nullptr;
    }

    // Runs the posted default actions and clicks until the condition holds.
    void PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 2000) {
        const ULONGLONG until = GetTickCount64() + timeoutMs;
        MSG message;
        while (!done() && GetTickCount64() < until) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            Sleep(5);
        }
    }

    void WaitUntilIdle() {
        PumpUntil([] { return appState.busyPhase == Idle; }, 120000);
    }

    void DoDefaultAction(const std::wstring& name) {
        const std::vector<Child> children = ReadTree();
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].name == name) {
                EXPECT_EQ(object->accDoDefaultAction(ChildId(static_cast<LONG>(i + 1))), S_OK);
                return;
            }
        }
        ADD_FAILURE() << "no child named " << std::string(name.begin(), name.end());
    }

    void ClickAt(int x, int y) {
        const LPARAM at = MAKELPARAM(x, y);
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
    }

    static os::WindowHandle suiteWindow;
    HWND window = nullptr;
    IAccessible* object = nullptr;
};

os::WindowHandle AccessibleTreeTest::suiteWindow = nullptr;

class EveryPageTreeTest : public AccessibleTreeTest, public ::testing::WithParamInterface<PageCase> {};

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) {
        narrow += c < 128 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

TEST_P(EveryPageTreeTest, EveryAreaIsAChildWithItsNameRoleStateAndPlace) {
    GetParam().show();
    Paint();
    ASSERT_GT(appState.frame.hitAreaCount, 0);
    appState.focusId = appState.frame.hitAreas[0].id;
    Paint();
    const std::vector<Child> children = ReadTree();
    const std::vector<Expected>& expected = GetParam().areas;
    ASSERT_EQ(appState.frame.hitAreaCount, static_cast<int>(expected.size()));
    for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
        const RECT place = ScreenPlaceOf(appState.frame.hitAreas[i]);
        const Child* found = nullptr;
        for (const Child& child : children) {
            if (EqualRect(&child.place, &place) && child.role != ROLE_SYSTEM_STATICTEXT) {
                found = &child;
                break;
            }
        }
        ASSERT_NE(found, nullptr) << "no child at area " << i << " (id " << appState.frame.hitAreas[i].id
                                  << ")";
        EXPECT_EQ(Narrow(found->name), Narrow(expected[i].name)) << "area " << i;
        EXPECT_EQ(found->role, expected[i].role) << Narrow(found->name);
        const LONG wanted = expected[i].state | STATE_SYSTEM_FOCUSABLE | (i == 0 ? STATE_SYSTEM_FOCUSED : 0);
        EXPECT_EQ(found->state & wanted, wanted) << Narrow(found->name);
        EXPECT_EQ(found->state & STATE_SYSTEM_UNAVAILABLE, 0) << Narrow(found->name);
        if (i != 0) {
            EXPECT_EQ(found->state & STATE_SYSTEM_FOCUSED, 0) << Narrow(found->name);
        }
        EXPECT_FALSE(found->action.empty()) << Narrow(found->name);
    }
    for (const Expected& other : GetParam().others) {
        const Child* found = Find(children, other.name);
        ASSERT_NE(found, nullptr) << "no child named " << Narrow(other.name);
        EXPECT_EQ(found->role, other.role) << Narrow(other.name);
        EXPECT_EQ(found->state & other.state, other.state) << Narrow(other.name);
        if (other.state & STATE_SYSTEM_UNAVAILABLE) {
            EXPECT_TRUE(found->action.empty()) << Narrow(other.name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, EveryPageTreeTest, ::testing::ValuesIn(Pages()),
                         [](const ::testing::TestParamInfo<PageCase>& page) { return page.param.name; });

TEST_F(AccessibleTreeTest, TheClientAnswersForItselfAndHitTestsLikeAClick) {
    ShowPage(PageGamingSetup, 0);
    Paint();
    ReadTree();
    ASSERT_NE(object, nullptr);
    VARIANT role{};
    EXPECT_EQ(object->get_accRole(ChildId(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
    BSTR text = nullptr;
    object->get_accName(ChildId(CHILDID_SELF), &text);
    EXPECT_EQ(Take(text), std::wstring(kWindowTitle));
    IDispatch* parent = nullptr;
    EXPECT_EQ(object->get_accParent(&parent), S_OK);
    ASSERT_NE(parent, nullptr);
    parent->Release();
    // The first row, in screen pixels.
    POINT row{400, 240};
    ClientToScreen(window, &row);
    VARIANT hit{};
    EXPECT_EQ(object->accHitTest(row.x, row.y, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_I4);
    text = nullptr;
    object->get_accName(hit, &text);
    EXPECT_EQ(Take(text), L"Windows Balanced");
    VARIANT bad = ChildId(999);
    EXPECT_EQ(object->get_accRole(bad, &role), E_INVALIDARG);
}

TEST_F(AccessibleTreeTest, TheDefaultActionOfARowTicksItAsAClickDoes) {
    ShowPage(PageGamingSetup, 0);
    Paint();
    DoDefaultAction(L"Windows Balanced");
    PumpUntil([] { return appState.itemSelected[0] == 1; });
    EXPECT_EQ(appState.itemSelected[0], 1);
    const std::vector<Child> ticked = ReadTree();
    const Child* row = Find(ticked, L"Windows Balanced");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->state & STATE_SYSTEM_CHECKED, STATE_SYSTEM_CHECKED);
    EXPECT_EQ(row->action, L"Uncheck");

    ClickAt(400, 240); // the same row, clicked
    EXPECT_EQ(appState.itemSelected[0], 0);
    DoDefaultAction(L"Windows Balanced");
    PumpUntil([] { return appState.itemSelected[0] == 1; });
    EXPECT_EQ(appState.itemSelected[0], 1);
    EXPECT_EQ(appState.focusId, 100); // the row keeps the focus
}

TEST_F(AccessibleTreeTest, TheDefaultActionOfRescanStartsTheScanAsAClickDoes) {
    ShowPage(PageSystemOverview, 0);
    Paint();
    DoDefaultAction(L"Rescan");
    PumpUntil([] { return appState.busyPhase == Scanning; });
    EXPECT_EQ(appState.busyPhase, Scanning);
    const std::vector<Child> busy = ReadTree();
    EXPECT_NE(Find(busy, L"Reading your rig..."), nullptr);
    EXPECT_EQ(Find(busy, L"Rescan"), nullptr);
    WaitUntilIdle();
    ASSERT_EQ(appState.busyPhase, Idle);

    appState.scan.eligible = 1;
    Paint();
    ClickAt(838, 34); // Rescan, clicked
    EXPECT_EQ(appState.busyPhase, Scanning);
}

// Presses made from inside a message box's modal loop, as a screen reader's come.
struct PressesBehindBox {
    IAccessible* object;
    VARIANT row;
    HWND window;
    HRESULT answer = S_OK;
};
PressesBehindBox* behindBox = nullptr;

void CALLBACK PressBehindBox(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND box = FindWindowW(L"#32770", L"Behind");
    if (!box) {
        return; // not shown yet: the next tick
    }
    KillTimer(nullptr, timer);
    behindBox->answer = behindBox->object->accDoDefaultAction(behindBox->row);
    // A press posted before the box disabled the window reaches it inside the box.
    PostMessageW(behindBox->window, os::kAccessibleActionMessage, cmd::FirstItemRow + 1, 0);
    PostMessageW(box, WM_COMMAND, IDOK, 0); // handled after the press
}

TEST_F(AccessibleTreeTest, APressBehindAnOpenMessageBoxIsRefusedAndRunsNothing) {
    ShowPage(PageGamingSetup, 0);
    Paint();
    const std::vector<Child> children = ReadTree();
    LONG row = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        row = children[i].name == L"Windows Balanced" ? static_cast<LONG>(i + 1) : row;
    }
    ASSERT_NE(row, 0);
    PressesBehindBox presses{object, ChildId(row), window};
    behindBox = &presses;
    SetTimer(nullptr, 0, 10, PressBehindBox);
    MessageBoxW(window, L"Open", L"Behind", MB_OK);
    behindBox = nullptr;
    EXPECT_EQ(presses.answer, static_cast<HRESULT>(0x80040200)); // UIA_E_ELEMENTNOTENABLED
    EXPECT_EQ(appState.itemSelected[0], 0);
    EXPECT_EQ(appState.itemSelected[1], 0);

    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(object->accDoDefaultAction(ChildId(row)), S_OK);
    PumpUntil([] { return appState.itemSelected[0] == 1; });
    EXPECT_EQ(appState.itemSelected[0], 1);
}

// --- the events a screen reader listens to ---

struct HeardEvent {
    DWORD event;
    std::wstring name; // of the child, read back as a screen reader does
};
std::vector<HeardEvent> heardEvents;
HWND listenedWindow = nullptr;

void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD, DWORD) {
    if (window != listenedWindow || objectId != OBJID_CLIENT) {
        return;
    }
    IAccessible* object = nullptr;
    VARIANT child{};
    std::wstring name;
    if (AccessibleObjectFromEvent(window, static_cast<DWORD>(objectId), static_cast<DWORD>(childId), &object,
                                  &child) == S_OK &&
        object) {
        BSTR text = nullptr;
        object->get_accName(child, &text);
        name = Take(text);
        object->Release();
    }
    heardEvents.push_back({event, name});
}

TEST_F(AccessibleTreeTest, FocusAndPageChangesRaiseTheEventsAScreenReaderAnnouncesButLiveValuesDoNot) {
    ShowPage(PageSystemOverview, 0);
    Paint();
    listenedWindow = window;
    heardEvents.clear();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Listen, GetCurrentProcessId(), 0,
                                         WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    const auto heard = [](DWORD event, const std::wstring& name) {
        for (const HeardEvent& one : heardEvents) {
            if (one.event == event && one.name == name) {
                return true;
            }
        }
        return false;
    };

    SendMessageW(window, WM_KEYDOWN, VK_TAB, 0);
    UpdateWindow(window);
    PumpUntil([&] { return heard(EVENT_OBJECT_FOCUS, L"Rescan"); });
    EXPECT_TRUE(heard(EVENT_OBJECT_FOCUS, L"Rescan"));

    for (double cpu : {12.0, 48.5, 91.0}) { // three ticks of live values
        appState.liveUsage.cpu = cpu;
        Paint();
    }
    SendMessageW(window, WM_KEYDOWN, VK_TAB, 0); // Overview tab
    SendMessageW(window, WM_KEYDOWN, VK_TAB, 0); // Performance tab
    SendMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
    PumpUntil([&] { return heard(EVENT_SYSTEM_ALERT, L"Gaming setup"); });
    EXPECT_TRUE(heard(EVENT_OBJECT_NAMECHANGE, L"Gaming setup"));
    EXPECT_TRUE(heard(EVENT_SYSTEM_ALERT, L"Gaming setup"));
    EXPECT_TRUE(heard(EVENT_OBJECT_FOCUS, L"Performance"));
    for (const HeardEvent& one : heardEvents) {
        EXPECT_EQ(one.name.rfind(L"CPU ", 0), std::wstring::npos) << "a live value was announced";
    }
    UnhookWinEvent(hook);
    listenedWindow = nullptr;
}

} // namespace
