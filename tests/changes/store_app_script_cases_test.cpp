// The simulated machine's answers to the Store app scripts, held to the case
// table that the Wine stand-in and real PowerShell are held to
// (tests/support/store_app_script_cases.txt): the same exit code, standard
// output and package state afterwards in every situation.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "changes/app_scripts.h"
#include "os/powershell.h"
#include "support/system_test.h"

namespace {

constexpr int kNewsItem = 3;
const std::string kNews = "Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";

struct ScriptCase {
    std::string name;
    std::string script; // check, register or remove
    uint32_t exitCode;
    std::string output;
    std::vector<std::string> statesAfter; // "installed" or "removed", one per package line
    std::vector<std::string> packageLines;
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator) {
        parts.push_back("");
    }
    return parts;
}

std::string Unescaped(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
            plain += text[++i] == 'r' ? '\r' : '\n';
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::string WithFullNames(std::string line) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"NEWS_OTHER_FAMILY", "Microsoft.BingNews_4.55.62231.0_x64__0otherpublisher"},
        {"NEWS_UPDATED", "Microsoft.BingNews_4.56.1.0_x64__8wekyb3d8bbwe"},
        {"NEWS", "Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe"},
    };
    for (const auto& [placeholder, fullName] : kNames) {
        if (line.compare(0, std::string(placeholder).size(), placeholder) == 0) {
            return fullName + line.substr(std::string(placeholder).size());
        }
    }
    return line;
}

std::vector<ScriptCase> ReadCases() {
    const std::string here = __FILE__;
    std::ifstream file(here.substr(0, here.find_last_of('/')) + "/../support/store_app_script_cases.txt");
    std::vector<ScriptCase> cases;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::vector<std::string> fields = Split(line, '|');
        if (fields.size() < 6) {
            ADD_FAILURE() << "a case needs six fields or more: " << line;
            continue;
        }
        ScriptCase c{fields[0],
                     fields[1],
                     static_cast<uint32_t>(std::stoul(fields[2])),
                     Unescaped(fields[3]),
                     Split(fields[4], ' '),
                     {}};
        for (size_t i = 5; i < fields.size(); ++i) {
            c.packageLines.push_back(WithFullNames(fields[i]));
        }
        cases.push_back(c);
    }
    return cases;
}

std::wstring Widened(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The package line as the simulated machine's Store: installed packages in
// packages, removed ones in removedPackages; directives shape the host.
void Arrange(const std::string& line, sim::Machine& m) {
    std::vector<std::string> words = Split(line, ' ');
    if (line.compare(0, 9, "*warning ") == 0) {
        m.powerShell.warningLine = "WARNING: " + line.substr(9) + "\r\n";
        return;
    }
    if (line == "*fail") {
        m.inventory.packageQueryFails = true;
        return;
    }
    sim::StorePackage package;
    package.fullName = Widened(words[0]);
    package.name = package.fullName.substr(0, package.fullName.find(L'_'));
    package.localCopy = false;
    for (size_t w = 2; w < words.size(); ++w) {
        const std::string& flag = words[w];
        package.localCopy |= flag == "copy";
        package.nonRemovable |= flag == "nonremovable";
        package.isFramework |= flag == "framework";
        package.isDevelopmentMode |= flag == "devmode";
        package.sticky |= flag == "sticky";
        package.locked |= flag == "locked";
        if (flag.compare(0, 7, "status=") == 0) {
            package.status = Widened(flag.substr(7));
        }
    }
    (words[1] == "installed" ? m.inventory.packages : m.inventory.removedPackages).push_back(package);
}

bool Installed(const sim::Machine& m, const std::string& fullName) {
    for (const sim::StorePackage& package : m.inventory.packages) {
        if (package.fullName == Widened(fullName)) {
            return true;
        }
    }
    return false;
}

class StoreAppScriptCases : public SystemTest {};

TEST_F(StoreAppScriptCases, TheSimulatedMachineAnswersAsTheTableSays) {
    const std::vector<ScriptCase> cases = ReadCases();
    ASSERT_GE(cases.size(), 20u);
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.script + " " + c.name);
        sim::Reset();
        sim::Machine& m = machine();
        m.inventory.packages.clear();
        for (const std::string& line : c.packageLines) {
            Arrange(line, m);
        }
        wchar_t script[kAppScriptUnits];
        ASSERT_TRUE(c.script == "remove" ? FillAppRemoveScript(kNewsItem, Widened(kNews).c_str(), script)
                                         : FillAppRegisterScript(kNewsItem, c.script == "register", script));
        char output[4096];
        os::RunPowerShellCommand(script, output, sizeof output);
        ASSERT_EQ(m.powerShell.commands.size(), 1u) << "no PowerShell run started";
        EXPECT_EQ(m.powerShell.lastExitCode, c.exitCode);
        EXPECT_EQ(std::string(output), c.output);
        std::vector<std::string> states;
        for (const std::string& line : c.packageLines) {
            if (line[0] != '*') {
                states.push_back(Installed(m, Split(line, ' ')[0]) ? "installed" : "removed");
            }
        }
        EXPECT_EQ(states, c.statesAfter);
    }
}

} // namespace
