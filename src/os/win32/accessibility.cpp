// The main window's accessible object: one IAccessible for the client area,
// whose children are the elements the program published after its last paint
// (child id = element index + 1). It reads those elements and converts places;
// everything else (names, roles, what is focused) is the program's. Written
// against the C layout of the interface, so it needs no C++ runtime support.
#define CINTERFACE
#include "os/accessibility.h"

#include <windows.h>

#include <oleacc.h>

#include "os/canvas.h"
#include "os/win32/accessible_object.h"
#include "os/win32/handles.h"
#include "os/win32/system32.h"

namespace os {

static_assert(kAccessibleActionMessage == WM_APP + 2, "WM_APP + 2");

namespace {

// Declared here: MinGW's import library has no usable IID_IAccessible (it
// resolves to an import thunk, so QueryInterface would never match it).
constexpr GUID kAccessibleInterface{
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr GUID kDispatchInterface{
    0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kUnknownInterface{
    0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// UIA_E_ELEMENTNOTENABLED: what Windows' own controls answer to a press while
// their window is disabled, which no click reaches either.
constexpr HRESULT kElementNotEnabled = static_cast<HRESULT>(0x80040200);

const AccessibleElement* publishedElements = nullptr;
const int32_t* publishedCount = nullptr;

// The one object, for the one main window; it lives as long as the process.
struct ClientObject {
    IAccessible accessible;
    HWND window;
};
ClientObject client{};

int ElementCount() {
    return publishedCount ? *publishedCount : 0;
}

// The element a child id names, or null for the client itself or a bad id.
const AccessibleElement* ElementOf(const VARIANT& child) {
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > ElementCount()) {
        return nullptr;
    }
    return &publishedElements[child.lVal - 1];
}

bool NamesClient(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

bool IsValidChild(const VARIANT& child) {
    return NamesClient(child) || ElementOf(child) != nullptr;
}

HRESULT AnswerText(const wchar_t* text, BSTR* answer) {
    using SysAllocStringFunction = BSTR(WINAPI*)(const OLECHAR*);
    static const auto allocate =
        win32::BindSystem32<SysAllocStringFunction>(L"oleaut32.dll", "SysAllocString");
    *answer = nullptr;
    if (text == nullptr || text[0] == L'\0') {
        return S_FALSE;
    }
    if (!allocate) {
        return E_OUTOFMEMORY;
    }
    *answer = allocate(text);
    return *answer ? S_OK : E_OUTOFMEMORY;
}

void AnswerChildId(LONG childId, VARIANT* answer) {
    answer->vt = VT_I4;
    answer->lVal = childId;
}

LONG RoleOf(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::CheckBox:
        return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::PageTab:
        return ROLE_SYSTEM_PAGETAB;
    case AccessibleRole::ListItem:
        return ROLE_SYSTEM_LISTITEM;
    case AccessibleRole::StaticText:
        break;
    }
    return ROLE_SYSTEM_STATICTEXT;
}

LONG StateOf(const AccessibleElement& element, bool windowHasFocus) {
    LONG state = 0;
    if (element.state & kAccessibleFocusable) {
        state |= STATE_SYSTEM_FOCUSABLE;
    }
    if ((element.state & kAccessibleFocused) && windowHasFocus) {
        state |= STATE_SYSTEM_FOCUSED;
    }
    if (element.role == AccessibleRole::PageTab) {
        state |= STATE_SYSTEM_SELECTABLE;
    }
    if (element.state & kAccessibleSelected) {
        state |= STATE_SYSTEM_SELECTED;
    }
    if (element.state & kAccessibleTicked) {
        state |= STATE_SYSTEM_CHECKED;
    }
    if (element.state & kAccessibleUnavailable) {
        state |= STATE_SYSTEM_UNAVAILABLE;
    }
    if (element.role == AccessibleRole::StaticText) {
        state |= STATE_SYSTEM_READONLY;
    }
    return state;
}

const wchar_t* DefaultActionOf(const AccessibleElement& element) {
    if (element.command < 0 || (element.state & kAccessibleUnavailable)) {
        return nullptr;
    }
    switch (element.role) {
    case AccessibleRole::PushButton:
        return L"Press";
    case AccessibleRole::CheckBox:
        return (element.state & kAccessibleTicked) ? L"Uncheck" : L"Check";
    case AccessibleRole::PageTab:
        return L"Switch";
    default:
        return nullptr;
    }
}

// The client pixels of a canvas box, in screen coordinates.
RECT ScreenRectOf(const CanvasBox& box) {
    RECT area{};
    GetClientRect(client.window, &area);
    const Rect pixels = CanvasBoxToClient(box, area.right, area.bottom);
    POINT corners[2] = {{pixels.left, pixels.top}, {pixels.right, pixels.bottom}};
    MapWindowPoints(client.window, nullptr, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// --- IUnknown and IDispatch: the object is static, so counting does nothing ---

HRESULT STDMETHODCALLTYPE QueryInterface(IAccessible* self, REFIID id, void** object) {
    if (IsEqualGUID(id, kAccessibleInterface) || IsEqualGUID(id, kDispatchInterface) ||
        IsEqualGUID(id, kUnknownInterface)) {
        *object = self;
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE AddRef(IAccessible*) {
    return 2;
}

ULONG STDMETHODCALLTYPE Release(IAccessible*) {
    return 1;
}

HRESULT STDMETHODCALLTYPE GetTypeInfoCount(IAccessible*, UINT* count) {
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE GetTypeInfo(IAccessible*, UINT, LCID, ITypeInfo** info) {
    *info = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE GetIDsOfNames(IAccessible*, REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE Invoke(IAccessible*, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                 UINT*) {
    return E_NOTIMPL;
}

// --- IAccessible ---

HRESULT STDMETHODCALLTYPE GetParent(IAccessible*, IDispatch** parent) {
    using FromWindowFunction = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    static const auto fromWindow =
        win32::BindSystem32<FromWindowFunction>(L"oleacc.dll", "AccessibleObjectFromWindow");
    *parent = nullptr;
    if (!fromWindow) {
        return S_FALSE;
    }
    // The standard object of the window itself, frame and all.
    return fromWindow(client.window, static_cast<DWORD>(OBJID_WINDOW), kDispatchInterface,
                      reinterpret_cast<void**>(parent));
}

HRESULT STDMETHODCALLTYPE GetChildCount(IAccessible*, LONG* count) {
    *count = ElementCount();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE GetChild(IAccessible*, VARIANT child, IDispatch** object) {
    *object = nullptr;
    // The elements are simple children, answered by this object.
    return ElementOf(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE GetName(IAccessible*, VARIANT child, BSTR* name) {
    if (NamesClient(child)) {
        wchar_t title[256] = {};
        GetWindowTextW(client.window, title, 256);
        return AnswerText(title, name);
    }
    const AccessibleElement* element = ElementOf(child);
    *name = nullptr;
    return element ? AnswerText(element->name, name) : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE GetValue(IAccessible*, VARIANT child, BSTR* value) {
    *value = nullptr;
    return IsValidChild(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE GetDescription(IAccessible*, VARIANT child, BSTR* description) {
    const AccessibleElement* element = ElementOf(child);
    *description = nullptr;
    if (!element) {
        return NamesClient(child) ? S_FALSE : E_INVALIDARG;
    }
    return AnswerText(element->description, description);
}

HRESULT STDMETHODCALLTYPE GetRole(IAccessible*, VARIANT child, VARIANT* role) {
    const AccessibleElement* element = ElementOf(child);
    if (!element && !NamesClient(child)) {
        return E_INVALIDARG;
    }
    AnswerChildId(element ? RoleOf(element->role) : ROLE_SYSTEM_CLIENT, role);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE GetState(IAccessible*, VARIANT child, VARIANT* state) {
    const AccessibleElement* element = ElementOf(child);
    const bool windowHasFocus = ::GetFocus() == client.window;
    if (!element && !NamesClient(child)) {
        return E_INVALIDARG;
    }
    const LONG clientState = STATE_SYSTEM_FOCUSABLE | (windowHasFocus ? STATE_SYSTEM_FOCUSED : 0);
    AnswerChildId(element ? StateOf(*element, windowHasFocus) : clientState, state);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE GetHelp(IAccessible*, VARIANT, BSTR* help) {
    *help = nullptr;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE GetHelpTopic(IAccessible*, BSTR* file, VARIANT, LONG* topic) {
    *file = nullptr;
    *topic = 0;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE GetKeyboardShortcut(IAccessible*, VARIANT, BSTR* shortcut) {
    *shortcut = nullptr;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE GetFocus(IAccessible*, VARIANT* focus) {
    focus->vt = VT_EMPTY;
    if (::GetFocus() != client.window) {
        return S_FALSE;
    }
    for (int i = 0; i < ElementCount(); ++i) {
        if (publishedElements[i].state & kAccessibleFocused) {
            AnswerChildId(i + 1, focus);
            return S_OK;
        }
    }
    AnswerChildId(CHILDID_SELF, focus);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE GetSelection(IAccessible*, VARIANT* selection) {
    selection->vt = VT_EMPTY;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE GetDefaultAction(IAccessible*, VARIANT child, BSTR* action) {
    const AccessibleElement* element = ElementOf(child);
    *action = nullptr;
    if (!element) {
        return NamesClient(child) ? S_FALSE : E_INVALIDARG;
    }
    return AnswerText(DefaultActionOf(*element), action);
}

HRESULT STDMETHODCALLTYPE Select(IAccessible*, LONG, VARIANT) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE Location(IAccessible*, LONG* left, LONG* top, LONG* width, LONG* height,
                                   VARIANT child) {
    const AccessibleElement* element = ElementOf(child);
    if (!element && !NamesClient(child)) {
        return E_INVALIDARG;
    }
    const CanvasBox whole{0, 0, kCanvasWidth, kCanvasHeight};
    const RECT rect = ScreenRectOf(element ? element->box : whole);
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Navigate(IAccessible*, LONG direction, VARIANT start, VARIANT* end) {
    end->vt = VT_EMPTY;
    const int count = ElementCount();
    LONG next = 0;
    if (NamesClient(start)) {
        next = direction == NAVDIR_FIRSTCHILD ? 1 : direction == NAVDIR_LASTCHILD ? count : 0;
    } else if (ElementOf(start)) {
        next = direction == NAVDIR_NEXT ? start.lVal + 1 : direction == NAVDIR_PREVIOUS ? start.lVal - 1 : 0;
    } else {
        return E_INVALIDARG;
    }
    if (next < 1 || next > count) {
        return S_FALSE;
    }
    AnswerChildId(next, end);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HitTest(IAccessible*, LONG x, LONG y, VARIANT* child) {
    child->vt = VT_EMPTY;
    POINT point{x, y};
    ScreenToClient(client.window, &point);
    RECT area{};
    GetClientRect(client.window, &area);
    if (!PtInRect(&area, point) || area.right <= 0 || area.bottom <= 0) {
        return S_FALSE;
    }
    // As a click does: the mouse's mapping, and an element painted later lies on top.
    const CanvasPoint canvas = ClientToCanvas(point.x, point.y, area.right, area.bottom);
    for (int i = ElementCount() - 1; i >= 0; --i) {
        if (publishedElements[i].box.Contains(canvas)) {
            AnswerChildId(i + 1, child);
            return S_OK;
        }
    }
    AnswerChildId(CHILDID_SELF, child);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DoDefaultAction(IAccessible*, VARIANT child) {
    const AccessibleElement* element = ElementOf(child);
    if (!element) {
        return NamesClient(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    }
    if (!DefaultActionOf(*element)) {
        return DISP_E_MEMBERNOTFOUND;
    }
    if (!IsWindowEnabled(client.window)) {
        return kElementNotEnabled; // a question or dialog the window owns is open
    }
    // Carried out from the message loop, after the caller has its answer.
    return PostMessageW(client.window, kAccessibleActionMessage, static_cast<WPARAM>(element->command), 0)
               ? S_OK
               : E_FAIL;
}

HRESULT STDMETHODCALLTYPE PutName(IAccessible*, VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE PutValue(IAccessible*, VARIANT, BSTR) {
    return E_NOTIMPL;
}

const IAccessibleVtbl kClientMethods = {
    QueryInterface, AddRef,          Release,          GetTypeInfoCount, GetTypeInfo,  GetIDsOfNames,
    Invoke,         GetParent,       GetChildCount,    GetChild,         GetName,      GetValue,
    GetDescription, GetRole,         GetState,         GetHelp,          GetHelpTopic, GetKeyboardShortcut,
    GetFocus,       GetSelection,    GetDefaultAction, Select,           Location,     Navigate,
    HitTest,        DoDefaultAction, PutName,          PutValue,
};

} // namespace

void PublishAccessibleTree(const AccessibleElement* elements, const int32_t* count) {
    publishedElements = elements;
    publishedCount = count;
}

void RaiseAccessibleEvent(WindowHandle window, AccessibleEvent event, int elementIndex) {
    HWND hwnd = win32::Native(window);
    const LONG child = elementIndex + 1;
    if (event == AccessibleEvent::Focus) {
        NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, child);
        return;
    }
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, child);
    NotifyWinEvent(EVENT_SYSTEM_ALERT, hwnd, OBJID_CLIENT, child);
}

namespace win32 {

bool AnswerAccessibleObjectRequest(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
    using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    static const auto toLresult = BindSystem32<LresultFromObjectFunction>(L"oleacc.dll", "LresultFromObject");
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !toLresult || !publishedCount) {
        return false; // the standard objects of DefWindowProcW
    }
    client.accessible.lpVtbl = const_cast<IAccessibleVtbl*>(&kClientMethods);
    client.window = window;
    *answer = toLresult(kAccessibleInterface, wParam, reinterpret_cast<LPUNKNOWN>(&client.accessible));
    return true;
}

} // namespace win32

} // namespace os
