// The Scan: one inventory run and the evaluation that fills ScanResult.
#pragma once

void RunScan();
