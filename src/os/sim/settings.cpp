// The simulated machine's system settings: the registry's name order and helpers,
// the typical Store packages, what the inventory script prints on this machine and
// what the Store app scripts answer (read by the program's own templates).
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <functional>
#include <utility>

#include "os/app_scripts_text.h"
#include "os/ascii_case.h"
#include "os/filled_template.h"
#include "os/registry.h"
#include "os/sim/machine.h"

namespace sim {

namespace {

std::wstring Join(const std::vector<std::wstring>& parts, const wchar_t* separator) {
    std::wstring joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        joined += (i == 0 ? L"" : separator) + parts[i];
    }
    return joined;
}

std::wstring Trim(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) {
        return std::wstring();
    }
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

bool SameNameIgnoringCase(const std::wstring& left, const std::wstring& right) {
    return !RegistryNameLess()(left, right) && !RegistryNameLess()(right, left);
}

// emit: one line, CR and LF in the value replaced by blanks, ended by CR LF.
void Emit(std::string& out, const std::wstring& key, std::wstring value) {
    for (wchar_t& unit : value) {
        if (unit == L'\r' || unit == L'\n') {
            unit = L' ';
        }
    }
    out += EncodeUtf8(key + L"=" + value) + "\r\n";
}

bool CountsAsRemovable(const StorePackage& package) {
    return !package.nonRemovable && !package.isFramework && !package.isDevelopmentMode &&
           SameNameIgnoringCase(package.status, L"Ok");
}

} // namespace

bool RegistryNameLess::operator()(const std::wstring& left, const std::wstring& right) const {
    const size_t common = left.size() < right.size() ? left.size() : right.size();
    for (size_t i = 0; i < common; ++i) {
        const wchar_t a = os::FoldAscii(left[i]);
        const wchar_t b = os::FoldAscii(right[i]);
        if (a != b) {
            return a < b;
        }
    }
    return left.size() < right.size();
}

void PutRegistryValue(const std::wstring& subKey, const std::wstring& name, uint32_t type,
                      std::vector<uint8_t> data) {
    machine().registry.keys[subKey][name] = RegistryValue{type, std::move(data)};
}

void PutRegistryString(const std::wstring& subKey, const std::wstring& name, const std::wstring& text) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
    PutRegistryValue(subKey, name, os::kRegSz,
                     std::vector<uint8_t>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t)));
}

void PutRegistryDword(const std::wstring& subKey, const std::wstring& name, uint32_t value) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    PutRegistryValue(subKey, name, os::kRegDword, std::vector<uint8_t>(bytes, bytes + sizeof value));
}

void PutVolatileRegistryKey(const std::wstring& subKey) {
    machine().registry.keys[subKey];
    machine().registry.volatileKeys.insert(subKey);
}

void PutRegistryLink(const std::wstring& link, const std::wstring& target) {
    machine().registry.keys[link];
    machine().registry.registryLinks[link] = target;
}

bool RegistryKeyExists(const std::wstring& subKey) {
    const RegistryNameLess less;
    for (const auto& key : machine().registry.keys) {
        const std::wstring& name = key.first;
        const bool below = name.size() > subKey.size() && name[subKey.size()] == L'\\';
        const std::wstring head = below ? name.substr(0, subKey.size()) : name;
        if ((below || name.size() == subKey.size()) && !less(head, subKey) && !less(subKey, head)) {
            return true;
        }
    }
    return false;
}

const RegistryValue* FindRegistryValue(const std::wstring& subKey, const std::wstring& name) {
    const Machine& m = machine();
    const auto key = m.registry.keys.find(subKey);
    if (key == m.registry.keys.end()) {
        return nullptr;
    }
    const auto value = key->second.find(name);
    return value == key->second.end() ? nullptr : &value->second;
}

std::wstring RegistryString(const std::wstring& subKey, const std::wstring& name) {
    const RegistryValue* value = FindRegistryValue(subKey, name);
    if (value == nullptr || value->type != os::kRegSz) {
        return std::wstring();
    }
    std::wstring text(value->data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(&text[0], value->data.data(), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

PowerScheme* FindPowerScheme(const os::Guid& guid) {
    for (PowerScheme& scheme : machine().power.powerSchemes) {
        if (os::SameGuid(scheme.guid, guid)) {
            return &scheme;
        }
    }
    return nullptr;
}

void RemovePowerScheme(const os::Guid& guid) {
    std::vector<PowerScheme>& schemes = machine().power.powerSchemes;
    for (size_t i = 0; i < schemes.size(); ++i) {
        if (os::SameGuid(schemes[i].guid, guid)) {
            schemes.erase(schemes.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

std::vector<StorePackage> TypicalStorePackages() {
    const wchar_t* const kFullNames[] = {
        L"Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe",
        L"Microsoft.BingWeather_4.54.63007.0_x64__8wekyb3d8bbwe",
        L"Microsoft.MicrosoftSolitaireCollection_4.19.3190.0_x64__8wekyb3d8bbwe",
        L"Microsoft.WindowsFeedbackHub_1.2405.21732.0_x64__8wekyb3d8bbwe",
        L"Microsoft.Getstarted_10.2312.1.0_x64__8wekyb3d8bbwe",
        L"Microsoft.MicrosoftOfficeHub_18.2405.1191.0_x64__8wekyb3d8bbwe",
        L"Microsoft.Todos_2.114.7122.0_x64__8wekyb3d8bbwe",
        L"Microsoft.XboxGamingOverlay_7.124.5142.0_x64__8wekyb3d8bbwe",
        L"Microsoft.WindowsCalculator_11.2405.2.0_x64__8wekyb3d8bbwe",
    };
    std::vector<StorePackage> packages;
    for (const wchar_t* fullName : kFullNames) {
        const std::wstring full = fullName;
        packages.push_back(StorePackage{full.substr(0, full.find(L'_')), full});
    }
    StorePackage shell{
        L"Microsoft.Windows.ShellExperienceHost",
        L"Microsoft.Windows.ShellExperienceHost_10.0.22621.3672_neutral_neutral_cw5n1h2txyewy"};
    shell.nonRemovable = true;
    packages.push_back(shell);
    return packages;
}

std::string EncodeUtf8(const std::wstring& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A UTF-16 unit, never negative: the check takes the signed wchar_t of Linux for a char.
        // NOLINTNEXTLINE(bugprone-signed-char-misuse)
        uint32_t c = static_cast<uint32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) { // a surrogate pair written as units
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[++i]) - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string InventoryOutput(const InventoryFacts& facts, bool* terminatingError) {
    std::string out;
    *terminatingError = false;
    Emit(out, L"os", facts.caption + L"   /   Build " + facts.buildNumber);
    Emit(out, L"build", facts.buildNumber);
    Emit(out, L"type", facts.productType);
    if (facts.processors.size() == 1) {
        Emit(out, L"vendor", facts.processors[0].manufacturer);
    }
    if (facts.processors.empty()) {
        *terminatingError = true; // the cpu line fails, which ends the script
        return out;
    }
    Emit(out, L"cpu",
         Trim(facts.processors[0].name) + L"   /   " + std::to_wstring(facts.logicalProcessors) +
             L" threads");
    Emit(out, L"model", facts.systemManufacturer + L" " + facts.systemModel);
    Emit(out, L"ram", facts.ram);
    if ((facts.pcSystemType == 1 || facts.pcSystemType == 3) && !facts.hasBattery) {
        Emit(out, L"desktop", L"1");
    }
    Emit(out, L"board", Join(facts.baseBoards, L", "));
    for (size_t i = 0; i < facts.videoControllers.size(); ++i) {
        const VideoController& gpu = facts.videoControllers[i];
        Emit(out, L"gpu" + std::to_wstring(i), gpu.name + L"   /   " + gpu.driverVersion);
    }
    Emit(out, L"gpus", std::to_wstring(facts.videoControllers.size()));
    Emit(out, L"disk", Join(facts.fixedDisks, L"     "));
    if (facts.systemDriveLow) {
        Emit(out, L"low", L"1");
    }
    Emit(out, L"drives", Join(facts.diskDrives, L", "));
    Emit(out, L"startup", std::to_wstring(facts.startupCommands));
    bool gameBar = false;
    for (const StorePackage& package : facts.packages) {
        gameBar = gameBar || SameNameIgnoringCase(package.name, L"Microsoft.XboxGamingOverlay");
    }
    Emit(out, L"bar", gameBar ? L"1" : L"0");
    if (!facts.packageQueryFails) {
        for (const StorePackage& package : facts.packages) {
            Emit(out, L"seen", package.name);
            if (CountsAsRemovable(package)) {
                Emit(out, L"pkg", package.fullName);
            }
        }
        Emit(out, L"apps", L"1");
    }
    Emit(out, L"speed", Join(facts.memoryClockSpeeds, L" / "));
    Emit(out, L"sticks", std::to_wstring(facts.memorySticks));
    Emit(out, L"cores", std::to_wstring(facts.processors[0].cores));
    Emit(out, L"pagefile", std::to_wstring(facts.automaticPagefile));
    Emit(out, L"net", Join(facts.networkAdapters, L"     "));
    for (size_t i = 0; i < facts.loads.size() && i < 5; ++i) {
        Emit(out, L"load" + std::to_wstring(i), facts.loads[i]);
    }
    Emit(out, L"capture", Join(facts.captureProcesses, L", "));
    if (facts.reachesEnd) {
        Emit(out, L"done", L"1");
    }
    return out;
}

} // namespace sim

namespace sim {

namespace {

constexpr uint32_t kTerminatingError = 1;

// Name, "_" and the publisher id, the text after the last "_" of the full name.
std::wstring FamilyOf(const StorePackage& package) {
    return package.name + L"_" + package.fullName.substr(package.fullName.rfind(L'_') + 1);
}

// Get-AppxPackage -Name name -PackageTypeFilter Main: a framework package is not a main package.
std::vector<size_t> InstalledNamed(const InventoryFacts& facts, const std::wstring& name) {
    std::vector<size_t> found;
    for (size_t i = 0; i < facts.packages.size(); ++i) {
        if (!facts.packages[i].isFramework && SameNameIgnoringCase(facts.packages[i].name, name)) {
            found.push_back(i);
        }
    }
    return found;
}

uint32_t AnswerRegister(const std::wstring& name, const std::wstring& family, bool registerApp,
                        InventoryFacts* facts, std::string* output) {
    if (facts->packageQueryFails) {
        return kTerminatingError;
    }
    std::vector<size_t> found = InstalledNamed(*facts, name);
    if (found.empty() && registerApp) {
        std::vector<StorePackage>& removed = facts->removedPackages;
        size_t copy = 0;
        while (copy < removed.size() && !(removed[copy].localCopy && FamilyOf(removed[copy]) == family)) {
            ++copy;
        }
        if (copy == removed.size()) {
            return kTerminatingError; // no copy left to register
        }
        facts->packages.push_back(removed[copy]);
        removed.erase(removed.begin() + static_cast<std::ptrdiff_t>(copy));
        found = InstalledNamed(*facts, name);
    }
    if (found.empty()) {
        *output = "Missing\r\n";
        return 0;
    }
    const StorePackage& only = facts->packages[found[0]];
    if (found.size() == 1 && FamilyOf(only) == family && SameNameIgnoringCase(only.status, L"Ok")) {
        *output = "Present\r\n";
        return 0;
    }
    return 2;
}

uint32_t AnswerRemove(const std::wstring& name, const std::wstring& fullName, InventoryFacts* facts,
                      std::string* output) {
    if (facts->packageQueryFails) {
        return kTerminatingError;
    }
    const std::vector<size_t> found = InstalledNamed(*facts, name);
    if (found.empty()) {
        *output = "ALREADY_ABSENT\r\n";
        return 0;
    }
    const StorePackage& only = facts->packages[found[0]];
    if (found.size() != 1 || only.fullName != fullName || !CountsAsRemovable(only)) {
        return 2;
    }
    if (only.locked) {
        return kTerminatingError;
    }
    if (!only.sticky) {
        facts->removedPackages.push_back(only);
        facts->packages.erase(facts->packages.begin() + static_cast<std::ptrdiff_t>(found[0]));
    }
    return InstalledNamed(*facts, name).empty() ? 0 : 3;
}

} // namespace

bool AnswerStoreAppScript(const wchar_t* commandText, InventoryFacts* facts, std::string* output,
                          uint32_t* exitCode) {
    const std::wstring text = commandText;
    output->clear();
    // Register: name, publisher id, name, the register flag, name. Remove: name,
    // full name, name.
    std::vector<std::wstring> filled;
    if (os::MatchFilledTemplate(AppRegisterScript, text, &filled) && filled[0] == filled[2] &&
        filled[0] == filled[4]) {
        *exitCode = AnswerRegister(filled[0], filled[0] + L"_" + filled[1], filled[3] != L"0", facts, output);
        return true;
    }
    if (os::MatchFilledTemplate(AppRemoveScript, text, &filled) && filled[0] == filled[2]) {
        *exitCode = AnswerRemove(filled[0], filled[1], facts, output);
        return true;
    }
    return false;
}

} // namespace sim
