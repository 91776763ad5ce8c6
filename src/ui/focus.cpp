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
    const int first =
        appState.frame.firstPageArea < appState.frame.hitAreaCount ? appState.frame.firstPageArea : 0;
    appState.focusId = appState.frame.hitAreas[first].id;
}
