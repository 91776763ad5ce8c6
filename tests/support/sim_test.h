// Every native test starts from a fresh simulated machine and a fresh AppState.
#pragma once

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "os/sim/machine.h"

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        ResetAppState();
    }
    sim::Machine& machine() { return sim::machine(); }
};
