#include "os/display.h"

#include "os/sim/machine.h"

namespace os {

int GetSystemDpi() {
    sim::EnterCall(sim::Call::GetDpiForSystem);
    return sim::machine().display.systemDpi;
}

bool GetWorkArea(Rect* workArea) {
    if (sim::EnterCall(sim::Call::SystemParametersInfoW_GetWorkArea) != 0) {
        return false;
    }
    *workArea = sim::machine().display.workArea;
    return true;
}

Rect AdjustMainWindowRect(Rect client) {
    const Rect& insets = sim::machine().display.frameInsets;
    return Rect{client.left - insets.left, client.top - insets.top, client.right + insets.right,
                client.bottom + insets.bottom};
}

} // namespace os
