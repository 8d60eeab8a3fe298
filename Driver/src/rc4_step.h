#pragma once

#include <cstdint>

namespace hvxwnds {

// One step of the RC4 generator over the permutation s. The caller keeps i and j (0..255) in
// full-width registers inside its loops, which spares a byte extension per step.
inline std::uint8_t Rc4Step(std::uint8_t* s, unsigned& i, unsigned& j) {
    i = (i + 1) & 0xFF;
    const unsigned x = s[i];
    j = (j + x) & 0xFF;
    const unsigned y = s[j];
    s[j] = static_cast<std::uint8_t>(x);
    s[i] = static_cast<std::uint8_t>(y);
    return s[(x + y) & 0xFF];
}

}  // namespace hvxwnds
