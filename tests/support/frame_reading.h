// Imports as the window makes them: the dialog, then the reading thread, then
// its completion message, delivered as the message loop would deliver it.
#pragma once

#include <algorithm>

#include "bench/frame_import.h"
#include "os/sim/machine.h"

// Runs the reading thread and hands its completion message to the import.
inline void FinishFrameReading() {
    sim::RunPendingThreads();
    auto& posted = sim::machine().messages.postedMessages;
    const auto read = std::find(posted.begin(), posted.end(), os::WindowEventKind::FramesRead);
    if (read != posted.end()) {
        posted.erase(read);
        FinishFrameImport();
    }
}

inline void ImportAndRead(int slot) {
    ImportFrameCapture(slot);
    FinishFrameReading();
}
