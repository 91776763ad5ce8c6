#include "os/cursor.h"

#include <windows.h>

namespace os {

void SetCursorShape(CursorShape shape) {
    // System cursors are shared and never destroyed.
    SetCursor(LoadCursorW(nullptr, shape == CursorShape::Hand ? IDC_HAND : IDC_ARROW));
}

} // namespace os
