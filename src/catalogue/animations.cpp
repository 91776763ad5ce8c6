#include "catalogue/animations.h"

#include "catalogue/catalogue.h"
#include "os/animation.h"

AnimationSetting GetAnimationState(int item) {
    int32_t value = 0;
    bool reported = false;
    if (item == kControlsAnimationItem) {
        reported = os::GetClientAreaAnimation(&value);
    } else if (item == kWindowAnimationItem) {
        reported = os::GetMinimizeAnimation(&value);
    }
    if (!reported) {
        return AnimationUnreported;
    }
    return value != 0 ? AnimationOn : AnimationOff;
}

bool SetAnimationState(int item, bool on) {
    if (item == kControlsAnimationItem) {
        return os::SetClientAreaAnimation(on ? 1 : 0);
    }
    if (item == kWindowAnimationItem) {
        return os::SetMinimizeAnimation(on ? 1 : 0);
    }
    return false;
}
