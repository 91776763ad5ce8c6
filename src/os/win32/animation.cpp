#include "os/animation.h"

#include <windows.h>

namespace os {

namespace {
constexpr UINT kStoreAndBroadcast = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;
static_assert(sizeof(ANIMATIONINFO) == 8, "ANIMATIONINFO is passed with cbSize 8");
} // namespace

bool GetClientAreaAnimation(int32_t* value) {
    BOOL on = FALSE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0)) {
        return false;
    }
    *value = on;
    return true;
}

bool SetClientAreaAnimation(int32_t value) {
    // This action takes the BOOL itself in pvParam, not a pointer to it.
    void* byValue = reinterpret_cast<void*>(static_cast<intptr_t>(value));
    return SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, byValue, kStoreAndBroadcast) != 0;
}

bool GetMinimizeAnimation(int32_t* minAnimate) {
    ANIMATIONINFO info{};
    info.cbSize = sizeof info;
    if (!SystemParametersInfoW(SPI_GETANIMATION, sizeof info, &info, 0)) {
        return false;
    }
    *minAnimate = info.iMinAnimate;
    return true;
}

bool SetMinimizeAnimation(int32_t minAnimate) {
    ANIMATIONINFO info{};
    info.cbSize = sizeof info;
    info.iMinAnimate = minAnimate;
    return SystemParametersInfoW(SPI_SETANIMATION, sizeof info, &info, kStoreAndBroadcast) != 0;
}

} // namespace os
