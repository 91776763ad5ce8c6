// One paint of the main window: the frame around every page, and the page.
#pragma once

// WM_PAINT: paint set-up, DrawFrame, paint completion.
void PaintFrame();

// Draws one frame into appState.memoryDc and collects its areas: the whole frame,
// or, where the paint reaches only the live usage cards of the frame last drawn
// whole, those cards alone (false), the frame's areas and elements kept.
bool DrawFrame();
