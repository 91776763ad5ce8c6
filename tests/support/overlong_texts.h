// Inventory values at their limit and the text the Processor row makes of them.
// The native and the Windows suites both check it, so both builds cut alike.
#pragma once

#include <string>

#include "core/app_state.h"
#include "core/text.h"

namespace overlong {

// The longest value the inventory keeps, without its terminator.
constexpr size_t kValueUnits = kInventoryValueUnits - 1;

// "cores" and "cpu" at 500 units each. The row's 400-unit buffer keeps 399 units,
// but unit 399 would be the first half of a pair, so 398 remain.
constexpr size_t kPairAt = 398;

inline std::wstring ProcessorCores() {
    std::wstring cores(500, L'7');
    cores[kPairAt] = L'\xD83C'; // U+1F3AE as its two units
    cores[kPairAt + 1] = L'\xDFAE';
    return cores;
}

inline std::wstring ProcessorName() {
    return L"Overlong Processor " + std::wstring(500 - 19, L'p');
}

inline std::wstring ProcessorRow() {
    return ProcessorCores().substr(0, kPairAt);
}

inline void PutInventory(const wchar_t* key, const std::wstring& value) {
    InventoryStore& store = appState.inventory;
    CopyText(store.keys[store.count], kInventoryKeyUnits, key);
    CopyText(store.values[store.count], kInventoryValueUnits, value.c_str());
    ++store.count;
}

inline void PutOverlongProcessor() {
    PutInventory(L"cores", ProcessorCores());
    PutInventory(L"cpu", ProcessorName());
}

} // namespace overlong
