// Importing a per-frame capture into the Before or After slot.
#pragma once

#include "bench/frame_csv.h"

// Opens the file with the file port and reads it as a capture; a file that
// cannot be opened is refused like a malformed one.
FrameImportResult ReadFrameFile(const wchar_t* path, FrameCapture* capture);
// The window's import: the file read as a player's capture (metadata lines,
// a first row of system information, NA in sensor columns; generated frames
// measured by the frames shown) up to 500,000 intervals, with the frames in
// file order in *order, for the verdict. *intervalsFound gets the intervals
// of a capture whose rows were read whole, else -1.
struct FramesInOrder;
FrameImportResult ReadFrameFileInOrder(const wchar_t* path, FrameCapture* capture, FramesInOrder* order,
                                       int32_t* intervalsFound);

// CommandIds 65 (slot 0, Before) and 66 (slot 1, After): the open-file dialog,
// the reading, and the outcome in the slots, frameImportRejected and a message
// box. A cancelled dialog changes nothing.
void ImportFrameCapture(int slot);
