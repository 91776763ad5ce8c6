// Importing a per-frame capture into the Before or After slot.
#pragma once

#include "bench/frame_csv.h"

// Opens the file with the file port and reads it as a capture; a file that
// cannot be opened is refused like a malformed one.
FrameImportResult ReadFrameFile(const wchar_t* path, FrameCapture* capture);
// The same, with the frames in file order in *order, for the verdict.
struct FramesInOrder;
FrameImportResult ReadFrameFileInOrder(const wchar_t* path, FrameCapture* capture, FramesInOrder* order);

// CommandIds 65 (slot 0, Before) and 66 (slot 1, After): the open-file dialog,
// the reading, and the outcome in the slots, frameImportRejected and a message
// box. A cancelled dialog changes nothing.
void ImportFrameCapture(int slot);
