#include "os/power.h"

namespace os {

uint32_t PowerGetActiveScheme(Guid*) {
    return kErrorProcNotFound;
}
uint32_t PowerReadFriendlyNameSize(const Guid&, uint32_t*) {
    return kErrorProcNotFound;
}
uint32_t PowerSetActiveScheme(const Guid&) {
    return kErrorProcNotFound;
}
uint32_t PowerReadAcValueIndex(const Guid&, const Guid&, const Guid&, uint32_t*) {
    return kErrorProcNotFound;
}

} // namespace os
