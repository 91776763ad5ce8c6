// Every native test starts from a fresh simulated machine and a fresh AppState,
// and ends with every injected failure reached and every handle given back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/app_state.h"
#include "core/canvas.h"
#include "os/sim/machine.h"

// Fails the running test for each injected failure it never reached and each
// handle it left open.
inline void ExpectMachineLeftClean() {
    for (const std::string& failure : sim::UnreachedFailures()) {
        ADD_FAILURE() << "Injected failure never reached: " << failure;
    }
    for (const std::string& handle : sim::OpenHandles()) {
        ADD_FAILURE() << "Handle left open: " << handle;
    }
    if (sim::machine().canvas.framesCut > 0 || appState.frame.drawing.overflowed || appState.frame.listFull) {
        ADD_FAILURE() << "A frame did not fit its lists: " << sim::machine().canvas.framesCut
                      << " painted so";
    }
}

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        ResetAppState();
    }
    // A test stopped by a failed assertion never got to its later calls.
    void TearDown() override {
        if (!HasFatalFailure()) {
            ExpectMachineLeftClean();
        }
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
