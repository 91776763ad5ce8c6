#include "os/animation.h"

#include "os/sim/machine.h"

namespace os {

namespace {

bool Read(const char* call, int32_t setting, int32_t* value) {
    if (sim::EnterCall(call) != 0) {
        return false;
    }
    *value = setting;
    return true;
}

bool Write(const char* call, int32_t* setting, int32_t value) {
    if (sim::EnterCall(call) != 0) {
        return false;
    }
    if (!sim::machine().animationChangeIgnored) {
        *setting = value;
    }
    return true;
}

} // namespace

bool GetClientAreaAnimation(int32_t* value) {
    return Read("SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION)", sim::machine().clientAreaAnimation,
                value);
}

bool SetClientAreaAnimation(int32_t value) {
    return Write("SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION)", &sim::machine().clientAreaAnimation,
                 value);
}

bool GetMinimizeAnimation(int32_t* minAnimate) {
    return Read("SystemParametersInfoW(SPI_GETANIMATION)", sim::machine().minimizeAnimation, minAnimate);
}

bool SetMinimizeAnimation(int32_t minAnimate) {
    return Write("SystemParametersInfoW(SPI_SETANIMATION)", &sim::machine().minimizeAnimation, minAnimate);
}

} // namespace os
