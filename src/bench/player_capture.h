// The reading of the captures players have, beyond the program's strict
// rules, through the row reading's hook; framestats and the window's import
// read by it:
// - lines before the header that begin with "//" are name=value metadata,
//   trailing commas dropped (a "//" line without a name and "=" is refused);
// - a data row may end before the header does when it still holds every
//   column the reading needs; the fields of a first data row longer than
//   every later one, past the later rows' width, are metadata under their
//   header names;
// - a frame-generation column (kFrameGenColumns) is read on the selected
//   rows that have it, for the largest multiplier above 1;
// - measureDisplayed measures MsBetweenDisplayChange (or DisplayedTime), where
//   a row whose value is empty, NA or 0 (a frame never shown) gives no interval;
// - any number of frames that fits in memory (TooLarge when it does not), or
//   up to a limit.
// Everything else is read and refused as the program reads it.
#pragma once

#include "bench/frame_csv.h"

struct PlayerCaptureReading {
    bool measureDisplayed;
    // Called with each metadata name and value, in file order; may be null.
    void (*keepMetadata)(void* context, const char* name, const char* value);
    void* metadataContext;
    // Set by the reading:
    const char* valueColumn;    // the column measured, as named in kFrameValueColumns
    const char* frameGenColumn; // as named in kFrameGenColumns; null when the header has none
    double frameGenMultiplier;  // the largest value above 1 on a selected row; 0 when none
};

constexpr int kMetadataLineLimit = 256;
// The value columns, in the order they are looked for: the first two as the
// program reads, the last two for measureDisplayed.
extern const char* const kFrameValueColumns[4];
extern const char* const kFrameGenColumns[4];

FrameImportResult ReadPlayerCapture(ByteSource source, const FrameRowFilter* filter,
                                    PlayerCaptureReading* reading, FrameIntervals* intervals);

// The same with at most intervalLimit intervals (the window's import keeps
// its limit); a capture with more is TooLarge.
FrameImportResult ReadPlayerCaptureUpTo(ByteSource source, const FrameRowFilter* filter,
                                        PlayerCaptureReading* reading, int32_t intervalLimit,
                                        FrameIntervals* intervals);
