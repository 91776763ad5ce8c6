#include "os/file_dialog.h"

#include <cwchar>

#include "os/sim/machine.h"

namespace os {

namespace {

// The text GetOpenFileNameW leaves in the buffer: one full path; with
// OFN_ALLOWMULTISELECT | OFN_EXPLORER it ends with a second NUL, and several
// files are their folder, then each name, each ended by a NUL, then one more.
std::wstring SelectionText(const sim::OpenFileChoice& choice, bool multiple) {
    if (choice.paths.size() == 1) {
        return multiple ? choice.paths[0] + L'\0' : choice.paths[0];
    }
    const std::wstring& first = choice.paths[0];
    const size_t slash = first.rfind(L'\\');
    // A drive's root keeps its backslash ("C:\"), as Windows writes it.
    std::wstring text = first.substr(0, slash == 2 ? 3 : slash) + L'\0';
    for (const std::wstring& path : choice.paths) {
        text += path.substr(path.rfind(L'\\') + 1) + L'\0';
    }
    return text;
}

} // namespace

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
    const sim::OpenFileChoice chosen = m.fileSystem.openFileChoices.front();
    m.fileSystem.openFileChoices.pop_front();
    const bool multiple = (flags & kOpenAllowMultiSelect) != 0 && (flags & kOpenExplorer) != 0;
    if (chosen.paths.empty() || (chosen.paths.size() > 1 && !multiple)) {
        return false; // no such choice in this dialog
    }
    const std::wstring text = SelectionText(chosen, multiple);
    if (text.size() >= pathUnits) {
        return false; // Windows refuses a selection that does not fit the buffer
    }
    std::wmemcpy(path, text.data(), text.size());
    path[text.size()] = L'\0';
    return true;
}

} // namespace os
