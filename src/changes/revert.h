// The recovery scan and Revert all.
#pragma once

void RunRecoveryScanTask();
void RunRevertAllTask();
