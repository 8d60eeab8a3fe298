#pragma once

// Clearing that the optimiser may not drop although the memory is not read again.

#include <cstddef>
#include <cstring>

namespace hvxwnds {

inline void SecureZero(void* memory, std::size_t size) {
    std::memset(memory, 0, size);
    __asm__ __volatile__("" : : "r"(memory) : "memory");
}

}  // namespace hvxwnds
