// Memory from std::malloc, freed on every path out of its owner's scope. The
// program allocates with malloc where a failed allocation is an answer
// ("Unavailable", a refused file) rather than an exception.
#pragma once

#include <cstdlib>
#include <memory>

struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
};

template <typename T> using ScopedMemory = std::unique_ptr<T, FreeMemory>;
