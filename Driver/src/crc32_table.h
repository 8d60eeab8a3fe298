/*
 * Fills the 256-entry table for a CRC register that shifts right: each index is bit-reversed, run
 * through eight left-shifting steps, and the result is reversed back.
 */
#pragma once

// The reflected CRC-32 table, built through the unreflected (MSB-first) form of the polynomial.

#include <array>
#include <cstddef>
#include <cstdint>

namespace hvxwnds {

inline constexpr std::uint32_t kCrc32Polynomial = 0x04C11DB7;

constexpr std::uint8_t ReflectBits(std::uint8_t value) {
    std::uint8_t reflected = 0;
    for (int bit = 0; bit < 8; ++bit) {
        reflected = static_cast<std::uint8_t>((reflected << 1) | ((value >> bit) & 1));
    }
    return reflected;
}

// Reversing each byte and taking the lowest first reverses all 32 bits: 0x00000001 becomes
// 0x80000000.
constexpr std::uint32_t Reflect32(std::uint32_t value) {
    std::uint32_t reflected = 0;
    for (int byte = 0; byte < 4; ++byte) {
        reflected = (reflected << 8) | ReflectBits(static_cast<std::uint8_t>(value >> (8 * byte)));
    }
    return reflected;
}

constexpr void BuildCrc32Table(std::array<std::uint32_t, 256>& table) {
    for (std::size_t k = 0; k < table.size(); ++k) {
        std::uint32_t crc = std::uint32_t{ReflectBits(static_cast<std::uint8_t>(k))} << 24;
        for (int step = 0; step < 8; ++step) {
            // For k = 128 the start is 0x01000000. Seven shifts bring the bit to the top, the
            // eighth drops it and leaves the polynomial, and the entry becomes 0xEDB88320.
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ kCrc32Polynomial : crc << 1;
        }
        table[k] = Reflect32(crc);
    }
}

}  // namespace hvxwnds
