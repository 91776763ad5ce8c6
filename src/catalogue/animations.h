// The two per-user animation settings of items 1 (inside controls) and 2
// (minimise and restore).
#pragma once

#include "core/app_state.h"

AnimationSetting GetAnimationState(int item);

// Stores the state in the user profile and broadcasts it. True when Windows
// accepted the call; callers read the state back before believing it.
bool SetAnimationState(int item, bool on);
