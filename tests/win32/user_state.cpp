#include "user_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "os/animation.h"
#include "os/win32/scoped.h"

namespace win32_suite {

namespace {

constexpr wchar_t kProgramKey[] = L"Software\\Quillmarsh";

LSTATUS ReadValues(HKEY key, DWORD count, DWORD longestName, DWORD largestData, RegistryTree* tree) {
    for (DWORD index = 0; index < count; ++index) {
        std::vector<wchar_t> name(longestName + 1);
        DWORD nameUnits = longestName + 1;
        RegistryValue value;
        value.data.resize(largestData);
        DWORD bytes = largestData;
        const LSTATUS result = RegEnumValueW(key, index, name.data(), &nameUnits, nullptr, &value.type,
                                             value.data.data(), &bytes);
        if (result != ERROR_SUCCESS) {
            return result;
        }
        value.name.assign(name.data(), nameUnits);
        value.data.resize(bytes);
        tree->values.push_back(std::move(value));
    }
    std::sort(tree->values.begin(), tree->values.end(),
              [](const RegistryValue& a, const RegistryValue& b) { return a.name < b.name; });
    return ERROR_SUCCESS;
}

// Reads PARENT\SUBKEY with everything below it into TREE, named SUBKEY.
LSTATUS ReadTree(HKEY parent, const std::wstring& subkey, RegistryTree* tree) {
    os::win32::ScopedRegKey key;
    LSTATUS result = RegOpenKeyExW(parent, subkey.c_str(), 0, KEY_READ, key.Out());
    if (result != ERROR_SUCCESS) {
        return result;
    }
    DWORD subkeyCount = 0, longestSubkey = 0, valueCount = 0, longestValueName = 0, largestData = 0;
    result = RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeyCount, &longestSubkey, nullptr,
                              &valueCount, &longestValueName, &largestData, nullptr, nullptr);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    tree->name = subkey;
    result = ReadValues(key.Get(), valueCount, longestValueName, largestData, tree);
    for (DWORD index = 0; result == ERROR_SUCCESS && index < subkeyCount; ++index) {
        std::vector<wchar_t> name(longestSubkey + 1);
        DWORD nameUnits = longestSubkey + 1;
        result = RegEnumKeyExW(key.Get(), index, name.data(), &nameUnits, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_SUCCESS) {
            tree->subkeys.emplace_back();
            result = ReadTree(key.Get(), std::wstring(name.data(), nameUnits), &tree->subkeys.back());
        }
    }
    std::sort(tree->subkeys.begin(), tree->subkeys.end(),
              [](const RegistryTree& a, const RegistryTree& b) { return a.name < b.name; });
    return result;
}

// Creates PARENT\TREE.name and writes every value and subkey of TREE into it.
LSTATUS WriteTree(HKEY parent, const RegistryTree& tree) {
    os::win32::ScopedRegKey key;
    LSTATUS result = RegCreateKeyExW(parent, tree.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_WRITE, nullptr, key.Out(), nullptr);
    for (const RegistryValue& value : tree.values) {
        if (result == ERROR_SUCCESS) {
            result = RegSetValueExW(key.Get(), value.name.c_str(), 0, value.type, value.data.data(),
                                    static_cast<DWORD>(value.data.size()));
        }
    }
    for (const RegistryTree& subkey : tree.subkeys) {
        if (result == ERROR_SUCCESS) {
            result = WriteTree(key.Get(), subkey);
        }
    }
    return result;
}

// Reads the program's key: true with EXISTS false when there is none.
bool ReadProgramKey(bool* exists, RegistryTree* tree) {
    *tree = RegistryTree{};
    const LSTATUS result = ReadTree(HKEY_CURRENT_USER, kProgramKey, tree);
    *exists = result == ERROR_SUCCESS;
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

void RestoreProgramKey(const UserState& state, std::vector<std::string>* problems) {
    bool exists = false;
    RegistryTree now;
    if (ReadProgramKey(&exists, &now) && exists == state.programKeyExists &&
        (!exists || now == state.programKey)) {
        return;
    }
    const LSTATUS deleted = RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) {
        problems->push_back("HKEY_CURRENT_USER\\Software\\Quillmarsh could not be cleared (error " +
                            std::to_string(deleted) + ")");
        return;
    }
    if (state.programKeyExists && WriteTree(HKEY_CURRENT_USER, state.programKey) != ERROR_SUCCESS) {
        problems->push_back("HKEY_CURRENT_USER\\Software\\Quillmarsh could not be written back");
        return;
    }
    if (!ReadProgramKey(&exists, &now) || exists != state.programKeyExists ||
        (exists && !(now == state.programKey))) {
        problems->push_back("HKEY_CURRENT_USER\\Software\\Quillmarsh differs after it was written back");
    }
}

void RestorePowerScheme(const UserState& state, std::vector<std::string>* problems) {
    if (!state.hasPowerScheme) {
        return;
    }
    os::Guid now{};
    if (os::PowerGetActiveScheme(&now) == 0 && os::SameGuid(now, state.powerScheme)) {
        return;
    }
    const uint32_t result = os::PowerSetActiveScheme(state.powerScheme);
    if (result != 0) {
        problems->push_back("the active power scheme could not be set back (error " + std::to_string(result) +
                            ")");
    }
}

void RestoreAnimations(const UserState& state, std::vector<std::string>* problems) {
    int32_t now = 0;
    if (state.hasClientAreaAnimation &&
        !(os::GetClientAreaAnimation(&now) && now == state.clientAreaAnimation) &&
        !os::SetClientAreaAnimation(state.clientAreaAnimation)) {
        problems->push_back("the client area animation could not be set back");
    }
    if (state.hasMinimizeAnimation && !(os::GetMinimizeAnimation(&now) && now == state.minimizeAnimation) &&
        !os::SetMinimizeAnimation(state.minimizeAnimation)) {
        problems->push_back("the minimise animation could not be set back");
    }
}

std::string TestName(const testing::TestInfo& test) {
    return std::string(test.test_suite_name()) + "." + test.name();
}

} // namespace

bool ReadUserState(UserState* state) {
    *state = UserState{};
    const bool keyRead = ReadProgramKey(&state->programKeyExists, &state->programKey);
    state->hasPowerScheme = os::PowerGetActiveScheme(&state->powerScheme) == 0;
    state->hasClientAreaAnimation = os::GetClientAreaAnimation(&state->clientAreaAnimation);
    state->hasMinimizeAnimation = os::GetMinimizeAnimation(&state->minimizeAnimation);
    return keyRead;
}

void RestoreUserState(const UserState& state, std::vector<std::string>* problems) {
    RestoreProgramKey(state, problems);
    RestorePowerScheme(state, problems);
    RestoreAnimations(state, problems);
}

void UserStateGuard::OnTestStart(const testing::TestInfo& test) {
    if (!ReadUserState(&saved_)) {
        // Nothing has changed yet: stop before a test changes what could not be saved.
        std::cerr << "error: HKEY_CURRENT_USER\\Software\\Quillmarsh could not be read before "
                  << TestName(test) << "; stopping so that nothing is changed without a copy to restore\n";
        std::exit(3);
    }
}

void UserStateGuard::OnTestEnd(const testing::TestInfo& test) {
    std::vector<std::string> problems;
    RestoreUserState(saved_, &problems);
    for (const std::string& problem : problems) {
        std::cerr << "error: after " << TestName(test) << ": " << problem << "\n";
        allRestored_ = false;
    }
}

} // namespace win32_suite
