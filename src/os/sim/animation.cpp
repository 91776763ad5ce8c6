#include "os/animation.h"

#include "os/sim/machine.h"

namespace os {

namespace {

// The setting is read after the call is entered, so a hook set before it counts.
bool Read(sim::Call call, const int32_t* setting, int32_t* value) {
    if (sim::EnterCall(call) != 0) {
        return false;
    }
    *value = *setting;
    return true;
}

bool Write(sim::Call call, int32_t* setting, int32_t value) {
    if (sim::EnterCall(call) != 0) {
        return false;
    }
    if (!sim::machine().animations.animationChangeIgnored) {
        *setting = value;
    }
    return true;
}

} // namespace

bool GetClientAreaAnimation(int32_t* value) {
    return Read(sim::Call::SystemParametersInfoW_GetClientAreaAnimation,
                &sim::machine().animations.clientAreaAnimation, value);
}

bool SetClientAreaAnimation(int32_t value) {
    return Write(sim::Call::SystemParametersInfoW_SetClientAreaAnimation,
                 &sim::machine().animations.clientAreaAnimation, value);
}

bool GetMinimizeAnimation(int32_t* minAnimate) {
    return Read(sim::Call::SystemParametersInfoW_GetAnimation, &sim::machine().animations.minimizeAnimation,
                minAnimate);
}

bool SetMinimizeAnimation(int32_t minAnimate) {
    return Write(sim::Call::SystemParametersInfoW_SetAnimation, &sim::machine().animations.minimizeAnimation,
                 minAnimate);
}

} // namespace os
