// Tests of the scan and the change engine: a fresh simulated machine and
// AppState, an empty catalogue of installed full names and a cleared
// PowerShell output.
#pragma once

#include <cstring>

#include "catalogue/catalogue.h"
#include "core/text.h"
#include "scan/powershell_runner.h"
#include "support/sim_test.h"

class SystemTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ClearInstalledFullNames();
        std::memset(PowerShellOutput, 0, sizeof PowerShellOutput);
    }
};
