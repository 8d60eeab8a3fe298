#pragma once

// AuxRecord, a piece of card memory as the auxiliary-port and flash requests carry it:
// {32-bit card address, 16-bit length in bytes, the data}, little-endian. Bit 31 of the address
// selects the port's second window. Only length / 2 whole words move.

#include <cstdint>

inline constexpr std::uint32_t AUX_RECORD_ADDRESS_OFFSET = 0;
inline constexpr std::uint32_t AUX_RECORD_LENGTH_OFFSET = 4;
inline constexpr std::uint32_t AUX_RECORD_DATA_OFFSET = 6;
inline constexpr std::uint32_t AUX_RECORD_HEADER_BYTES = 6;

inline constexpr std::uint32_t AUX_ADDRESS_SECOND_WINDOW = 0x80000000;
