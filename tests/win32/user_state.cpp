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

// --- the copy on disk: counts and sizes as 32-bit values, texts as UTF-16 units ---

std::wstring CopyFolder() {
    wchar_t folder[MAX_PATH];
    const DWORD units = GetEnvironmentVariableW(L"LOCALAPPDATA", folder, MAX_PATH);
    if (units == 0 || units >= MAX_PATH) {
        GetTempPathW(MAX_PATH, folder);
    }
    return std::wstring(folder) + L"\\QuillmarshTests";
}

std::wstring CopyPath() {
    return CopyFolder() + L"\\user-state.bin";
}

constexpr char kCopyMagic[8] = {'Q', 'M', 'U', 'S', 'T', 'A', 'T', '1'};

void PutNumber(std::string* out, uint32_t number) {
    out->append(reinterpret_cast<const char*>(&number), sizeof number);
}

void PutBytes(std::string* out, const void* data, size_t size) {
    PutNumber(out, static_cast<uint32_t>(size));
    out->append(static_cast<const char*>(data), size);
}

void PutText(std::string* out, const std::wstring& text) {
    PutBytes(out, text.data(), text.size() * sizeof(wchar_t));
}

void PutTree(std::string* out, const RegistryTree& tree) {
    PutText(out, tree.name);
    PutNumber(out, static_cast<uint32_t>(tree.values.size()));
    for (const RegistryValue& value : tree.values) {
        PutText(out, value.name);
        PutNumber(out, static_cast<uint32_t>(value.type));
        PutBytes(out, value.data.data(), value.data.size());
    }
    PutNumber(out, static_cast<uint32_t>(tree.subkeys.size()));
    for (const RegistryTree& subkey : tree.subkeys) {
        PutTree(out, subkey);
    }
}

// Reads what the Put functions wrote; every read fails once the bytes run out.
class CopyReader {
  public:
    explicit CopyReader(const std::string& bytes) : bytes_(bytes) {}
    bool Number(uint32_t* number) { return Raw(number, sizeof *number); }
    bool Bytes(std::vector<BYTE>* data) {
        uint32_t size = 0;
        if (!Number(&size) || size > bytes_.size() - at_) {
            return false;
        }
        data->assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += size;
        return true;
    }
    bool Text(std::wstring* text) {
        std::vector<BYTE> data;
        if (!Bytes(&data) || data.size() % sizeof(wchar_t) != 0) {
            return false;
        }
        text->assign(data.size() / sizeof(wchar_t), L'\0');
        if (!data.empty()) {
            std::memcpy(&(*text)[0], data.data(), data.size());
        }
        return true;
    }
    bool Tree(RegistryTree* tree, int depth = 0) {
        uint32_t count = 0;
        if (depth > 32 || !Text(&tree->name) || !Number(&count)) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            RegistryValue value;
            uint32_t type = 0;
            if (!Text(&value.name) || !Number(&type) || !Bytes(&value.data)) {
                return false;
            }
            value.type = type;
            tree->values.push_back(std::move(value));
        }
        if (!Number(&count)) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            tree->subkeys.emplace_back();
            if (!Tree(&tree->subkeys.back(), depth + 1)) {
                return false;
            }
        }
        return true;
    }
    bool Raw(void* data, size_t size) {
        if (size > bytes_.size() - at_) {
            return false;
        }
        std::memcpy(data, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    const std::string& bytes_;
    size_t at_ = 0;
};

std::string TestName(const testing::TestInfo& test) {
    return std::string(test.test_suite_name()) + "." + test.name();
}

} // namespace

bool SaveUserStateCopy(const UserState& state) {
    std::string bytes(kCopyMagic, sizeof kCopyMagic);
    PutNumber(&bytes, state.programKeyExists ? 1 : 0);
    PutTree(&bytes, state.programKey);
    PutNumber(&bytes, state.hasPowerScheme ? 1 : 0);
    bytes.append(reinterpret_cast<const char*>(&state.powerScheme), sizeof state.powerScheme);
    PutNumber(&bytes, state.hasClientAreaAnimation ? 1 : 0);
    PutNumber(&bytes, static_cast<uint32_t>(state.clientAreaAnimation));
    PutNumber(&bytes, state.hasMinimizeAnimation ? 1 : 0);
    PutNumber(&bytes, static_cast<uint32_t>(state.minimizeAnimation));

    CreateDirectoryW(CopyFolder().c_str(), nullptr); // there already, or made now
    const std::wstring path = CopyPath();
    const std::wstring fresh = path + L".new";
    {
        const os::win32::ScopedKernelHandle file(CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr,
                                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file.Valid() ||
            !WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size() || !FlushFileBuffers(file.Get())) {
            return false;
        }
    }
    return MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool LoadUserStateCopy(UserState* state) {
    *state = UserState{};
    const os::win32::ScopedKernelHandle file(
        CreateFileW(CopyPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.Valid()) {
        return false;
    }
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    CopyReader reader(bytes);
    char magic[sizeof kCopyMagic] = {};
    uint32_t exists = 0, hasScheme = 0, hasClientArea = 0, clientArea = 0, hasMinimize = 0, minimize = 0;
    const bool whole = reader.Raw(magic, sizeof magic) && std::memcmp(magic, kCopyMagic, sizeof magic) == 0 &&
                       reader.Number(&exists) && reader.Tree(&state->programKey) &&
                       reader.Number(&hasScheme) &&
                       reader.Raw(&state->powerScheme, sizeof state->powerScheme) &&
                       reader.Number(&hasClientArea) && reader.Number(&clientArea) &&
                       reader.Number(&hasMinimize) && reader.Number(&minimize) && reader.AtEnd();
    state->programKeyExists = exists != 0;
    state->hasPowerScheme = hasScheme != 0;
    state->hasClientAreaAnimation = hasClientArea != 0;
    state->clientAreaAnimation = static_cast<int32_t>(clientArea);
    state->hasMinimizeAnimation = hasMinimize != 0;
    state->minimizeAnimation = static_cast<int32_t>(minimize);
    return whole;
}

void DeleteUserStateCopy() {
    DeleteFileW(CopyPath().c_str());
}

bool RestoreLeftUserState() {
    if (GetFileAttributesW(CopyPath().c_str()) == INVALID_FILE_ATTRIBUTES) {
        return true; // the last run put everything back
    }
    UserState left;
    if (!LoadUserStateCopy(&left)) {
        std::cerr
            << "error: a copy of the user's state that an earlier run left cannot be read; it stays for a "
               "look (%LOCALAPPDATA%\\QuillmarshTests\\user-state.bin)\n";
        return false;
    }
    std::vector<std::string> problems;
    RestoreUserState(left, &problems);
    for (const std::string& problem : problems) {
        std::cerr << "error: putting back what an earlier run left: " << problem << "\n";
    }
    if (!problems.empty()) {
        return false;
    }
    std::cerr
        << "quillmarsh_win32_tests: an earlier run ended in the middle of a test; what it changed of the "
           "user's state is put back\n";
    DeleteUserStateCopy();
    return true;
}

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
    if (!SaveUserStateCopy(saved_)) {
        std::cerr << "error: the user's state could not be saved on disk before " << TestName(test)
                  << "; stopping so that a crash cannot lose it\n";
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
    if (problems.empty()) {
        DeleteUserStateCopy(); // put back: the next run has nothing to restore
    }
}

} // namespace win32_suite
