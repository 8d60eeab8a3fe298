#include "hvxwnds/rc4.h"

#include <algorithm>

#include "rc4_step.h"

namespace hvxwnds {

void Rc4KeySchedule(Rc4State& state, std::span<const std::uint8_t> key, WepIv iv) {
    state.keyLength = static_cast<std::uint8_t>(key.size());
    std::ranges::copy(iv, state.iv.begin());
    state.key.fill(0);
    std::ranges::copy(key, state.key.begin());

    std::array<std::uint8_t, kWepIvLength + kWepMaxKeyLength> cipherKey{};
    std::ranges::copy(iv, cipherKey.begin());
    std::ranges::copy(key, cipherKey.begin() + kWepIvLength);
    const std::size_t cipherKeyLength = kWepIvLength + key.size();

    // The swaps run on a word-wide copy: byte stores followed at once by loads of a neighbouring
    // byte stall the store forwarding, and the schedule is nothing but such pairs.
    std::array<std::uint32_t, 256> wide;
    for (std::size_t k = 0; k < wide.size(); ++k) {
        wide[k] = static_cast<std::uint32_t>(k);
    }
    unsigned j = 0;
    std::size_t keyIndex = 0;
#pragma GCC unroll 4
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const std::uint32_t x = wide[i];
        j = (j + x + cipherKey[keyIndex]) & 0xFF;
        wide[i] = wide[j];
        wide[j] = x;
        keyIndex = keyIndex + 1 == cipherKeyLength ? 0 : keyIndex + 1;
    }
    for (std::size_t k = 0; k < wide.size(); ++k) {
        state.s[k] = static_cast<std::uint8_t>(wide[k]);
    }
    state.i = 0;
    state.j = 0;
}

std::uint8_t Rc4Crypt(Rc4State& state) {
    unsigned i = state.i;
    unsigned j = state.j;
    const std::uint8_t byte = Rc4Step(state.s.data(), i, j);
    state.i = static_cast<std::uint8_t>(i);
    state.j = static_cast<std::uint8_t>(j);
    return byte;
}

}  // namespace hvxwnds
