// The recovery scan and Revert all: judge every recovery record and a running
// or left-over Gaming Mode session, then put back, verify and clear.
#pragma once

// Where item 0 to 9 stands relative to its record's savedValue.
enum CurrentState : int {
    StillChanged = 1,  // can be put back
    OriginalState = 2, // already as it was before the change
    NeitherState = 3,  // neither, or unknown
};

CurrentState CurrentItemState(int item, const wchar_t* savedValue);

// The RecoveryScan task: the entries, entryCount and actionableCount.
void RunRecoveryScanTask();

// The RevertAll task: re-check, the Gaming Mode entry, put back, verify and clear.
void RunRevertAllTask();
