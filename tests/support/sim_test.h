// Every native test starts from a fresh simulated machine and a fresh AppState.
#pragma once

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/canvas.h"
#include "os/sim/machine.h"

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        ResetAppState();
    }
    sim::Machine& machine() { return sim::machine(); }
};

// An idle PC that passed the scan, with the fonts made, showing page in page view.
inline void ShowIdleEligiblePage(PageId page) {
    CreateFonts();
    appState.busyPhase = Idle;
    appState.scan.eligible = 1;
    appState.pageId = page;
}
