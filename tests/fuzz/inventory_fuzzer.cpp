// The inventory parser on any PowerShell output: no crash, no leak, and a store
// within its limits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "core/app_state.h"
#include "scan/inventory.h"
#include "scan/powershell_runner.h"

namespace {

size_t packageLines;

void CountPackageLine(PackageLine, const wchar_t* value) {
    packageLines += std::wcslen(value) < kInventoryValueUnits ? 1 : 0;
}

// The first entry with the same key, which is the one a lookup answers with.
int FirstIndex(const InventoryStore& store, int index) {
    int first = 0;
    while (std::wcscmp(store.keys[first], store.keys[index]) != 0) {
        ++first;
    }
    return first;
}

bool Terminated(const wchar_t* text, size_t units) {
    return std::wmemchr(text, L'\0', units) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ResetAppState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size = size < kPowerShellOutputBytes ? size : kPowerShellOutputBytes - 1;
    std::memcpy(PowerShellOutput, data, size);
    PowerShellOutput[size] = '\0';
    PowerShellOutputLength = size;
    appState.inventory.count = 0;
    ParseInventoryOutput(CountPackageLine);

    const InventoryStore& store = appState.inventory;
    if (store.count < 0 || store.count > kInventoryCapacity) {
        __builtin_trap();
    }
    for (int i = 0; i < store.count; ++i) {
        if (!Terminated(store.keys[i], kInventoryKeyUnits) ||
            !Terminated(store.values[i], kInventoryValueUnits) ||
            std::wcscmp(LookupInventory(store.keys[i]), store.values[FirstIndex(store, i)]) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
