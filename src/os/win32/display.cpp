#include "os/display.h"

#include <windows.h>

#include "os/win32/window_style.h"

namespace os {

int GetSystemDpi() {
    return static_cast<int>(GetDpiForSystem());
}

bool GetWorkArea(Rect* workArea) {
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        return false;
    }
    *workArea = Rect{area.left, area.top, area.right, area.bottom};
    return true;
}

Rect AdjustMainWindowRect(Rect client) {
    RECT outer{client.left, client.top, client.right, client.bottom};
    AdjustWindowRect(&outer, kMainWindowStyle, FALSE);
    return Rect{outer.left, outer.top, outer.right, outer.bottom};
}

} // namespace os
