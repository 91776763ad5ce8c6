// The scope guard of the seam: owns one handle of a port and gives it back with
// the port's own close call on every path out of the owner's scope, so an early
// return cannot leak it. Move-only; a null handle is never closed.
#pragma once

#include <utility>

namespace os {

template <typename Handle, auto Close> class ScopedHandle {
  public:
    ScopedHandle() = default;
    explicit ScopedHandle(Handle handle) : handle_(handle) {}
    ~ScopedHandle() { Reset(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // For a port's out parameter: closes what is held first.
    Handle* Out() {
        Reset();
        return &handle_;
    }

    // Hands the handle to an owner outside any scope, such as AppState.
    Handle Release() { return std::exchange(handle_, nullptr); }

    void Reset(Handle handle = nullptr) {
        if (handle_ != nullptr) {
            static_cast<void>(Close(handle_));
        }
        handle_ = handle;
    }

  private:
    Handle handle_ = nullptr;
};

} // namespace os
