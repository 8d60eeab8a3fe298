#include "hvxwnds/crc32.h"

#include <array>
#include <cstddef>

#include "crc32_table.h"

namespace hvxwnds {
namespace {

// Slice n advances the register by a byte followed by n zero bytes, so eight bytes fold in one
// step (slicing-by-8). Slice 0 is the block's own table.
using Crc32Slices = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Crc32Slices BuildSlices() {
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

constexpr Crc32Slices kSlices = BuildSlices();

std::uint32_t LoadLittleEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

}  // namespace

std::uint32_t Crc32Update(const WepKeyCache& block, std::uint32_t crc,
                          std::span<const std::uint8_t> data) {
    const auto& table = block.crcTable;
    const std::uint8_t* bytes = data.data();
    std::size_t length = data.size();
    for (; length >= 8; length -= 8, bytes += 8) {
        const std::uint32_t low = LoadLittleEndian32(bytes) ^ crc;
        const std::uint32_t high = LoadLittleEndian32(bytes + 4);
        crc = kSlices[7][low & 0xFF] ^ kSlices[6][(low >> 8) & 0xFF] ^
              kSlices[5][(low >> 16) & 0xFF] ^ kSlices[4][low >> 24] ^ kSlices[3][high & 0xFF] ^
              kSlices[2][(high >> 8) & 0xFF] ^ kSlices[1][(high >> 16) & 0xFF] ^ table[high >> 24];
    }
    for (; length > 0; --length, ++bytes) {
        crc = (crc >> 8) ^ table[(crc ^ *bytes) & 0xFF];
    }
    return crc;
}

}  // namespace hvxwnds
