// Inventory values at their limit and the text the Processor row makes of them.
// The native and the Windows suites both check it, so both builds cut alike.
#pragma once

#include <string>

#include "core/app_state.h"
#include "core/text.h"

namespace overlong {

// The longest value the inventory keeps, without its terminator.
constexpr size_t kValueUnits = kInventoryValueUnits - 1;

// "cores" reads 8 and "cpu" is 500 units. The row's 400-unit buffer keeps 399
// units, but unit 399 would be the first half of a pair, so 398 remain.
constexpr size_t kPairAt = 398;
constexpr wchar_t kRowStart[] = L"8 cores    /    ";
constexpr size_t kRowStartUnits = sizeof kRowStart / sizeof(wchar_t) - 1;

inline std::wstring ProcessorCores() {
    return L"8";
}

inline std::wstring ProcessorName() {
    std::wstring name = L"Overlong Processor " + std::wstring(500 - 19, L'p');
    name[kPairAt - kRowStartUnits] = L'\xD83C'; // U+1F3AE as its two units
    name[kPairAt - kRowStartUnits + 1] = L'\xDFAE';
    return name;
}

inline std::wstring ProcessorRow() {
    return (kRowStart + ProcessorName()).substr(0, kPairAt);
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
