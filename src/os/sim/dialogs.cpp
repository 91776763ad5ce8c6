#include "os/dialogs.h"

#include "os/sim/machine.h"

namespace os {

int ShowMessageBox(WindowHandle owner, const wchar_t* text, const wchar_t* caption, uint32_t flags) {
    sim::Machine& m = sim::machine();
    sim::EnterCall(sim::Call::MessageBoxW);
    m.dialogs.messageBoxes.push_back(sim::MessageBoxRecord{owner, text, caption, flags});
    sim::RunWhileModalOpen(owner, m.dialogs.whileNextMessageBoxOpen);
    if (!m.dialogs.messageBoxAnswers.empty()) {
        const int answer = m.dialogs.messageBoxAnswers.front();
        m.dialogs.messageBoxAnswers.pop_front();
        return answer;
    }
    if ((flags & 0xF) == kMessageBoxYesNoCancel) {
        return (flags & kMessageBoxThirdDefault)    ? kAnswerCancel
               : (flags & kMessageBoxSecondDefault) ? kAnswerNo
                                                    : kAnswerYes;
    }
    if ((flags & 0xF) == kMessageBoxYesNo) {
        return (flags & kMessageBoxSecondDefault) ? kAnswerNo : kAnswerYes;
    }
    return kAnswerOk;
}

} // namespace os
