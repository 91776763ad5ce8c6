// The one place where the seam's opaque handles become Windows handles and back.
#pragma once

#include <windows.h>

#include <cstdio>

#include "os/file.h"
#include "os/gpu_counter.h"
#include "os/os_types.h"
#include "os/process.h"
#include "os/registry.h"

namespace os::win32 {

inline HWND Native(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}
inline HDC Native(DeviceContext dc) {
    return reinterpret_cast<HDC>(dc);
}
inline HFONT Native(FontHandle font) {
    return reinterpret_cast<HFONT>(font);
}
inline HKEY Native(RegistryKey key) {
    return reinterpret_cast<HKEY>(key);
}
inline std::FILE* Native(FileHandle file) {
    return reinterpret_cast<std::FILE*>(file);
}
inline HANDLE Native(PdhQuery query) { // PDH_HQUERY
    return reinterpret_cast<HANDLE>(query);
}
inline HANDLE Native(PdhCounter counter) { // PDH_HCOUNTER
    return reinterpret_cast<HANDLE>(counter);
}
inline HANDLE Native(ProcessHandle process) {
    return reinterpret_cast<HANDLE>(process);
}
inline HANDLE Native(ProcessSnapshot snapshot) {
    return reinterpret_cast<HANDLE>(snapshot);
}
inline HANDLE Native(AccessToken token) {
    return reinterpret_cast<HANDLE>(token);
}

// A Windows handle as the seam's handle of that kind.
template <typename Handle, typename NativeHandle> Handle Opaque(NativeHandle native) {
    return reinterpret_cast<Handle>(native);
}

} // namespace os::win32
