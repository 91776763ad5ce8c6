// Importing per-frame captures into the Before or After slot: one or several
// files a side, read on a thread of their own so the window keeps answering.
#pragma once

#include <cstdint>

#include "bench/frame_csv.h"
#include "bench/imported_frames.h"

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

// The full paths of an open-file dialog's choice with multiple selection: one
// full path, or a folder followed by the names of files in it, each text ended
// by a NUL and the list by an empty text. count counts every file chosen; the
// paths of the first kMostRunsPerSide are kept (a path too long for its
// buffer is kept empty, and cannot be opened).
constexpr uint32_t kChosenPathUnits = 4096;
struct ChosenFiles {
    int count;
    wchar_t paths[kMostRunsPerSide][kChosenPathUnits];
};
void ReadChosenPaths(const wchar_t* selection, ChosenFiles* chosen);

// CommandIds 65 (slot 0, Before) and 66 (slot 1, After): the open-file dialog,
// one or several files, then their reading on a thread of its own. A cancelled
// dialog changes nothing; nothing is done while an earlier reading is under way.
void ImportFrameCapture(int slot);

// Whether chosen files are being read, and how many.
bool FrameReadingUnderWay();
int FramesBeingRead();

// The reading's completion message (on the interface thread): every file
// accepted goes into the slot together, as one side; otherwise the import is
// refused whole, with the reason and which file. The outcome is in the slots,
// frameImportRejected and a message box.
void FinishFrameImport();
