#include "scan/scan.h"

void RunScan() {
    // The inventory run and its evaluation land with the system scan.
}
