#include "scan/inventory.h"

#include <climits>
#include <cstring>
#include <cwchar>

#include "core/text.h"
#include "scan/powershell_runner.h"

namespace {

constexpr size_t kTokenUnits = 2048;

// The keys the script prints once each, done last. Every other line (gpu0,
// gpu1, ..., a repeated key, a stray line) is stored only while a slot stays
// free for each of these not yet stored, so that a PC with many display adapters
// still reads done.
constexpr const wchar_t* kScriptKeys[] = {
    L"os",      L"build", L"type",  L"vendor", L"cpu",   L"model",    L"ram",
    L"desktop", L"board", L"gpus",  L"disk",   L"low",   L"drives",   L"startup",
    L"bar",     L"apps",  L"speed", L"sticks", L"cores", L"pagefile", L"net",
    L"load0",   L"load1", L"load2", L"load3",  L"load4", L"capture",  L"done",
};

bool IsLineBreak(char byte) {
    return byte == '\r' || byte == '\n';
}

bool IsStored(const wchar_t* key, size_t keyLength) {
    const InventoryStore& store = appState.inventory;
    for (int i = 0; i < store.count; ++i) {
        if (std::wcsncmp(store.keys[i], key, keyLength) == 0 && store.keys[i][keyLength] == L'\0') {
            return true;
        }
    }
    return false;
}

bool IsScriptKey(const wchar_t* key, size_t keyLength) {
    for (const wchar_t* scriptKey : kScriptKeys) {
        if (std::wcslen(scriptKey) == keyLength && std::wcsncmp(scriptKey, key, keyLength) == 0) {
            return true;
        }
    }
    return false;
}

int SlotsKeptForScriptKeys() {
    int missing = 0;
    for (const wchar_t* scriptKey : kScriptKeys) {
        missing += IsStored(scriptKey, std::wcslen(scriptKey)) ? 0 : 1;
    }
    return missing;
}

// The first line of a script key may take any free slot; any other line only one
// that no script key still to come needs.
bool HasRoomFor(const wchar_t* key, size_t keyLength) {
    const int count = appState.inventory.count;
    if (IsScriptKey(key, keyLength) && !IsStored(key, keyLength)) {
        return count < kInventoryCapacity;
    }
    return count + SlotsKeptForScriptKeys() < kInventoryCapacity;
}

// The line's text without the NUL bytes in it: PowerShell 7 prints a NUL that a
// value holds, and the rest of the line still belongs to the value. False when
// the text is not valid UTF-8 or needs more units than token holds.
bool DecodeLine(const char* bytes, size_t count, wchar_t* token, size_t* units) {
    *units = 0;
    for (size_t at = 0;;) {
        const void* nul = std::memchr(bytes + at, '\0', count - at);
        const size_t end =
            nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : count;
        size_t pieceUnits = 0;
        if (!DecodeUtf8(bytes + at, end - at, token + *units, kTokenUnits - *units, &pieceUnits)) {
            return false;
        }
        *units += pieceUnits;
        if (nul == nullptr) {
            return true;
        }
        at = end + 1;
    }
}

void StoreLine(const wchar_t* token, size_t keyLength, const wchar_t* value, PackageLineHandler packageLine) {
    InventoryStore& store = appState.inventory;
    if (keyLength == 4 && std::wcsncmp(token, L"seen", 4) == 0) {
        if (packageLine != nullptr) {
            packageLine(PackageLine::Seen, value);
        }
        return;
    }
    if (keyLength == 3 && std::wcsncmp(token, L"pkg", 3) == 0) {
        if (packageLine != nullptr) {
            packageLine(PackageLine::Pkg, value);
        }
        return;
    }
    if (keyLength > kInventoryKeyUnits - 1 || !HasRoomFor(token, keyLength)) {
        return;
    }
    wchar_t* key = store.keys[store.count];
    std::wmemcpy(key, token, keyLength);
    key[keyLength] = L'\0';
    CopyText(store.values[store.count], kInventoryValueUnits, value);
    ++store.count;
}

} // namespace

const wchar_t kUnavailable[] = L"Unavailable";

const wchar_t* LookupInventory(const wchar_t* key) {
    const InventoryStore& store = appState.inventory;
    for (int i = 0; i < store.count; ++i) {
        if (std::wcscmp(store.keys[i], key) == 0) {
            return store.values[i];
        }
    }
    return kUnavailable;
}

int32_t LenientNumber(const wchar_t* text) {
    while (*text == L' ' || (*text >= L'\t' && *text <= L'\r')) {
        ++text;
    }
    const bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+') {
        ++text;
    }
    int64_t magnitude = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        if (magnitude <= INT32_MAX) { // beyond that the result saturates anyway
            magnitude = magnitude * 10 + (*text - L'0');
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

int32_t LookupInventoryNumber(const wchar_t* key) {
    return LenientNumber(LookupInventory(key));
}

void ParseInventoryOutput(PackageLineHandler packageLine) {
    // Read to the length the runner stored, past any NUL the child wrote; the
    // bound only keeps a wrong length from reading past the buffer.
    const char* bytes = PowerShellOutput;
    const size_t total =
        PowerShellOutputLength < kPowerShellOutputBytes ? PowerShellOutputLength : kPowerShellOutputBytes - 1;
    // Off the worker's small stack; one parse at a time, as the output it reads.
    static wchar_t token[kTokenUnits];
    for (size_t start = 0; start < total;) {
        if (IsLineBreak(bytes[start])) {
            ++start; // a run of separators counts as one, so blank lines vanish
            continue;
        }
        size_t end = start;
        while (end < total && !IsLineBreak(bytes[end])) {
            ++end;
        }
        size_t units = 0;
        if (DecodeLine(bytes + start, end - start, token, &units)) {
            const wchar_t* equals = std::wcschr(token, L'=');
            if (equals != nullptr) {
                StoreLine(token, static_cast<size_t>(equals - token), equals + 1, packageLine);
            }
        }
        start = end;
    }
}
