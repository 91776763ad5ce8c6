// Drawing primitives on the 920 x 666 canvas. They draw into appState.memoryDc,
// which exists only while a paint is in progress.
#pragma once

#include <cstdint>

constexpr int kCanvasWidth = 920;
constexpr int kCanvasHeight = 666;

// DrawText flags the callers pass.
constexpr uint32_t kTextSingleLine = 36; // DT_SINGLELINE | DT_VCENTER
constexpr uint32_t kTextCentred = 37;    // kTextSingleLine | DT_CENTER
constexpr uint32_t kTextWrapped = 16;    // DT_WORDBREAK
// Added to every label: long text ends in an ellipsis, "&" is shown as it is.
constexpr uint32_t kTextEndEllipsisNoPrefix = 0x8000 | 0x0800;

// The five fonts, created once at start-up and kept for the life of the process.
void CreateFonts();

void FillRoundRect(int x, int y, int width, int height, int diameter, uint32_t colour);
void DrawLabel(int x, int y, int width, int height, int fontIndex, uint32_t colour, const wchar_t* text,
               uint32_t flags);
