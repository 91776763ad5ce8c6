#include "os/file_dialog.h"

#include <cwchar>

#include "os/sim/machine.h"

namespace os {

bool ShowOpenFileDialog(WindowHandle owner, const wchar_t* filter, wchar_t* path, uint32_t pathUnits,
                        uint32_t flags) {
    sim::Machine& m = sim::machine();
    sim::OpenFileDialogRecord record{owner, {}, pathUnits, flags, path};
    for (const wchar_t* entry = filter; entry[0] != L'\0'; entry += std::wcslen(entry) + 1) {
        record.filter.push_back(entry);
    }
    m.fileSystem.openFileDialogs.push_back(record);
    if (sim::EnterCall(sim::Call::GetOpenFileNameW) != 0) {
        return false;
    }
    sim::RunWhileModalOpen(owner, m.fileSystem.whileNextOpenFileDialogOpen);
    if (m.fileSystem.openFileChoices.empty()) {
        return false;
    }
    const std::wstring chosen = m.fileSystem.openFileChoices.front();
    m.fileSystem.openFileChoices.pop_front();
    if (chosen.size() >= pathUnits) {
        return false; // Windows refuses a name that does not fit the buffer
    }
    std::wcscpy(path, chosen.c_str());
    return true;
}

} // namespace os
