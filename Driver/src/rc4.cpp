#include "hvxwnds/rc4.h"

#include <algorithm>
#include <utility>

#include "rc4_stream.h"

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

    auto& s = state.s;
    for (std::size_t k = 0; k < s.size(); ++k) {
        s[k] = static_cast<std::uint8_t>(k);
    }
    std::uint8_t j = 0;
    std::size_t keyIndex = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        j = static_cast<std::uint8_t>(j + s[i] + cipherKey[keyIndex]);
        std::swap(s[i], s[j]);
        if (++keyIndex == cipherKeyLength) {
            keyIndex = 0;
        }
    }
    state.i = 0;
    state.j = 0;
}

std::uint8_t Rc4Crypt(Rc4State& state) {
    auto& s = state.s;
    state.i = static_cast<std::uint8_t>(state.i + 1);
    state.j = static_cast<std::uint8_t>(state.j + s[state.i]);
    std::swap(s[state.i], s[state.j]);
    return s[static_cast<std::uint8_t>(s[state.i] + s[state.j])];
}

void Rc4XorStream(Rc4State& state, const std::uint8_t* input, std::uint8_t* output,
                  std::size_t length) {
    std::uint8_t* s = state.s.data();
    std::uint8_t i = state.i;
    std::uint8_t j = state.j;
    for (std::size_t k = 0; k < length; ++k) {
        i = static_cast<std::uint8_t>(i + 1);
        const std::uint8_t x = s[i];
        j = static_cast<std::uint8_t>(j + x);
        const std::uint8_t y = s[j];
        s[i] = y;
        s[j] = x;
        output[k] = input[k] ^ s[static_cast<std::uint8_t>(x + y)];
    }
    state.i = i;
    state.j = j;
}

}  // namespace hvxwnds
