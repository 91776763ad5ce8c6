// The inventory script: the one text the program sends and the Wine stand-in
// PowerShell recognises. Its pieces are the lines of inventory_script.ps1, which
// the build makes into inventory_script_pieces.h; here they are joined at
// compile time. Includes nothing of the program, so the stand-in can use it.
#pragma once

#include <cstddef>

#include "scan/inventory_script_pieces.h"

constexpr int kInventoryScriptPieceCount = 29;
static_assert(sizeof kInventoryScriptPieces / sizeof kInventoryScriptPieces[0] == kInventoryScriptPieceCount,
              "inventory_script.ps1 holds one piece a line");

constexpr size_t InventoryScriptLength() {
    size_t length = 0;
    for (const wchar_t* piece : kInventoryScriptPieces) {
        for (; piece[0] != L'\0'; ++piece) {
            ++length;
        }
    }
    return length;
}

struct InventoryScriptText {
    wchar_t text[InventoryScriptLength() + 1];
};

constexpr InventoryScriptText JoinInventoryScript() {
    InventoryScriptText joined{};
    size_t at = 0;
    for (const wchar_t* piece : kInventoryScriptPieces) {
        for (; piece[0] != L'\0'; ++piece) {
            joined.text[at++] = piece[0];
        }
    }
    joined.text[at] = L'\0';
    return joined;
}

inline constexpr InventoryScriptText kJoinedInventoryScript = JoinInventoryScript();

// The pieces joined with nothing between them: one line without a double quote.
inline constexpr const wchar_t* InventoryScript = kJoinedInventoryScript.text;
