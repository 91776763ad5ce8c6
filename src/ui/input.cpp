#include "ui/input.h"

#include "core/app_state.h"
#include "core/mul_div.h"
#include "os/cursor.h"
#include "os/keyboard.h"
#include "os/window.h"
#include "ui/dispatch.h"

namespace {

constexpr int kCanvasDpi = 96;

// Client pixels to canvas units, at the DPI the window was sized for.
int ToCanvasUnits(int pixels) {
    return MulDivRound(pixels, kCanvasDpi, appState.systemDpi);
}

void MoveFocusByTab() {
    const int count = appState.hitAreaCount;
    int index = 0;
    while (index < count && appState.hitAreas[index].id != appState.focusId) {
        ++index;
    }
    const bool backwards = os::GetShiftKeyState() < 0;
    int next;
    if (index == count) {
        next = backwards ? count - 1 : 0;
    } else {
        next = backwards ? (index - 1 + count) % count : (index + 1) % count;
    }
    appState.focusId = appState.hitAreas[next].id;
    os::InvalidateWindow(appState.mainWindow);
}

} // namespace

CommandId HitTest(int64_t position) {
    const int x = ToCanvasUnits(static_cast<int16_t>(position & 0xFFFF));
    const int y = ToCanvasUnits(static_cast<int16_t>((position >> 16) & 0xFFFF));
    // An area painted later lies on top (the pager over the last row's bottom edge).
    for (int i = appState.hitAreaCount - 1; i >= 0; --i) {
        const HitArea& area = appState.hitAreas[i];
        if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
            return area.id;
        }
    }
    return cmd::None;
}

void HandleMouseMove(int64_t position) {
    const CommandId id = HitTest(position);
    if (id != appState.hoverId) {
        appState.hoverId = id;
        os::InvalidateWindow(appState.mainWindow);
    }
    os::SetCursorShape(id >= 0 ? os::CursorShape::Hand : os::CursorShape::Arrow);
}

void HandleLeftButtonDown(int64_t position) {
    // The focus ring follows the press, and the release must land on it.
    appState.focusId = HitTest(position);
    os::InvalidateWindow(appState.mainWindow);
}

void HandleLeftButtonUp(int64_t position) {
    const CommandId id = HitTest(position);
    if (id == appState.focusId) {
        Dispatch(id);
    }
}

void HandleKeyDown(uint64_t key, int64_t keyFlags) {
    switch (key) {
    case os::kKeyTab:
        if (appState.hitAreaCount > 0) {
            MoveFocusByTab();
        }
        break;
    case os::kKeySpace:
    case os::kKeyEnter:
        if ((keyFlags & os::kKeyWasDown) == 0) { // auto-repeats are ignored
            Dispatch(appState.focusId);
        }
        break;
    case os::kKeyEscape:
        if (appState.viewMode == Review) {
            Dispatch(cmd::BackToPages);
        } else if (appState.viewMode == RecoveryReview) {
            Dispatch(cmd::CancelRecovery);
        }
        break;
    default:
        break;
    }
}
