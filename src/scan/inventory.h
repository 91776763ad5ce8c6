// The inventory script, its key=value output and the store the rest of the
// program reads the scan's facts from.
#pragma once

#include <cstdint>

#include "core/app_state.h"
#include "scan/inventory_script.h"

// What a missing key reads as: one shared constant.
extern const wchar_t kUnavailable[];

// The value of the first entry whose key equals key exactly, or kUnavailable.
const wchar_t* LookupInventory(const wchar_t* key);

// Optional leading blanks and sign, then digits up to the first non-digit; 0
// when there are none, so "Unavailable" and an empty text read as 0. Saturates
// at the 32-bit limits.
int32_t LenientNumber(const wchar_t* text);
int32_t LookupInventoryNumber(const wchar_t* key);

// The "seen" and "pkg" lines never enter the store: the parser hands their values,
// in arrival order, to the app inventory.
enum class PackageLine { Seen, Pkg };
using PackageLineHandler = void (*)(PackageLine kind, const wchar_t* value);

// Appends the facts of PowerShellOutput to appState.inventory, one entry a line.
// Invalid UTF-8, lines longer than 2,047 units, lines without "=", keys longer
// than 23 units and lines past the 48th entry are dropped; values are cut to 511
// units.
void ParseInventoryOutput(PackageLineHandler packageLine);
