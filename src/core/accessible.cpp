#include "core/accessible.h"

#include "core/app_state.h"
#include "core/format.h"

void AddAccessibleElement(const os::CanvasBox& box, CommandId command, os::AccessibleRole role,
                          uint32_t state, const wchar_t* name, const wchar_t* description) {
    FrameRecord& frame = appState.frame;
    if (frame.accessibleCount >= kAccessibleCapacity) {
        frame.listFull = true;
        return;
    }
    os::AccessibleElement& element = frame.accessibleElements[frame.accessibleCount++];
    element.box = box;
    element.command = command;
    element.role = role;
    element.state = state;
    FormatText(element.name, L"%ls", name);
    FormatText(element.description, L"%ls", description);
}

void AddAccessibleText(const os::CanvasBox& box, const wchar_t* text, uint32_t state,
                       const wchar_t* description) {
    AddAccessibleElement(box, cmd::None, os::AccessibleRole::StaticText, state, text, description);
}

void DescribeLastElement(const wchar_t* description) {
    FrameRecord& frame = appState.frame;
    if (frame.accessibleCount > 0) {
        FormatText(frame.accessibleElements[frame.accessibleCount - 1].description, L"%ls", description);
    }
}

void AddAccessibleRowText(const os::CanvasBox& box, const wchar_t* label, const wchar_t* value) {
    wchar_t name[os::kAccessibleNameUnits];
    FormatText(name, L"%ls: %ls", label, value);
    AddAccessibleText(box, name, 0);
}

void AddAccessibleRow(const os::CanvasBox& box, CommandId command, os::AccessibleRole role, uint32_t state,
                      const wchar_t* title, const wchar_t* status, const wchar_t* description) {
    wchar_t name[os::kAccessibleNameUnits];
    if (status[0] != L'\0') {
        FormatText(name, L"%ls, %ls", title, status);
    } else {
        FormatText(name, L"%ls", title);
    }
    AddAccessibleElement(box, command, role, state, name, description);
}
