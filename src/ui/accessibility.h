// The frame as a screen reader meets it: which element holds the focus (settled
// by ui/focus), the events that announce what changed, and the default action of
// an element.
#pragma once

#include "core/commands.h"

// After the paint: marks the focused element, hands the elements to the window's
// accessible object and raises the events for what changed since the last frame.
// pageKey names the view, page and sub-page; titleElement is the index of the
// element that names the screen.
void PublishAccessibleFrame(const wchar_t* pageKey, int titleElement);

// An element's default action, posted by the window's accessible object: what a
// click on the element's area does, while the last frame has such an area and a
// click could reach it (the window enabled, no command under way, no task).
void HandleAccessibleAction(CommandId id);
