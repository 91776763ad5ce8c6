// The Store app scripts through the real RunPowerShell against the stand-in
// powershell.exe at the PowerShell path, each case with a package list of its
// own: every outcome the scripts and their reading can give.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "changes/app_scripts.h"
#include "scan/powershell_runner.h"
#include "temp_files.h"

namespace {

using win32_suite::ReadFileText;
using win32_suite::TemporaryPath;

// Drives the app check, register and removal calls through a table of package states. Each case
// becomes a profile file that SetUp writes and names in an environment variable; this has to
// happen before the test body calls CheckOrRegisterApp or RemoveApp for item 3. The body compares
// the returned code and, where the case asks for it, reads the profile again to see what state the
// package was left in. TearDown clears the variable and deletes the file, so no case sees the
// packages of another.
constexpr char kNews[] = "Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";
// The same full name as kNews in wide characters, the form RemoveApp is called with. The two must
// be changed together: the removal cases put the narrow one in the profile and pass the wide one
// as the package to remove.
constexpr wchar_t kNewsWide[] = L"Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe";
// Same name and same suffix as kNews, only the version differs. Next to kNews it makes two
// packages of one name; alone it makes an installed package whose full name is no longer the one
// passed to RemoveApp.
constexpr char kNewsUpdated[] = "Microsoft.BingNews_4.56.1.0_x64__8wekyb3d8bbwe";
// Name and version equal kNews; only the part after the double underscore differs.
constexpr char kNewsOtherFamily[] = "Microsoft.BingNews_4.55.62231.0_x64__0otherpublisher";

// CaseName uses these values as indexes into its array of names, so a change of order or a new
// value has to be made there too.
enum class Script { Check, Register, Remove };

struct ScriptCase {
    const char* name;
    Script script;
    std::string packages; // the [packages] section's lines
    // An int because the two result enums share the field; the script of the case decides which of
    // them the number belongs to.
    int result;           // AppCheckResult or AppRemoveResult
    std::string newsLine; // the news package's line afterwards ("" when not checked)
};

class Win32AppScripts : public testing::TestWithParam<ScriptCase> {
  protected:
    // A failed ASSERT here makes gtest skip the test body, while TearDown still runs.
    void SetUp() override {
        profilePath_ = TemporaryPath(L"quillmarsh-app-scripts-suite.profile");
        const std::string profile =
            "# Store packages for the Windows suite\n[packages]\n" + GetParam().packages;
        // CREATE_ALWAYS empties a file left by an earlier run. The share mode is 0, so nobody else
        // can open the file until the handle is closed below.
        HANDLE file = CreateFileW(profilePath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, profile.data(), static_cast<DWORD>(profile.size()), &written, nullptr);
        CloseHandle(file);
        // Child processes started with the inherited environment receive this value, so it must be
        // set before the body starts one.
        SetEnvironmentVariableW(L"QUILLMARSH_STANDIN_PROFILE", profilePath_.c_str());
    }
    void TearDown() override {
        // A null value removes the variable, so later tests do not point at the deleted file.
        SetEnvironmentVariableW(L"QUILLMARSH_STANDIN_PROFILE", nullptr);
        DeleteFileW(profilePath_.c_str());
    }
    std::wstring profilePath_;
};

TEST_P(Win32AppScripts, GiveTheResultOfTheirOutputAndExitCode) {
    const ScriptCase& c = GetParam();
    int result = 0;
    switch (c.script) {
    case Script::Check:
        // The flag alone separates a check from a registration: from the same "removed copy" line,
        // Missing expects AppMissing with false, and RegistersFromALocalCopy expects AppPresent
        // with true.
        result = CheckOrRegisterApp(3, false);
        break;
    case Script::Register:
        result = CheckOrRegisterApp(3, true);
        break;
    case Script::Remove:
        result = RemoveApp(3, kNewsWide);
        break;
    }
    EXPECT_EQ(result, c.result) << "output: " << PowerShellOutput;
    if (!c.newsLine.empty()) {
        // The line breaks on both sides force a match of the whole line: expecting "removed" is
        // not satisfied by "removed copy". The first package line matches too, because the
        // [packages] heading before it ends in a line break.
        EXPECT_NE(ReadFileText(profilePath_).find("\n" + c.newsLine + "\n"), std::string::npos)
            << ReadFileText(profilePath_);
    }
}

// gtest needs unique test names. TwoMainPackagesOfTheNameExit2 occurs for two scripts and becomes
// CheckTwoMainPackagesOfTheNameExit2 and RemoveTwoMainPackagesOfTheNameExit2.
std::string CaseName(const testing::TestParamInfo<ScriptCase>& test) {
    static const char* const kScripts[] = {"Check", "Register", "Remove"};
    return std::string(kScripts[static_cast<int>(test.param.script)]) + test.param.name;
}

std::string Line(const char* fullName, const char* rest) {
    return std::string(fullName) + " " + rest;
}

// Ends every line with a break and adds no blank line for an empty second: "a" gives "a\n", while
// "a" and "b" give "a\nb\n".
std::string Lines(const std::string& first, const std::string& second = "") {
    return first + "\n" + (second.empty() ? "" : second + "\n");
}

// Entries starting with an asterisk are not packages but shape the output or make the query fail.
// The two calls read output differently: a missing line break or a leading warning turns a present
// app into AppCheckFailed, while RemoveApp still reports AppAlreadyAbsent with either, or with
// text after the answer.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Win32AppScripts,
    testing::Values(
        // the register script, checking only
        ScriptCase{"PresentWithCrLf", Script::Check, Lines(Line(kNews, "installed")), AppPresent, ""},
        ScriptCase{"PresentWithLf", Script::Check, Lines(Line(kNews, "installed"), "*line-end lf"),
                   AppPresent, ""},
        ScriptCase{"PresentWithoutALineBreak", Script::Check,
                   Lines(Line(kNews, "installed"), "*line-end none"), AppCheckFailed, ""},
        ScriptCase{"AWarningBeforePresent", Script::Check,
                   Lines(Line(kNews, "installed"), "*warning The package is being serviced."), AppCheckFailed,
                   ""},
        ScriptCase{"Missing", Script::Check, Lines(Line(kNews, "removed copy")), AppMissing, ""},
        ScriptCase{"TwoMainPackagesOfTheNameExit2", Script::Check,
                   Lines(Line(kNews, "installed"), Line(kNewsUpdated, "installed")), AppCheckFailed, ""},
        ScriptCase{"AnotherFamilyExit2", Script::Check, Lines(Line(kNewsOtherFamily, "installed")),
                   AppCheckFailed, ""},
        ScriptCase{"AStatusOtherThanOkExit2", Script::Check, Lines(Line(kNews, "installed status=Staged")),
                   AppCheckFailed, ""},
        ScriptCase{"PackageQueryThrows", Script::Check, Lines(Line(kNews, "installed"), "*fail"),
                   AppCheckFailed, ""},
        // the register script, registering again
        ScriptCase{"RegistersFromALocalCopy", Script::Register, Lines(Line(kNews, "removed copy")),
                   AppPresent, Line(kNews, "installed copy")},
        ScriptCase{"RegisteringWithNoLocalCopyLeft", Script::Register, Lines(Line(kNews, "removed")),
                   AppCheckFailed, Line(kNews, "removed")},
        ScriptCase{"AlreadyPresentIsNotRegistered", Script::Register, Lines(Line(kNews, "installed")),
                   AppPresent, Line(kNews, "installed")},
        // the removal script
        ScriptCase{"Removed", Script::Remove, Lines(Line(kNews, "installed copy")), AppRemoved,
                   Line(kNews, "removed copy")},
        ScriptCase{"AlreadyAbsent", Script::Remove, Lines(Line(kNews, "removed copy")), AppAlreadyAbsent, ""},
        ScriptCase{"AlreadyAbsentWithTextAfterIt", Script::Remove,
                   Lines(Line(kNews, "removed copy"), "*after and some more text"), AppAlreadyAbsent, ""},
        ScriptCase{"AlreadyAbsentWithoutALineBreak", Script::Remove,
                   Lines(Line(kNews, "removed copy"), "*line-end none"), AppAlreadyAbsent, ""},
        ScriptCase{"AWarningBeforeAlreadyAbsent", Script::Remove,
                   Lines(Line(kNews, "removed copy"), "*warning The package is being serviced."),
                   AppAlreadyAbsent, ""},
        // Removed, but the output is a warning and no answer: what happened is not
        // taken on trust.
        ScriptCase{"AWarningAndARemoval", Script::Remove,
                   Lines(Line(kNews, "installed copy"), "*warning The package is being serviced."),
                   AppRemoveFailed, Line(kNews, "removed copy")},
        ScriptCase{"TwoMainPackagesOfTheNameExit2", Script::Remove,
                   Lines(Line(kNews, "installed"), Line(kNewsUpdated, "installed")), AppRemoveFailed,
                   Line(kNews, "installed")},
        ScriptCase{"UpdatedSinceTheReviewExit2", Script::Remove, Lines(Line(kNewsUpdated, "installed")),
                   AppRemoveFailed, Line(kNewsUpdated, "installed")},
        ScriptCase{"NonRemovableExit2", Script::Remove, Lines(Line(kNews, "installed nonremovable")),
                   AppRemoveFailed, Line(kNews, "installed nonremovable")},
        ScriptCase{"StillPresentAfterRemovalExit3", Script::Remove, Lines(Line(kNews, "installed sticky")),
                   AppRemoveFailed, Line(kNews, "installed sticky")},
        ScriptCase{"RemovalThrows", Script::Remove, Lines(Line(kNews, "installed locked")), AppRemoveFailed,
                   Line(kNews, "installed locked")}),
    CaseName);

} // namespace
