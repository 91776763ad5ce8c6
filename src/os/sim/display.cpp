#include "os/display.h"

#include "os/sim/machine.h"

namespace os {

int GetSystemDpi() {
    sim::machine().calls.push_back("GetDpiForSystem");
    return sim::machine().systemDpi;
}

bool GetWorkArea(Rect* workArea) {
    sim::Machine& m = sim::machine();
    m.calls.push_back("SystemParametersInfoW(SPI_GETWORKAREA)");
    if (m.workAreaFails) {
        return false;
    }
    *workArea = m.workArea;
    return true;
}

Rect AdjustMainWindowRect(Rect client) {
    const Rect& insets = sim::machine().frameInsets;
    return Rect{client.left - insets.left, client.top - insets.top, client.right + insets.right,
                client.bottom + insets.bottom};
}

} // namespace os
