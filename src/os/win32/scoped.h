// Scope guards for Windows handles and GDI objects: each is released on every
// path as soon as its owner goes out of scope.
#pragma once

#include <windows.h>

namespace os::win32 {

// A kernel object's HANDLE, closed with CloseHandle; INVALID_HANDLE_VALUE, which
// CreateFileW answers on failure, holds nothing. (A port's handle is held by
// os::ScopedHandle instead.)
class ScopedKernelHandle {
  public:
    explicit ScopedKernelHandle(HANDLE handle = nullptr) : handle_(handle) {}
    ~ScopedKernelHandle() { Reset(); }
    ScopedKernelHandle(const ScopedKernelHandle&) = delete;
    ScopedKernelHandle& operator=(const ScopedKernelHandle&) = delete;

    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE handle = nullptr) {
        if (Valid()) {
            CloseHandle(handle_);
        }
        handle_ = handle;
    }

  private:
    HANDLE handle_;
};

class ScopedRegKey {
  public:
    ScopedRegKey() = default;
    ~ScopedRegKey() {
        if (key_) {
            RegCloseKey(key_);
        }
    }
    ScopedRegKey(const ScopedRegKey&) = delete;
    ScopedRegKey& operator=(const ScopedRegKey&) = delete;

    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

// Memory that Windows allocated for the caller and that is released with LocalFree.
class ScopedLocalMemory {
  public:
    explicit ScopedLocalMemory(void* memory) : memory_(memory) {}
    ~ScopedLocalMemory() {
        if (memory_) {
            LocalFree(memory_);
        }
    }
    ScopedLocalMemory(const ScopedLocalMemory&) = delete;
    ScopedLocalMemory& operator=(const ScopedLocalMemory&) = delete;

  private:
    void* memory_;
};

// A GDI object created for one step and deleted after it.
class ScopedGdiObject {
  public:
    explicit ScopedGdiObject(HGDIOBJ object) : object_(object) {}
    ~ScopedGdiObject() {
        if (object_) {
            DeleteObject(object_);
        }
    }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;

    HGDIOBJ Get() const { return object_; }

  private:
    HGDIOBJ object_;
};

// Selects an object into a device context and selects the previous one back.
class ScopedSelect {
  public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelect() { SelectObject(dc_, previous_); }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace os::win32
