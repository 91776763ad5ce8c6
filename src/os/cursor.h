// The mouse cursor over the main window.
#pragma once

namespace os {

enum class CursorShape {
    Arrow, // IDC_ARROW
    Hand,  // IDC_HAND
};

// SetCursor with the system cursor of that shape.
void SetCursorShape(CursorShape shape);

} // namespace os
