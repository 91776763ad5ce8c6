#include "os/powershell.h"

#include <cstring>
#include <cwchar>

#include "os/sim/machine.h"

namespace os {

namespace {

constexpr size_t kCommandLineUnits = 16000;

// The quoted executable path, the options and the quoted text, as the runner
// formats them, with the terminator.
size_t CommandLineUnits(const wchar_t* commandText) {
    const std::wstring executable =
        sim::machine().powerShell.systemDirectory + L"\\WindowsPowerShell\\v1.0\\powershell.exe";
    const std::wstring options = L" -NoProfile -NonInteractive -Command ";
    return 1 + executable.size() + 1 + options.size() + 1 + std::wcslen(commandText) + 1 + 1;
}

// The inventory is told apart by its last statement; the Store app scripts are
// answered by sim::AnswerStoreAppScript.
bool IsInventoryScript(const wchar_t* commandText) {
    return std::wcsstr(commandText, L"emit 'done' 1") != nullptr;
}

} // namespace

bool RunPowerShellCommand(const wchar_t* commandText, char* output, size_t capacity, size_t* length) {
    sim::Machine& m = sim::machine();
    sim::PowerShellHost& host = m.powerShell;
    if (CommandLineUnits(commandText) > kCommandLineUnits) {
        return false; // nothing started
    }
    if (sim::EnterCall(sim::Call::CreateProcessW_PowerShell) != 0 || !host.installed) {
        return false;
    }
    host.commands.push_back(commandText);

    std::string answer;
    uint32_t exitCode = host.exitCode;
    if (host.outputReplaced) {
        answer = host.replacementOutput;
    } else if (IsInventoryScript(commandText)) {
        bool terminatingError = false;
        answer = sim::InventoryOutput(m.inventory, &terminatingError);
        if (terminatingError && exitCode == 0) {
            exitCode = 1;
        }
    } else {
        uint32_t scriptExit = 0;
        if (sim::AnswerStoreAppScript(commandText, &m.inventory, &answer, &scriptExit) && exitCode == 0) {
            exitCode = scriptExit;
        }
    }
    if (!host.outputReplaced && !host.warningLine.empty()) {
        answer = host.warningLine + answer;
    }
    answer += host.appendedOutput;
    host.lastExitCode = exitCode;

    // Output that does not fit with its terminator fails the run; what is kept is
    // what fitted.
    const size_t stored = answer.size() < capacity ? answer.size() : capacity - 1;
    std::memcpy(output, answer.data(), stored);
    output[stored] = '\0';
    if (length != nullptr) {
        *length = stored;
    }
    return stored == answer.size() && exitCode == 0;
}

} // namespace os
