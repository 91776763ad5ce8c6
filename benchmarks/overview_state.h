// The state behind one frame of the live overview on a typical gaming PC: an
// idle, eligible program on sub-page 0 with a full scan and live figures.
// Shared by the native benchmark and the Windows frame timing program.
#pragma once

#include "core/app_state.h"
#include "core/text.h"

inline void PutOverviewFact(const wchar_t* key, const wchar_t* value) {
    InventoryStore& store = appState.inventory;
    if (store.count >= kInventoryCapacity) {
        return;
    }
    CopyText(store.keys[store.count], kInventoryKeyUnits, key);
    CopyText(store.values[store.count], kInventoryValueUnits, value);
    ++store.count;
}

inline void PutTypicalOverviewState() {
    appState.busyPhase = Idle;
    appState.viewMode = Pages;
    appState.pageId = PageSystemOverview;
    appState.pageIndex = 0;
    appState.systemDpi = 96;
    appState.scan.eligible = 1;
    appState.scan.cpuKind = CpuKind::AmdX3d;
    CopyText(appState.scan.activeScheme, 64, L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c");
    appState.scan.maxProcessorStateAc = 100;
    appState.scan.changeOffered[0] = 1;
    CopyText(appState.scan.displaySummary, 128, L"2560 x 1440    /    165 Hz");
    appState.inventory.count = 0;
    const wchar_t* const facts[][2] = {
        {L"os", L"Microsoft Windows 11 Pro   /   Build 22631"},
        {L"build", L"22631"},
        {L"type", L"1"},
        {L"vendor", L"AuthenticAMD"},
        {L"cpu", L"AMD Ryzen 7 7800X3D 8-Core Processor   /   16 threads"},
        {L"model", L"Fernhollow Systems FH-7D75"},
        {L"ram", L"31.2 GB usable     23.8 GB available"},
        {L"desktop", L"1"},
        {L"board", L"Fernhollow Systems B650 GAMING WIFI"},
        {L"gpu0", L"AMD Radeon RX 7900 XTX   /   31.0.24033.1003"},
        {L"gpu1", L"AMD Radeon(TM) Graphics   /   31.0.24033.1003"},
        {L"gpus", L"2"},
        {L"disk", L"C: 612 of 931 GB free     D: 1,204 of 1,863 GB free"},
        {L"drives", L"Fernhollow NVMe 1TB, Fernhollow NVMe 2TB"},
        {L"startup", L"6"},
        {L"bar", L"1"},
        {L"apps", L"1"},
        {L"speed", L"6000 / 6000"},
        {L"sticks", L"2"},
        {L"cores", L"8"},
        {L"pagefile", L"1"},
        {L"net", L"Ethernet   /   2.5 Gbps"},
        {L"load0", L"dwm     /     1.4% CPU     /     182 MB private RAM"},
        {L"load1", L"explorer     /     0.6% CPU     /     96 MB private RAM"},
        {L"capture", L""},
        {L"done", L"1"},
    };
    for (const auto& fact : facts) {
        PutOverviewFact(fact[0], fact[1]);
    }
    appState.liveUsage = LiveUsage{37.5, 88.2, 61.9};
}
