// What the window tells a screen reader. The program paints every control itself,
// so after each paint it hands the adapter the frame's accessible elements, one
// per control it drew (in paint order), and the adapter answers WM_GETOBJECT with
// an accessible object whose children they are. The elements stay owned by the
// program; the adapter only reads them.
#pragma once

#include <cstdint>

#include "os/canvas.h"
#include "os/os_types.h"

namespace os {

enum class AccessibleRole : int32_t {
    PushButton,
    CheckBox, // a row that can be ticked
    PageTab,
    ListItem, // a row of a list that cannot be ticked
    StaticText,
};

// State bits of an element.
constexpr uint32_t kAccessibleFocusable = 1;
constexpr uint32_t kAccessibleFocused = 2;
constexpr uint32_t kAccessibleSelected = 4; // the current tab
constexpr uint32_t kAccessibleTicked = 8;   // a ticked row, a toggle that is on
constexpr uint32_t kAccessibleUnavailable = 16;
constexpr uint32_t kAccessibleLive = 32;       // a value that changes by itself, never announced
constexpr uint32_t kAccessibleStatusLine = 64; // a text whose changes are announced

constexpr int kAccessibleNameUnits = 160;
constexpr int kAccessibleDescriptionUnits = 320;

struct AccessibleElement {
    CanvasBox box;   // canvas units
    int32_t command; // what its default action carries out; -1: none
    AccessibleRole role;
    uint32_t state;
    wchar_t name[kAccessibleNameUnits];
    wchar_t description[kAccessibleDescriptionUnits];
};

// The elements of the frame painted last (count read at every question).
void PublishAccessibleTree(const AccessibleElement* elements, const int32_t* count);

// The events a screen reader announces, for the element at index (paint order).
enum class AccessibleEvent : int32_t {
    Focus,    // EVENT_OBJECT_FOCUS
    Announce, // EVENT_OBJECT_NAMECHANGE, then EVENT_SYSTEM_ALERT
};
void RaiseAccessibleEvent(WindowHandle window, AccessibleEvent event, int elementIndex);

// WM_APP + 2: an accessible element's default action, posted by the adapter with
// the element's command in wParam, so the command runs from the message loop as a
// click's does, never inside the screen reader's call.
constexpr uint32_t kAccessibleActionMessage = 0x8002;

} // namespace os
