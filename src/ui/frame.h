// The frame around every page, and the page: built whole from the state as one
// record, painted by replaying it.
#pragma once

// Builds the whole frame of the state as it is now into appState.frame (what it
// draws, its hit areas and its accessible elements), settles the focus and hands
// the elements to the screen reader.
void BuildFrame();

// WM_PAINT: builds the frame and replays the commands that meet the update
// region; the frame is then what the window shows (appState.onScreen).
void PaintFrame();

// After the state changed (a command, a task's end, a tick): builds the frame and
// invalidates where it differs from what the window shows; nothing when they
// are the same.
void RepaintChanges();
