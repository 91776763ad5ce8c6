#include "scan/inventory.h"

#include <climits>
#include <cstring>
#include <cwchar>

#include "core/text.h"
#include "scan/powershell_runner.h"

namespace {

constexpr size_t kTokenUnits = 2048;

bool IsLineBreak(char byte) {
    return byte == '\r' || byte == '\n';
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
    if (store.count >= kInventoryCapacity || keyLength > kInventoryKeyUnits - 1) {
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
    // The runner always terminates the buffer; the bound only keeps a missing
    // terminator from reading past it.
    const char* bytes = PowerShellOutput;
    const size_t total = strnlen(bytes, kPowerShellOutputBytes);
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
        if (DecodeUtf8(bytes + start, end - start, token, kTokenUnits, &units)) {
            const wchar_t* equals = std::wcschr(token, L'=');
            if (equals != nullptr) {
                StoreLine(token, static_cast<size_t>(equals - token), equals + 1, packageLine);
            }
        }
        start = end;
    }
}
