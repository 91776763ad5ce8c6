// The two per-user animation settings of items 1 (inside controls) and 2
// (minimise and restore).
#pragma once

// 1 on, 0 off, -1 when Windows cannot report it (or the item is not 1 or 2).
int GetAnimationState(int item);

// Stores the state in the user profile and broadcasts it. True when Windows
// accepted the call; callers read the state back before believing it.
bool SetAnimationState(int item, bool on);
