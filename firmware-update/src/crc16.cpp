/*
 * Computes the reflected CRC-16 with polynomial 0xA001 bytewise through a table built at compile
 * time, taking the running value as a parameter so that data can be fed in pieces.
 */
#include <array>

#include "romsmith/pda_list.h"

namespace romsmith {

namespace {

constexpr std::array<WORD, 256> MakeTable() {
    std::array<WORD, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        table[i] = static_cast<WORD>(crc);
    }
    return table;
}

constexpr std::array<WORD, 256> kTable = MakeTable();

}  // namespace

WORD Crc16(WORD crc, const BYTE* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // From crc 0, the byte 0x01 gives 0xC0C1.
        crc = static_cast<WORD>(kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8));
    }
    return crc;
}

}  // namespace romsmith
