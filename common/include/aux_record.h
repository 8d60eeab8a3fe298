#pragma once

// AuxRecord, a piece of card memory as the auxiliary-port and flash requests carry it:
// {32-bit card address, 16-bit length in bytes, the data}, little-endian. Bit 31 of the address
// selects the port's second window. Only length / 2 whole words move.

#include <cstdint>

#include "little_endian.h"

inline constexpr std::uint32_t AUX_RECORD_ADDRESS_OFFSET = 0;
inline constexpr std::uint32_t AUX_RECORD_LENGTH_OFFSET = 4;
inline constexpr std::uint32_t AUX_RECORD_DATA_OFFSET = 6;
inline constexpr std::uint32_t AUX_RECORD_HEADER_BYTES = 6;
inline constexpr std::uint32_t AUX_RECORD_MAX_BYTES = 0x2008;  // header and data

inline constexpr std::uint32_t AUX_ADDRESS_SECOND_WINDOW = 0x80000000;

struct AuxRecordHeader {
    std::uint32_t address = 0;
    std::uint16_t length = 0;  // data bytes; an odd last byte is not transferred
};

constexpr AuxRecordHeader LoadAuxRecordHeader(const std::uint8_t* bytes) {
    return {LoadLe32(bytes + AUX_RECORD_ADDRESS_OFFSET),
            LoadLe16(bytes + AUX_RECORD_LENGTH_OFFSET)};
}

constexpr void StoreAuxRecordHeader(const AuxRecordHeader& header, std::uint8_t* bytes) {
    StoreLe32(bytes + AUX_RECORD_ADDRESS_OFFSET, header.address);
    StoreLe16(bytes + AUX_RECORD_LENGTH_OFFSET, header.length);
}

static_assert(AUX_RECORD_DATA_OFFSET == AUX_RECORD_HEADER_BYTES);
static_assert(AUX_RECORD_MAX_BYTES - AUX_RECORD_HEADER_BYTES == 8194);
