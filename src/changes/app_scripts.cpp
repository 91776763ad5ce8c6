#include "changes/app_scripts.h"

#include <cstring>

#include "catalogue/catalogue.h"
#include "core/format.h"
#include "os/app_scripts_text.h"
#include "scan/powershell_runner.h"

namespace {

// The word and one line end, nothing before or after.
bool OutputIsExactly(const char* word) {
    const size_t length = std::strlen(word);
    if (std::strncmp(PowerShellOutput, word, length) != 0) {
        return false;
    }
    const char* end = PowerShellOutput + length;
    return std::strcmp(end, "\r\n") == 0 || std::strcmp(end, "\n") == 0;
}

// How many lines of the output hold word alone. A line ends with LF (CR LF
// counts as one end); the text after the last LF is a line too.
int LinesThatAreExactly(const char* word) {
    const size_t length = std::strlen(word);
    int count = 0;
    for (const char* line = PowerShellOutput; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        const char* next = end ? end + 1 : line + std::strlen(line);
        if (end && end > line && end[-1] == '\r') {
            --end; // CR LF
        }
        const size_t lineLength = static_cast<size_t>((end ? end : next) - line);
        count += lineLength == length && std::strncmp(line, word, length) == 0;
        line = next;
    }
    return count;
}

} // namespace

bool FillAppRegisterScript(int item, bool registerApp, wchar_t* script) {
    script[0] = L'\0';
    if (!IsAppItem(item)) {
        return false;
    }
    const CatalogueItem& app = catalogue[item];
    return FormatText(script, kAppScriptUnits, AppRegisterScript, app.packageName, app.publisherId,
                      app.packageName, registerApp ? 1 : 0, app.packageName);
}

bool FillAppRemoveScript(int item, const wchar_t* fullName, wchar_t* script) {
    script[0] = L'\0';
    if (!IsAppItem(item) ||
        !IsValidPackageFullName(fullName, catalogue[item].packageName, catalogue[item].publisherId)) {
        return false;
    }
    const wchar_t* name = catalogue[item].packageName;
    if (!FormatText(script, kAppScriptUnits, AppRemoveScript, name, fullName, name)) {
        script[0] = L'\0';
        return false;
    }
    return true;
}

AppCheckResult CheckOrRegisterApp(int item, bool registerApp) {
    wchar_t script[kAppScriptUnits];
    if (!FillAppRegisterScript(item, registerApp, script) || !RunPowerShell(script)) {
        return AppCheckFailed;
    }
    if (OutputIsExactly("Missing")) {
        return AppMissing;
    }
    return OutputIsExactly("Present") ? AppPresent : AppCheckFailed;
}

AppRemoveResult RemoveApp(int item, const wchar_t* fullName) {
    wchar_t script[kAppScriptUnits];
    if (!FillAppRemoveScript(item, fullName, script) || !RunPowerShell(script)) {
        return AppRemoveFailed;
    }
    // The console host writes warnings to standard output too, as lines of their
    // own: the answer is the one line that holds the word alone. A removal
    // answers nothing; any other output leaves what happened unknown.
    const int answers = LinesThatAreExactly("ALREADY_ABSENT");
    if (answers == 1) {
        return AppAlreadyAbsent;
    }
    return answers == 0 && PowerShellOutput[0] == '\0' ? AppRemoved : AppRemoveFailed;
}
