#include "os/power.h"

#include "os/sim/machine.h"

namespace os {

uint32_t PowerGetActiveScheme(Guid* scheme) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::PowerGetActiveScheme)) {
        return failure;
    }
    *scheme = sim::machine().power.activeScheme;
    return 0;
}

uint32_t PowerReadFriendlyNameSize(const Guid& scheme, uint32_t* size) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::PowerReadFriendlyName)) {
        return failure;
    }
    const sim::PowerScheme* installed = sim::FindPowerScheme(scheme);
    if (installed == nullptr) {
        return kErrorFileNotFound;
    }
    *size = installed->friendlyNameSize;
    return sim::machine().power.friendlyNameSizeAnswer;
}

uint32_t PowerSetActiveScheme(const Guid& scheme) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::PowerSetActiveScheme)) {
        return failure;
    }
    sim::Machine& m = sim::machine();
    if (sim::FindPowerScheme(scheme) == nullptr) {
        return kErrorFileNotFound;
    }
    if (!m.power.schemeSwitchIgnored) {
        m.power.activeScheme = scheme;
    }
    return 0;
}

uint32_t PowerReadAcValueIndex(const Guid& scheme, const Guid& subgroup, const Guid& setting,
                               uint32_t* value) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::PowerReadACValueIndex)) {
        return failure;
    }
    const sim::PowerScheme* installed = sim::FindPowerScheme(scheme);
    if (installed == nullptr || !SameGuid(subgroup, kProcessorSettingsSubgroup) ||
        !SameGuid(setting, kProcessorThrottleMaximum)) {
        return kErrorFileNotFound;
    }
    *value = installed->maxProcessorStateAc;
    return 0;
}

} // namespace os
