// A stand-in for Windows PowerShell under Wine, for tests and development only.
// It accepts the command line the program builds,
//   "<path>" -NoProfile -NonInteractive -Command "<text>"
// and answers three texts from the machine profile: the program's own inventory
// script (the same source, scan/inventory_script.h) and the two Store app
// scripts (filled in). Output is UTF-8, one line per WriteLine with
// CR LF, exit codes as PowerShell gives them. A text starting with "#standin "
// drives it for the runner's tests (see RunTestCommand). Anything else is not
// recognised: a message on standard error and exit code 1.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "os/app_scripts_text.h"
#include "os/filled_template.h"
#include "profile.h"
#include "scan/inventory_script.h"

namespace {

using standin::Package;
using standin::Profile;

constexpr int kTerminatingError = 1;
// The exit code of a test child whose reader went away; it lingers a second first,
// so a test can see that it was left to end on its own.
constexpr int kLostReader = 7;

bool testMode = false;

[[noreturn]] void Exit(int code) {
    ExitProcess(static_cast<UINT>(code));
}

void WriteBytes(HANDLE handle, const char* data, size_t size) {
    DWORD written = 0;
    if (size == 0) {
        return;
    }
    if (!WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) || written != size) {
        if (testMode) {
            Sleep(1000);
            Exit(kLostReader);
        }
        Exit(kTerminatingError);
    }
}

// [Console]::WriteLine: the line and CR LF in one write.
void WriteLine(const std::string& line) {
    const std::string withEnd = line + "\r\n";
    WriteBytes(GetStdHandle(STD_OUTPUT_HANDLE), withEnd.data(), withEnd.size());
}

// A terminating error: PowerShell writes it to standard error and exits with 1.
[[noreturn]] void Fail(const std::string& message) {
    const std::string text = "standin powershell: " + message + "\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
              nullptr);
    Exit(kTerminatingError);
}

Profile LoadedProfile() {
    Profile profile;
    if (!standin::LoadProfile(&profile)) {
        Fail("no machine profile at " + standin::ToUtf8(profile.path));
    }
    return profile;
}

void SaveOrFail(const Profile& profile) {
    if (!standin::SaveProfile(profile)) {
        Fail("could not write the machine profile " + standin::ToUtf8(profile.path));
    }
}

// Get-AppxPackage -Name <name> -PackageTypeFilter Main: the installed main packages
// of that name (a framework package is not a main package).
std::vector<Package> InstalledNamed(const Profile& profile, const std::string& name) {
    if (standin::PackageQueriesFail(profile)) {
        Fail("Get-AppxPackage failed");
    }
    std::vector<Package> found;
    for (const Package& package : standin::ReadPackages(profile)) {
        if (package.installed && !package.framework && standin::EqualsIgnoringAsciiCase(package.name, name)) {
            found.push_back(package);
        }
    }
    return found;
}

// "*warning TEXT": the first package query of a run warns. In a -Command run the
// console host writes a warning to standard output, "WARNING: " and the text as a
// line of its own, in order with the script's lines (errors go to standard error);
// the package query comes first in the Store app scripts, so it precedes the answer.
void WriteWarning(const Profile& profile) {
    std::string warning;
    if (standin::PackageDirective(profile, "warning", &warning)) {
        WriteLine("WARNING: " + warning);
    }
}

// A Store app script's answer word. PowerShell ends it with CR LF; "*line-end lf"
// or "*line-end none" ends it otherwise, and "*after TEXT" writes TEXT after it.
void WriteAnswer(const Profile& profile, const std::string& word) {
    std::string lineEnd = "crlf";
    standin::PackageDirective(profile, "line-end", &lineEnd);
    std::string text = word + (lineEnd == "lf" ? "\n" : lineEnd == "none" ? "" : "\r\n");
    std::string after;
    if (standin::PackageDirective(profile, "after", &after)) {
        text += after;
    }
    WriteBytes(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), text.size());
}

bool Removable(const Package& package) {
    return !package.nonRemovable && !package.framework && !package.developmentMode &&
           standin::EqualsIgnoringAsciiCase(package.status, "Ok");
}

// Pieces 21 and 22 of the inventory: "bar", then "seen"/"pkg" per main package and "apps".
void EmitPackageLines(const Profile& profile) {
    WriteWarning(profile); // the "bar" query is the first package query
    if (standin::PackageQueriesFail(profile)) {
        return; // both statements sit in try/catch blocks
    }
    const std::vector<Package> packages = standin::ReadPackages(profile);
    bool bar = false;
    for (const Package& package : packages) {
        bar |= package.installed &&
               standin::EqualsIgnoringAsciiCase(package.name, "Microsoft.XboxGamingOverlay");
    }
    WriteLine(bar ? "bar=1" : "bar=0");
    for (const Package& package : packages) {
        if (!package.installed || package.framework) {
            continue; // -PackageTypeFilter Main
        }
        WriteLine("seen=" + package.name);
        if (Removable(package)) {
            WriteLine("pkg=" + package.fullName);
        }
    }
    WriteLine("apps=1");
}

// The profile's [inventory] lines in order; "*packages" places the package lines,
// "*exit N" ends the script there with code N.
[[noreturn]] void AnswerInventory() {
    const Profile profile = LoadedProfile();
    for (size_t index : standin::SectionLines(profile, "inventory")) {
        const std::string& line = profile.lines[index];
        if (line == "*packages") {
            EmitPackageLines(profile);
        } else if (line.compare(0, 6, "*exit ") == 0) {
            Exit(std::atoi(line.c_str() + 6));
        } else {
            WriteLine(line);
        }
    }
    Exit(0);
}

// The check-or-register script for one package family.
[[noreturn]] void AnswerRegister(const std::string& name, const std::string& publisher, int registerFlag) {
    Profile profile = LoadedProfile();
    WriteWarning(profile);
    const std::string family = name + "_" + publisher;
    std::vector<Package> found = InstalledNamed(profile, name);
    if (found.empty() && registerFlag != 0) {
        // Add-AppxPackage -RegisterByFamilyName -MainPackage: only a kept local copy can come back.
        bool registered = false;
        for (const Package& package : standin::ReadPackages(profile)) {
            if (!package.installed && package.localCopy &&
                standin::EqualsIgnoringAsciiCase(package.family, family)) {
                standin::SetPackageInstalled(&profile, package, true);
                registered = true;
                break;
            }
        }
        if (!registered) {
            Fail("Add-AppxPackage: no copy of " + family + " is left on this machine");
        }
        SaveOrFail(profile);
        found = InstalledNamed(profile, name);
    }
    if (found.empty()) {
        WriteAnswer(profile, "Missing");
        Exit(0);
    }
    if (found.size() == 1 && found[0].family == family &&
        standin::EqualsIgnoringAsciiCase(found[0].status, "Ok")) {
        WriteAnswer(profile, "Present");
        Exit(0);
    }
    Exit(2);
}

// "*hold-removal PATH": a removal first writes its full name into the file PATH and
// waits, up to two minutes, until someone deletes it; a journey ends the program
// hard while an app removal is in flight, then lets the removal go on.
void HoldRemoval(const Profile& profile, const std::string& fullName) {
    std::string path;
    if (!standin::PackageDirective(profile, "hold-removal", &path)) {
        return;
    }
    const std::wstring widePath(path.begin(), path.end());
    HANDLE file = CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Fail("cannot write " + path);
    }
    WriteBytes(file, fullName.data(), fullName.size());
    CloseHandle(file);
    for (int waited = 0; waited < 1200 && GetFileAttributesW(widePath.c_str()) != INVALID_FILE_ATTRIBUTES;
         ++waited) {
        Sleep(100);
    }
}

// The removal script for one package full name.
[[noreturn]] void AnswerRemove(const std::string& name, const std::string& fullName) {
    HoldRemoval(LoadedProfile(), fullName);
    Profile profile = LoadedProfile();
    WriteWarning(profile);
    const std::vector<Package> found = InstalledNamed(profile, name);
    if (found.empty()) {
        WriteAnswer(profile, "ALREADY_ABSENT");
        Exit(0);
    }
    if (found.size() != 1 || found[0].fullName != fullName || !Removable(found[0])) {
        Exit(2);
    }
    if (found[0].locked) {
        Fail("Remove-AppxPackage: removal of " + fullName + " failed");
    }
    if (!found[0].sticky) {
        standin::SetPackageInstalled(&profile, found[0], false);
        SaveOrFail(profile);
    }
    if (!InstalledNamed(profile, name).empty()) {
        Exit(3);
    }
    Exit(0);
}

// What one read of standard input gives: the byte count ("0" at its end, as NUL
// gives at once), "error", or "blocked" when nothing came within two seconds.
std::string ReadStandardInput() {
    struct Read {
        char bytes[256];
        DWORD count = 0;
        BOOL ok = FALSE;
    };
    static Read read;
    HANDLE reader = CreateThread(
        nullptr, 0,
        [](void*) -> DWORD {
            read.ok =
                ReadFile(GetStdHandle(STD_INPUT_HANDLE), read.bytes, sizeof read.bytes, &read.count, nullptr);
            return 0;
        },
        nullptr, 0, nullptr);
    if (!reader) {
        return "error";
    }
    const bool finished = WaitForSingleObject(reader, 2000) == WAIT_OBJECT_0;
    CloseHandle(reader);
    if (!finished) {
        return "blocked";
    }
    return read.ok ? std::to_string(read.count) : std::string("error");
}

// "#standin" followed by words run in order:
//   pid          prints "pid=<process id>"
//   print=N      writes N bytes "x" in one write
//   nul          writes one NUL byte
//   lines=N      writes N numbered lines, one write each
//   stderr=N     writes N bytes to standard error
//   sleep=MS     sleeps
//   report       prints the command line, the working directory, how many bytes
//                standard input gave and whether a console window exists
//   exit=N       ends with exit code N (the default at the end is 0)
[[noreturn]] void RunTestCommand(const std::wstring& command, const std::wstring& commandLine) {
    testMode = true;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    for (const std::string& word : standin::Words(standin::ToUtf8(command))) {
        std::string value;
        if (word == "pid") {
            WriteLine("pid=" + std::to_string(GetCurrentProcessId()));
        } else if (standin::ReadSetting(word, "print", &value)) {
            const std::string bytes(std::strtoul(value.c_str(), nullptr, 10), 'x');
            WriteBytes(out, bytes.data(), bytes.size());
        } else if (word == "nul") {
            WriteBytes(out, "", 1);
        } else if (standin::ReadSetting(word, "lines", &value)) {
            const unsigned long count = std::strtoul(value.c_str(), nullptr, 10);
            for (unsigned long i = 1; i <= count; ++i) {
                WriteLine("line " + std::to_string(i));
            }
        } else if (standin::ReadSetting(word, "stderr", &value)) {
            const std::string bytes(std::strtoul(value.c_str(), nullptr, 10), 'e');
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
                      &written, nullptr);
        } else if (standin::ReadSetting(word, "sleep", &value)) {
            Sleep(std::strtoul(value.c_str(), nullptr, 10));
        } else if (word == "report") {
            wchar_t directory[MAX_PATH] = L"";
            GetCurrentDirectoryW(MAX_PATH, directory);
            WriteLine("cmdline=" + standin::ToUtf8(commandLine));
            WriteLine("cwd=" + standin::ToUtf8(directory));
            WriteLine("stdin=" + ReadStandardInput());
            WriteLine(std::string("console=") + (GetConsoleWindow() ? "1" : "0"));
        } else if (standin::ReadSetting(word, "exit", &value)) {
            Exit(std::atoi(value.c_str()));
        }
    }
    Exit(0);
}

// The first unit at which the text leaves the expected inventory script.
size_t FirstDifference(const std::wstring& text, const std::wstring& expected) {
    size_t i = 0;
    while (i < text.size() && i < expected.size() && text[i] == expected[i]) {
        ++i;
    }
    return i;
}

} // namespace

int wmain() {
    const std::wstring commandLine = GetCommandLineW();
    static const wchar_t kOptions[] = L" -NoProfile -NonInteractive -Command \"";
    const size_t options = commandLine.find(kOptions);
    const size_t textStart = options + (sizeof kOptions / sizeof kOptions[0]) - 1;
    if (options == std::wstring::npos || commandLine.size() <= textStart || commandLine.back() != L'"') {
        Fail("expected -NoProfile -NonInteractive -Command \"<text>\"");
    }
    const std::wstring text = commandLine.substr(textStart, commandLine.size() - textStart - 1);

    if (text.compare(0, 9, L"#standin ") == 0) {
        RunTestCommand(text.substr(9), commandLine);
    }
    if (text == InventoryScript) {
        AnswerInventory();
    }
    std::vector<std::wstring> captures;
    if (os::MatchFilledTemplate(AppRegisterScript, text, &captures) && captures[0] == captures[2] &&
        captures[0] == captures[4]) {
        AnswerRegister(standin::ToUtf8(captures[0]), standin::ToUtf8(captures[1]),
                       _wtoi(captures[3].c_str()));
    }
    if (os::MatchFilledTemplate(AppRemoveScript, text, &captures) && captures[0] == captures[2]) {
        AnswerRemove(standin::ToUtf8(captures[0]), standin::ToUtf8(captures[1]));
    }
    if (text.find(L"Win32_OperatingSystem") != std::wstring::npos) {
        Fail("the inventory script differs from the expected text at unit " +
             std::to_string(FirstDifference(text, InventoryScript)));
    }
    Fail("command not recognised");
}
