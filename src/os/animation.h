// The two per-user animation settings, through SystemParametersInfoW.
#pragma once

#include "os/os_types.h"

namespace os {

// SPI_GETCLIENTAREAANIMATION (uiParam 0, a BOOL, fWinIni 0). False when the call fails.
bool GetClientAreaAnimation(int32_t* value);
// SPI_SETCLIENTAREAANIMATION (uiParam 0, the BOOL itself in pvParam, fWinIni 3).
bool SetClientAreaAnimation(int32_t value);

// SPI_GETANIMATION (uiParam 8, ANIMATIONINFO with cbSize 8, fWinIni 0): iMinAnimate.
bool GetMinimizeAnimation(int32_t* minAnimate);
// SPI_SETANIMATION (uiParam 8, ANIMATIONINFO with cbSize 8 and iMinAnimate, fWinIni 3).
bool SetMinimizeAnimation(int32_t minAnimate);

} // namespace os
