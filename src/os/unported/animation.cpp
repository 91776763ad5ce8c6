#include "os/animation.h"

namespace os {

bool GetClientAreaAnimation(int32_t*) {
    return false;
}
bool SetClientAreaAnimation(int32_t) {
    return false;
}
bool GetMinimizeAnimation(int32_t*) {
    return false;
}
bool SetMinimizeAnimation(int32_t) {
    return false;
}

} // namespace os
