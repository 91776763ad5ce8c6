#include "os/registry.h"

namespace os {

namespace {
constexpr uint32_t kNotImplemented = 120;
}

uint32_t GetUserRegistryValue(const wchar_t*, const wchar_t*, uint32_t, void*, uint32_t*) {
    return kNotImplemented;
}
uint32_t CreateUserRegistryKey(const wchar_t*, RegistryKey*) {
    return kNotImplemented;
}
uint32_t SetRegistryValue(RegistryKey, const wchar_t*, uint32_t, const void*, uint32_t) {
    return kNotImplemented;
}
uint32_t DeleteRegistryValue(RegistryKey, const wchar_t*) {
    return kNotImplemented;
}
void CloseRegistryKey(RegistryKey) {}

} // namespace os
