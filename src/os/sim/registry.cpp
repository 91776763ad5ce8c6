#include "os/registry.h"

#include <cstring>

#include "os/sim/machine.h"

namespace os {

namespace {

constexpr uint32_t kRestrictToDword = 0x00000010; // RRF_RT_REG_DWORD

// RegGetValueW expands a REG_EXPAND_SZ value unless told not to, and from then
// on it is a REG_SZ value, for the type restriction too.
uint32_t TypeAsRead(uint32_t storedType, uint32_t restrictFlags) {
    return storedType == kRegExpandSz && (restrictFlags & kNoExpand) == 0 ? kRegSz : storedType;
}

// The stored text up to its first NUL.
std::wstring StoredText(const std::vector<uint8_t>& data) {
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) {
        std::memcpy(&text[0], data.data(), text.size() * sizeof(wchar_t));
    }
    return text.substr(0, text.find(L'\0'));
}

// %NAME% references replaced from the machine's environment; a name that is
// not set stays as written, as ExpandEnvironmentStringsW leaves it.
std::vector<uint8_t> Expanded(const std::vector<uint8_t>& data) {
    const std::wstring text = StoredText(data);
    std::wstring result;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find(L'%', at);
        const size_t close = open == std::wstring::npos ? open : text.find(L'%', open + 1);
        if (close == std::wstring::npos) {
            result += text.substr(at);
            break;
        }
        const auto& environment = sim::machine().registry.environment;
        const auto variable = environment.find(text.substr(open + 1, close - open - 1));
        result += text.substr(at, open - at);
        result += variable != environment.end() ? variable->second : text.substr(open, close - open + 1);
        at = close + 1;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(result.c_str());
    return std::vector<uint8_t>(bytes, bytes + (result.size() + 1) * sizeof(wchar_t));
}

bool TypeAllowed(uint32_t type, uint32_t restrictFlags) {
    return (type == kRegSz && (restrictFlags & kRestrictToSz) != 0) ||
           (type == kRegBinary && (restrictFlags & kRestrictToBinary) != 0) ||
           (type == kRegDword && (restrictFlags & kRestrictToDword) != 0);
}

// The values of the key behind an open handle, or null.
sim::RegistryValues* ValuesOf(RegistryKey key) {
    const sim::RegistryHandle* handle = sim::RecordOf(sim::machine().registry.registryHandles, key);
    if (handle == nullptr) {
        return nullptr;
    }
    return &sim::machine().registry.keys[handle->subKey];
}

// subKey as Windows opens it: every link on the path, the last key included,
// followed to its target; a chain longer than Windows follows stays where it was.
std::wstring Followed(const std::wstring& subKey) {
    const auto& links = sim::machine().registry.registryLinks;
    std::wstring path = subKey;
    for (int hop = 0; hop < 16; ++hop) {
        bool followed = false;
        for (size_t end = path.find(L'\\');; end = path.find(L'\\', end + 1)) {
            const size_t length = end == std::wstring::npos ? path.size() : end;
            const auto link = links.find(path.substr(0, length));
            if (link != links.end()) {
                path = link->second + path.substr(length);
                followed = true;
                break;
            }
            if (end == std::wstring::npos) {
                break;
            }
        }
        if (!followed) {
            return path;
        }
    }
    return path;
}

// What RegCreateKeyExW with REG_OPTION_NON_VOLATILE answers before it makes
// subKey: an existing key opens whatever it is, a new one is refused below a
// volatile key. Zero when the key may be opened or made.
uint32_t NonVolatileCreation(const std::wstring& subKey) {
    if (sim::RegistryKeyExists(subKey)) {
        return 0;
    }
    for (size_t end = subKey.find(L'\\'); end != std::wstring::npos; end = subKey.find(L'\\', end + 1)) {
        if (sim::machine().registry.volatileKeys.count(subKey.substr(0, end)) != 0) {
            return kErrorChildMustBeVolatile;
        }
    }
    return 0;
}

} // namespace

uint32_t GetUserRegistryValue(const wchar_t* subKey, const wchar_t* valueName, uint32_t restrictFlags,
                              void* data, uint32_t* size) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::RegGetValueW, valueName)) {
        return failure;
    }
    const sim::RegistryValue* value = sim::FindRegistryValue(Followed(subKey), valueName);
    if (value == nullptr) {
        return kErrorFileNotFound;
    }
    const uint32_t type = TypeAsRead(value->type, restrictFlags);
    if (!TypeAllowed(type, restrictFlags)) {
        return kErrorUnsupportedType;
    }
    std::vector<uint8_t> bytes = value->type != type ? Expanded(value->data) : value->data;
    const bool terminated = bytes.size() >= sizeof(wchar_t) &&
                            std::memcmp(&bytes[bytes.size() - sizeof(wchar_t)], L"", sizeof(wchar_t)) == 0;
    if (type == kRegSz && !terminated) {
        bytes.resize(bytes.size() + sizeof(wchar_t), 0); // RegGetValueW terminates strings itself
    }
    const uint32_t needed = static_cast<uint32_t>(bytes.size());
    if (data == nullptr) {
        *size = needed;
        return 0;
    }
    if (*size < needed) {
        *size = needed;
        return kErrorMoreData;
    }
    if (needed > 0) { // an empty value has no bytes to copy from
        std::memcpy(data, bytes.data(), needed);
    }
    *size = needed;
    return 0;
}

uint32_t CreateUserRegistryKey(const wchar_t* subKey, RegistryKey* key) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::RegCreateKeyExW, subKey)) {
        return failure;
    }
    *key = nullptr;
    const std::wstring opened = Followed(subKey);
    if (const uint32_t refused = NonVolatileCreation(opened)) {
        return refused;
    }
    sim::Machine& m = sim::machine();
    m.registry.keys[opened]; // created when missing
    ++m.registry.openRegistryKeys;
    *key = sim::Hand<RegistryKey>(m.registry.registryHandles, sim::RegistryHandle{opened, true});
    return 0;
}

uint32_t MakeUserRegistryKey(const wchar_t* subKey, bool* createdNew) {
    *createdNew = false;
    if (const uint32_t failure = sim::EnterCall(sim::Call::RegCreateKeyExW, subKey)) {
        return failure;
    }
    const std::wstring made = Followed(subKey);
    if (const uint32_t refused = NonVolatileCreation(made)) {
        return refused;
    }
    *createdNew = !sim::RegistryKeyExists(made);
    sim::machine().registry.keys[made];
    return 0;
}

uint32_t QueryUserRegistryLink(const wchar_t* subKey, bool* isLink) {
    *isLink = false;
    if (const uint32_t failure = sim::EnterCall(sim::Call::RegOpenKeyExW_OpenLink, subKey)) {
        return failure;
    }
    // The keys above are followed; the last one is opened as itself.
    const std::wstring path = subKey;
    const size_t last = path.rfind(L'\\');
    const std::wstring opened =
        last == std::wstring::npos ? path : Followed(path.substr(0, last)) + path.substr(last);
    if (!sim::RegistryKeyExists(opened)) {
        return kErrorFileNotFound;
    }
    *isLink = sim::machine().registry.registryLinks.count(opened) != 0;
    return 0;
}

uint32_t DeleteUserRegistryKey(const wchar_t* subKey) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::RegDeleteKeyW, subKey)) {
        return failure;
    }
    // A link on the path is followed: the key it leads to is the one deleted.
    const std::wstring deleted = Followed(subKey);
    sim::Machine& m = sim::machine();
    const auto key = m.registry.keys.find(deleted);
    if (key == m.registry.keys.end()) {
        return sim::RegistryKeyExists(deleted) ? os::kErrorAccessDenied : kErrorFileNotFound;
    }
    sim::RegistryValues values = std::move(key->second);
    m.registry.keys.erase(key);
    if (sim::RegistryKeyExists(deleted)) { // it has subkeys: RegDeleteKeyW refuses
        m.registry.keys[deleted] = std::move(values);
        return os::kErrorAccessDenied;
    }
    m.registry.volatileKeys.erase(deleted);
    return 0;
}

uint32_t SetRegistryValue(RegistryKey key, const wchar_t* valueName, uint32_t type, const void* data,
                          uint32_t size) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::RegSetValueExW, valueName)) {
        return failure;
    }
    sim::RegistryValues* values = ValuesOf(key);
    if (values == nullptr) {
        return kErrorInvalidHandle;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    (*values)[valueName] = sim::RegistryValue{type, std::vector<uint8_t>(bytes, bytes + size)};
    return 0;
}

uint32_t DeleteRegistryValue(RegistryKey key, const wchar_t* valueName) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::RegDeleteValueW, valueName)) {
        return failure;
    }
    sim::RegistryValues* values = ValuesOf(key);
    if (values == nullptr) {
        return kErrorInvalidHandle;
    }
    return values->erase(valueName) == 1 ? 0 : kErrorFileNotFound;
}

void CloseRegistryKey(RegistryKey key) {
    sim::Machine& m = sim::machine();
    sim::EnterCall(sim::Call::RegCloseKey);
    sim::RegistryHandle* handle = sim::RecordOf(m.registry.registryHandles, key);
    if (handle != nullptr) { // closing twice closes nothing
        handle->open = false;
        --m.registry.openRegistryKeys;
    }
}

uint32_t ListMachineRegistrySubKeys(const wchar_t* subKey, void (*visit)(void* context, const wchar_t* name),
                                    void* context) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::RegOpenKeyExW_Machine, subKey)) {
        return failure;
    }
    const sim::RegistryHive& hive = sim::machine().registry;
    if (hive.machineKeysDenied.count(subKey) != 0) {
        return kErrorAccessDenied;
    }
    // The names one level below, each once, in the order Windows keeps them.
    const std::wstring parent = std::wstring(subKey) + L"\\";
    std::set<std::wstring, sim::RegistryNameLess> children;
    bool exists = false;
    for (const std::wstring& key : hive.machineKeys) {
        const std::wstring head = key.substr(0, parent.size() - 1);
        if (!sim::RegistryNameLess()(head, subKey) && !sim::RegistryNameLess()(subKey, head) &&
            (key.size() == head.size() || key[head.size()] == L'\\')) {
            exists = true;
            if (key.size() > parent.size()) {
                children.insert(key.substr(parent.size(), key.find(L'\\', parent.size()) - parent.size()));
            }
        }
    }
    if (!exists) {
        return kErrorFileNotFound;
    }
    for (const std::wstring& name : children) {
        visit(context, name.c_str());
    }
    return 0;
}

} // namespace os
