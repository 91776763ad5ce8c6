// The frame as a screen reader meets it: where the focus settles after a command,
// which element holds it, the events that announce what changed, and the default
// action of an element.
#pragma once

#include "core/commands.h"

// After a command or a finished task, in the first frame with areas: the focus
// stays on the control that had it when the frame still has it, else it goes to
// the page's first control (the first area the page registered, or the first
// area when the page has none).
void SettleFocus();

// After the paint: marks the focused element, hands the elements to the window's
// accessible object and raises the events for what changed since the last frame.
// pageKey names the view, page and sub-page; titleElement is the index of the
// element that names the screen.
void PublishAccessibleFrame(const wchar_t* pageKey, int titleElement);

// An element's default action, posted by the window's accessible object: what a
// click on the element's area does, while the last frame has such an area and a
// click could reach it (the window enabled, no command under way, no task).
void HandleAccessibleAction(CommandId id);
