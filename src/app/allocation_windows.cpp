// The executable's allocation without the C++ runtime's exception support. The
// program throws nothing and is built without exceptions; the frame-time
// verdict it shares with framestats keeps its tables in standard containers,
// whose allocation and size checks would otherwise link the runtime's throwing
// operator new and its exception classes, type information and demangler
// (about 180 KB). A failed allocation ends the process, as an uncaught
// exception would.
#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        std::abort();
    }
    return memory;
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}

// The containers' checks call these runtime functions, which would throw.
namespace std {
void __throw_length_error(const char* /*what*/) {
    std::abort();
}
void __throw_bad_alloc() {
    std::abort();
}
void __throw_bad_array_new_length() {
    std::abort();
}
} // namespace std
