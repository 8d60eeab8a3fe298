/*
 * Advances a CRC-32 register over a span, eight bytes at a time and then singly. It neither
 * presets nor inverts the register, so data may be fed in pieces.
 */
#include "hvxwnds/crc32.h"

#include "crc32_slices.h"

namespace hvxwnds {

std::uint32_t Crc32Update(const WepKeyCache& block, std::uint32_t crc,
                          std::span<const std::uint8_t> data) {
    const std::uint8_t* bytes = data.data();
    std::size_t length = data.size();
    for (; length >= 8; length -= 8, bytes += 8) {
        crc = Crc32FoldEight(block.crcTable, crc, bytes);
    }
    for (; length > 0; --length, ++bytes) {
        crc = Crc32FoldByte(block.crcTable, crc, *bytes);
    }
    return crc;
}

}  // namespace hvxwnds
