#include "scan/scan.h"

void RunScan() {
    // The inventory run and its evaluation land with the system scan.
}

const wchar_t* CpuKindName(CpuKind kind) {
    static const wchar_t* const kNames[] = {L"Unknown", L"Intel", L"AMD", L"AMD X3D"};
    const int index = static_cast<int>(kind);
    return index >= 0 && index < 4 ? kNames[index] : kNames[0];
}
