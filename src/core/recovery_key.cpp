#include "core/recovery_key.h"

#include "os/errors.h"
#include "os/registry.h"

RecoveryKeyLink CheckRecoveryKeyLink() {
    for (const wchar_t* subKey : {kProgramSubkey, kRecoverySubkey}) {
        bool isLink = false;
        const uint32_t result = os::QueryUserRegistryLink(subKey, &isLink);
        if (result == os::kErrorFileNotFound || result == os::kErrorPathNotFound) {
            return RecoveryKeyLink::Own; // nothing below it either: a write makes plain keys
        }
        if (result != 0) {
            return RecoveryKeyLink::Unknown;
        }
        if (isLink) {
            return RecoveryKeyLink::Linked;
        }
    }
    return RecoveryKeyLink::Own;
}
