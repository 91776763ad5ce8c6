#include "ui/input.h"

#include "core/app_state.h"
#include "core/canvas.h"
#include "os/cursor.h"
#include "os/keyboard.h"
#include "os/window.h"
#include "ui/dispatch.h"
#include "ui/frame.h"

namespace {

// The canvas point under a client pixel of the window sized for the system DPI.
os::CanvasPoint CanvasPointOf(int64_t position) {
    const int x = static_cast<int16_t>(position & 0xFFFF);
    const int y = static_cast<int16_t>((position >> 16) & 0xFFFF);
    return os::ClientToCanvas(x, y, CanvasClientWidth(appState.systemDpi),
                              CanvasClientHeight(appState.systemDpi));
}

void MoveFocusByTab() {
    const FrameRecord& frame = appState.frame;
    const int count = frame.hitAreaCount;
    int index = 0;
    while (index < count && frame.hitAreas[index].id != appState.focusId) {
        ++index;
    }
    const bool backwards = os::GetShiftKeyState() < 0;
    int next;
    if (index == count) {
        next = backwards ? count - 1 : 0;
    } else {
        next = backwards ? (index - 1 + count) % count : (index + 1) % count;
    }
    appState.focusId = frame.hitAreas[next].id;
    RepaintChanges();
}

} // namespace

CommandId HitTest(int64_t position) {
    const os::CanvasPoint point = CanvasPointOf(position);
    // An area painted later lies on top (the pager over the last row's bottom edge).
    const FrameRecord& frame = appState.frame;
    for (int i = frame.hitAreaCount - 1; i >= 0; --i) {
        if (frame.hitAreas[i].box.Contains(point)) {
            return frame.hitAreas[i].id;
        }
    }
    return cmd::None;
}

void HandleMouseMove(int64_t position) {
    const CommandId id = HitTest(position);
    if (id != appState.hoverId) {
        appState.hoverId = id;
        RepaintChanges();
    }
    os::SetCursorShape(id >= 0 ? os::CursorShape::Hand : os::CursorShape::Arrow);
}

void HandleLeftButtonDown(int64_t position) {
    // The focus ring follows the press, and the release must land on it.
    appState.focusId = HitTest(position);
    RepaintChanges();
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
        if (appState.frame.hitAreaCount > 0) {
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
