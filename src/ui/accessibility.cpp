#include "ui/accessibility.h"

#include <cwchar>

#include "core/app_state.h"
#include "core/format.h"
#include "os/accessibility.h"
#include "os/window.h"
#include "ui/dispatch.h"
#include "ui/focus.h"

namespace {

// The first focusable element of the focused command (two areas may share it).
int MarkFocusedElement() {
    int focused = -1;
    for (int i = 0; i < appState.frame.accessibleCount; ++i) {
        os::AccessibleElement& element = appState.frame.accessibleElements[i];
        element.state &= ~os::kAccessibleFocused;
        if (focused < 0 && appState.focusId >= 0 && element.command == appState.focusId &&
            (element.state & os::kAccessibleFocusable) != 0) {
            element.state |= os::kAccessibleFocused;
            focused = i;
        }
    }
    return focused;
}

int StatusLineElement() {
    for (int i = 0; i < appState.frame.accessibleCount; ++i) {
        if ((appState.frame.accessibleElements[i].state & os::kAccessibleStatusLine) != 0) {
            return i;
        }
    }
    return -1;
}

// What a click could run now: nothing while the window is disabled (a question or
// dialog it owns is open), while a command is carried out (its question may be
// delivering this very press) or while a task runs.
bool PressCouldReachFrame() {
    return appState.busyPhase == Idle && !CommandUnderWay() && os::IsWindowEnabled(appState.mainWindow);
}

} // namespace

void PublishAccessibleFrame(const wchar_t* pageKey, int titleElement) {
    AnnouncedFrame& last = appState.announced;
    const int focused = MarkFocusedElement();
    os::PublishAccessibleTree(appState.frame.accessibleElements, &appState.frame.accessibleCount);

    const bool pageChanged = std::wcscmp(last.pageKey, pageKey) != 0;
    if (pageChanged) {
        FormatText(last.pageKey, L"%ls", pageKey);
        if (titleElement >= 0 && titleElement < appState.frame.accessibleCount) {
            os::RaiseAccessibleEvent(appState.mainWindow, os::AccessibleEvent::Announce, titleElement);
        }
    }
    const int status = StatusLineElement();
    const wchar_t* statusText = status >= 0 ? appState.frame.accessibleElements[status].name : L"";
    const bool statusLive =
        status >= 0 && (appState.frame.accessibleElements[status].state & os::kAccessibleLive) != 0;
    if (std::wcscmp(last.statusLine, statusText) != 0) {
        // A value that changes by itself is announced when it appears, not at every tick.
        if (status >= 0 && !(statusLive && last.statusLive)) {
            os::RaiseAccessibleEvent(appState.mainWindow, os::AccessibleEvent::Announce, status);
        }
        FormatText(last.statusLine, L"%ls", statusText);
    }
    last.statusLive = statusLive;

    const int focusCommand = focused >= 0 ? appState.frame.accessibleElements[focused].command : cmd::None;
    if (focused >= 0 && (focused != last.focusIndex || focusCommand != last.focusCommand)) {
        os::RaiseAccessibleEvent(appState.mainWindow, os::AccessibleEvent::Focus, focused);
    }
    last.focusIndex = focused;
    last.focusCommand = focusCommand;
}

void HandleAccessibleAction(CommandId id) {
    if (id < 0 || !PressCouldReachFrame() || !FrameHasArea(id)) {
        return; // the element is gone, was never clickable, or no click could reach it now
    }
    appState.focusId = id; // as a click's press does
    Dispatch(id);
}
