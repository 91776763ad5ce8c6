// The machine profile both stand-ins answer from: a text file of sections
// ("[inventory]", "[packages]", "[power]"), one entry a line, "#" comments.
// The stand-ins rewrite only the lines they change (a package's state, the
// active scheme) and keep every other line as it was.
#pragma once

#include <string>
#include <vector>

namespace standin {

// The installed profile; QUILLMARSH_STANDIN_PROFILE names another file.
constexpr wchar_t kProfilePath[] = L"C:\\quillmarsh-standins\\profile.txt";

struct Profile {
    std::wstring path;
    std::vector<std::string> lines; // UTF-8, without their line ends
};

bool LoadProfile(Profile* profile);
// Writes a new file and moves it over the old one, so a reader never sees half a profile.
bool SaveProfile(const Profile& profile);

// Indexes of the entry lines of one section (blank lines and comments left out).
std::vector<size_t> SectionLines(const Profile& profile, const char* section);

// Splits at runs of blanks.
std::vector<std::string> Words(const std::string& line);

// "key=value" lines: true and the value when the line starts with key and "=".
bool ReadSetting(const std::string& line, const char* key, std::string* value);

// One installed or removed Store package of the profile: a line
// "<full name> installed|removed [copy] [nonremovable] [framework] [devmode] [sticky] [locked] [status=...]".
struct Package {
    size_t line = 0;
    std::string fullName;
    std::string name;   // the text before the first "_"
    std::string family; // name, "_", publisher id (the text after the last "_")
    bool installed = false;
    bool localCopy = false; // "copy": it can be registered again after removal
    bool nonRemovable = false;
    bool framework = false;
    bool developmentMode = false;
    bool sticky = false; // removal reports success but the package stays
    bool locked = false; // removal throws
    std::string status = "Ok";
};

std::vector<Package> ReadPackages(const Profile& profile);
// "*fail" in [packages]: every package query throws.
bool PackageQueriesFail(const Profile& profile);
// "*<directive> <value>" in [packages]: true and the value (the rest of the line).
bool PackageDirective(const Profile& profile, const char* directive, std::string* value);
void SetPackageInstalled(Profile* profile, const Package& package, bool installed);

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

} // namespace standin
