// The accessible elements of a frame: painters describe each control and the
// texts a screen reader should read as they draw them, in paint order, beside
// the hit areas. The window's accessible object answers from this list.
#pragma once

#include <cstdint>

#include "core/commands.h"
#include "os/accessibility.h"
#include "os/canvas.h"

// Appends one element (ignored when the list is full). A command of -1 has no
// default action.
void AddAccessibleElement(const os::CanvasBox& box, CommandId command, os::AccessibleRole role,
                          uint32_t state, const wchar_t* name, const wchar_t* description = L"");

// A text that is read, not pressed: kAccessibleLive for a value that changes by
// itself, kAccessibleStatusLine for one whose changes are announced, or 0.
void AddAccessibleText(const os::CanvasBox& box, const wchar_t* text, uint32_t state,
                       const wchar_t* description = L"");

// Gives the element added last a description (the text drawn beside a control).
void DescribeLastElement(const wchar_t* description);

// A label and its value drawn side by side, read as one text: "label: value".
void AddAccessibleRowText(const os::CanvasBox& box, const wchar_t* label, const wchar_t* value);

// A row that can be ticked (a check box while it is clickable, unavailable when
// drawn dimmed) or a row of a list (a list item); its name is the title and,
// when one is drawn, the status.
void AddAccessibleRow(const os::CanvasBox& box, CommandId command, os::AccessibleRole role, uint32_t state,
                      const wchar_t* title, const wchar_t* status, const wchar_t* description);
