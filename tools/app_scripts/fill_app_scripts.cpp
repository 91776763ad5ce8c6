// Writes the Store app scripts exactly as the program fills them, for every app
// item (the register script with both flags, the removal script with a full name
// of the item), one file each into the folder named on the command line, so an
// independent PowerShell grammar can parse them. Exit 1 when a script cannot be
// filled or holds a double quote or a unit outside ASCII.
#include <cstdio>
#include <string>

#include "catalogue/catalogue.h"
#include "changes/app_scripts.h"

namespace {

bool WriteScript(const std::string& path, const wchar_t* script) {
    std::string bytes;
    for (const wchar_t* unit = script; *unit != L'\0'; ++unit) {
        if (*unit == L'"' || *unit < 0x20 || *unit > 0x7e) {
            std::fprintf(stderr, "%s: a double quote or a unit outside printable ASCII\n", path.c_str());
            return false;
        }
        bytes += static_cast<char>(*unit);
    }
    bytes += '\n';
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fill_app_scripts FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (int item = kFirstAppItem; item < kCatalogueItemCount; ++item) {
        wchar_t script[kAppScriptUnits];
        for (int flag = 0; flag <= 1; ++flag) {
            ok = FillAppRegisterScript(item, flag != 0, script) &&
                 WriteScript(folder + "/register-" + std::to_string(item) + "-" + std::to_string(flag) +
                                 ".ps1",
                             script) &&
                 ok;
        }
        const std::wstring fullName =
            std::wstring(catalogue[item].packageName) + L"_1.2.3.0_x64__" + catalogue[item].publisherId;
        ok = FillAppRemoveScript(item, fullName.c_str(), script) &&
             WriteScript(folder + "/remove-" + std::to_string(item) + ".ps1", script) && ok;
    }
    return ok ? 0 : 1;
}
