#pragma once

// Slicing-by-8 CRC-32: slice n advances the register by a byte followed by n zero bytes, so eight
// bytes fold in one step. Slice 0 is the block's own table; the others are constants.

#include <array>
#include <cstddef>
#include <cstdint>

#include "crc32_table.h"

namespace hvxwnds {

using Crc32Table = std::array<std::uint32_t, 256>;
using Crc32Slices = std::array<Crc32Table, 8>;

constexpr Crc32Slices BuildCrc32Slices() {
    Crc32Slices slices{};
    BuildCrc32Table(slices[0]);
    for (std::size_t n = 1; n < slices.size(); ++n) {
        for (std::size_t k = 0; k < 256; ++k) {
            const std::uint32_t previous = slices[n - 1][k];
            slices[n][k] = (previous >> 8) ^ slices[0][previous & 0xFF];
        }
    }
    return slices;
}

inline constexpr Crc32Slices kCrc32Slices = BuildCrc32Slices();

inline std::uint32_t Crc32FoldByte(const Crc32Table& table, std::uint32_t crc, std::uint8_t byte) {
    return (crc >> 8) ^ table[(crc ^ byte) & 0xFF];
}

inline std::uint32_t LoadLittleEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

inline std::uint32_t Crc32FoldEight(const Crc32Table& table, std::uint32_t crc,
                                    const std::uint8_t* bytes) {
    const std::uint32_t low = LoadLittleEndian32(bytes) ^ crc;
    const std::uint32_t high = LoadLittleEndian32(bytes + 4);
    const auto& t = kCrc32Slices;
    return t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
           t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^
           table[high >> 24];
}

}  // namespace hvxwnds
