#include "app/window_fit.h"

#include "core/canvas.h"

WindowFit FitWindow(int startDpi, const os::Rect& workArea, os::Rect (*adjust)(os::Rect client)) {
    const int workWidth = workArea.right - workArea.left;
    const int workHeight = workArea.bottom - workArea.top;
    WindowFit fit{};
    for (int dpi = startDpi;; --dpi) {
        fit.dpi = dpi;
        fit.clientWidth = CanvasClientWidth(dpi);
        fit.clientHeight = CanvasClientHeight(dpi);
        const os::Rect outer = adjust(os::Rect{0, 0, fit.clientWidth, fit.clientHeight});
        fit.width = outer.right - outer.left;
        fit.height = outer.bottom - outer.top;
        if ((fit.height <= workHeight && fit.width <= workWidth) || dpi <= kLowestDpi) {
            return fit;
        }
    }
}

int CentreOrigin(int workStart, int workEnd, int size) {
    return (workStart + workEnd - size) / 2;
}
