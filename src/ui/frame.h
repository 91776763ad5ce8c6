// One paint of the main window: the frame around every page, and the page.
#pragma once

// WM_PAINT: paint set-up, DrawFrame, paint completion.
void PaintFrame();

// Draws one complete frame into appState.memoryDc and collects its areas.
void DrawFrame();
