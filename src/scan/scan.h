// The Scan: one inventory run and the evaluation that fills ScanResult
// (appState.scan), the inventory store and the catalogue's installed full names.
// It only reads the system.
#pragma once

#include "core/app_state.h"

void RunScan();

// What the locked screen says: the first requirement the last Scan found unmet.
const wchar_t* LockedReason();

// "Unknown", "Intel", "AMD", "AMD X3D".
const wchar_t* CpuKindName(CpuKind kind);
