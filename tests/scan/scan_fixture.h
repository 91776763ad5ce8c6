// Scan tests: the simulated PC and a few ways to change it.
#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/recovery_records.h"
#include "scan/scan.h"
#include "support/system_test.h"

class ScanTest : public SystemTest {
  protected:
    sim::InventoryFacts& facts() { return machine().inventory; }
    ScanResult& scan() { return appState.scan; }

    void UseProcessor(const std::wstring& manufacturer, const std::wstring& name) {
        facts().processors = {sim::Processor{manufacturer, name, 8}};
    }
    void UseLaptop() {
        facts().pcSystemType = 2;
        facts().hasBattery = true;
    }
    void PutRecord(const std::wstring& name, const std::wstring& text) {
        sim::PutRegistryString(kRecoverySubkey, name, text);
    }
};
