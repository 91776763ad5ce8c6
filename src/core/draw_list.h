// The frame's list of drawing commands: building it, and where two frames differ.
#pragma once

#include <cstddef>

#include "os/canvas.h"

// An empty list.
void ClearDrawList(os::DrawList& list);

// Appends one command; a text's units are copied into the list. A command that
// does not fit marks the list overflowed and is left out.
void AppendDrawCommand(os::DrawList& list, const os::DrawCommand& command, const wchar_t* text = nullptr);

// Appends a Columns command with its count spans copied into the list; a
// command that does not fit marks the list overflowed and is left out.
void AppendColumnsCommand(os::DrawList& list, const os::DrawCommand& command, const os::ColumnSpan* spans);

// The spans of a Columns command (command.count of them).
const os::ColumnSpan* CommandColumns(const os::DrawList& list, const os::DrawCommand& command);

// The text of a Text command.
const wchar_t* CommandText(const os::DrawList& list, const os::DrawCommand& command);

// Whether two commands draw the same pixels (the same kind, place, colours, text and columns).
bool SameDrawing(const os::DrawList& a, const os::DrawCommand& first, const os::DrawList& b,
                 const os::DrawCommand& second);

// Where next draws other pixels than shown: the boxes of the commands that
// differ, in both lists. With as many commands on both sides, command i is held
// to command i; otherwise the lists are held together from both ends and every
// command between is taken. Pixels outside the boxes are the same in both
// frames, because every command changes only pixels inside its box. Past
// capacity boxes the last one grows to hold the rest. Returns the count (0: the
// frames are the same).
size_t DifferingBoxes(const os::DrawList& shown, const os::DrawList& next, os::CanvasBox* boxes,
                      size_t capacity);

// to becomes a copy of from (the units in use only).
void CopyDrawList(os::DrawList& to, const os::DrawList& from);
