#include "os/win32/system32.h"

namespace os::win32 {

FARPROC FindSystem32Function(const wchar_t* dllName, const char* functionName) {
    // The module stays loaded for the rest of the process; loading it again only
    // takes another reference.
    HMODULE module = LoadLibraryExW(dllName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) {
        return nullptr;
    }
    return GetProcAddress(module, functionName);
}

} // namespace os::win32
