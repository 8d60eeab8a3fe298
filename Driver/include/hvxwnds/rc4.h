#pragma once

// RC4 as WEP uses it: the cipher key is the 3-byte IV followed by the secret key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace hvxwnds {

inline constexpr std::size_t kWepIvLength = 3;
inline constexpr std::size_t kWepMaxKeyLength = 16;

using WepIv = std::span<const std::uint8_t, kWepIvLength>;

// The state also records the key and IV it was scheduled from, so a cached schedule can be
// matched against a request.
struct Rc4State {
    std::uint8_t i;
    std::uint8_t j;
    std::uint8_t keyLength;
    std::array<std::uint8_t, kWepIvLength> iv;
    std::array<std::uint8_t, kWepMaxKeyLength> key;
    std::array<std::uint8_t, 256> s;
};

// key: 1 to kWepMaxKeyLength bytes.
void Rc4KeySchedule(Rc4State& state, std::span<const std::uint8_t> key, WepIv iv);

std::uint8_t Rc4Crypt(Rc4State& state);

}  // namespace hvxwnds
