// Change engine tests: an eligible simulated PC, a main window that hands
// TaskDone to the worker's handler, and the user's steps from the selection to
// the report, each through Dispatch and the worker as the program takes them.
#pragma once

#include <initializer_list>
#include <string>

#include "app/worker.h"
#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "catalogue/recovery_records.h"
#include "changes/planning.h"
#include "core/commands.h"
#include "os/registry.h"
#include "scan/inventory_script.h"
#include "scan/scan.h"
#include "support/system_test.h"
#include "ui/dispatch.h"

class ChangeEngineTest : public SystemTest {
  protected:
    void SetUp() override {
        SystemTest::SetUp();
        appState.busyPhase = Idle;
        appState.mainWindow = sim::MainWindowHandle();
        machine().window.created = true;
        machine().window.handler = [](os::WindowHandle, const os::WindowEvent& event) {
            if (event.kind == os::WindowEventKind::TaskDone) {
                HandleTaskDone();
            }
            return os::WindowEventResult{true, 0};
        };
    }

    // An AMD X3D desktop on High performance: the switch to Balanced is offered.
    void UseX3dDesktopOnHighPerformance() {
        machine().inventory.processors = {sim::Processor{L"AuthenticAMD", L"AMD Ryzen 7 7800X3D 8-Core", 8}};
        machine().power.activeScheme = os::kHighPerformanceSchemeGuid;
    }

    // The scan the user is looking at, on page, with items ticked.
    void LookAt(PageId page, std::initializer_list<int> items) {
        StartTask(Scan);
        RunTask();
        appState.pageId = page;
        for (int item : items) {
            Dispatch(cmd::FirstItemRow + item);
        }
    }
    void RunTask() {
        sim::RunPendingThreads();
        sim::PumpPostedMessages();
    }
    // "Apply   →", the review task to its end.
    void PressApply() {
        Dispatch(cmd::ReviewSelection);
        RunTask();
    }
    // The last review page and, when apps are ready, the acknowledgement; then
    // the confirm button and the Apply task to its end.
    void PressConfirm() {
        appState.pageCount = 1;
        appState.pageIndex = 0;
        if (appState.appsSelected && !appState.dataLossAcknowledged) {
            Dispatch(cmd::AcknowledgeDataLoss);
        }
        Dispatch(cmd::ConfirmChanges);
        RunTask();
    }

    std::wstring Record(int item) { return sim::RegistryString(kRecoverySubkey, RecoveryValueName(item)); }
    bool HasRecord(int item) {
        return sim::FindRegistryValue(kRecoverySubkey, RecoveryValueName(item)) != nullptr;
    }
    sim::StorePackage* Package(const std::wstring& name) {
        for (sim::StorePackage& package : machine().inventory.packages) {
            if (package.name == name) {
                return &package;
            }
        }
        return nullptr;
    }
    // The Store app scripts run, every PowerShell run but the inventory.
    int AppScriptRuns() {
        int runs = 0;
        for (const std::wstring& command : machine().powerShell.commands) {
            runs += command != InventoryScript ? 1 : 0;
        }
        return runs;
    }
};
