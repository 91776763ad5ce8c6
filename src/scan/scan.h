// The Scan: one inventory run and the evaluation that fills ScanResult
// (appState.scan), the inventory store and the catalogue's installed full names.
// It only reads the system.
#pragma once

#include "core/app_state.h"

void RunScan();

// "Unknown", "Intel", "AMD", "AMD X3D".
const wchar_t* CpuKindName(CpuKind kind);
