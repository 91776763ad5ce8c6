#include "ui/focus.h"

#include "core/app_state.h"

bool FrameHasArea(CommandId id) {
    for (int i = 0; i < appState.frame.hitAreaCount; ++i) {
        if (appState.frame.hitAreas[i].id == id) {
            return true;
        }
    }
    return false;
}

namespace {

// A shortcut that opens another program, which the next Enter would start.
bool OpensAnotherProgram(CommandId id) {
    return (id >= cmd::FirstShortcut && id <= cmd::StoreLibrary) || id == cmd::TaskManager;
}

// Where the focus goes when its control is gone: the page's primary control (its
// first filled button below the header), else the page's first control that
// stays in the program, else the screen's first.
int ControlToFocus() {
    const FrameRecord& frame = appState.frame;
    if (frame.primaryArea >= frame.firstPageArea && frame.primaryArea < frame.hitAreaCount) {
        return frame.primaryArea;
    }
    for (int i = frame.firstPageArea; i < frame.hitAreaCount; ++i) {
        if (!OpensAnotherProgram(frame.hitAreas[i].id)) {
            return i;
        }
    }
    return 0;
}

} // namespace

void SettleFocus() {
    if (!appState.focusAfterCommand || appState.frame.hitAreaCount == 0) {
        return; // a busy screen has nothing to focus: wait for the result
    }
    appState.focusAfterCommand = false;
    if (FrameHasArea(appState.focusId)) {
        return;
    }
    // The pager keeps the focus when the page turned onto its first or last page.
    const CommandId otherPagerButton = appState.focusId == cmd::NextPage       ? cmd::PreviousPage
                                       : appState.focusId == cmd::PreviousPage ? cmd::NextPage
                                                                               : cmd::None;
    if (otherPagerButton != cmd::None && FrameHasArea(otherPagerButton)) {
        appState.focusId = otherPagerButton;
        return;
    }
    appState.focusId = appState.frame.hitAreas[ControlToFocus()].id;
}
