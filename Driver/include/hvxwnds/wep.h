#pragma once

// WEP encryption and decryption: RC4 keyed by IV and key, with the complemented CRC-32 of the
// plaintext as integrity check value (ICV), appended little-endian and encrypted with it.

#include <cstddef>
#include <cstdint>
#include <span>

#include "hvxwnds/rc4.h"
#include "hvxwnds/wep_key_cache.h"

namespace hvxwnds {

inline constexpr std::size_t kWepIcvLength = 4;

// Encrypts input into output, which holds input.size() bytes, 4 more with appendIcv. The CRC
// accumulator runs over the plaintext. Input and output may be the same place, or output may
// start below input.
void WepEncrypt(WepKeyCache& block, std::span<const std::uint8_t> key, WepIv iv,
                std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                std::uint32_t& crc, bool appendIcv);

// Decrypts input into output. With checkIcv the input's last 4 bytes are the ICV, output receives
// the bytes before them and the result says whether the ICV matches (false for an input too short
// to hold one); without it all of input is data and the result is true. Same overlap rules.
bool WepDecrypt(WepKeyCache& block, std::span<const std::uint8_t> key, WepIv iv,
                std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                std::uint32_t& crc, bool checkIcv);

}  // namespace hvxwnds
