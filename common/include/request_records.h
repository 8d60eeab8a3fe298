#pragma once

// The payload records of the private requests with their byte layouts (little-endian, packed):
// AuxRecord (aux_record.h), MibRecord, TallyBlock, RegisterSnapshot and the fixed answers.
// RidRecord and MacCommandRecord have headers of their own.

#include <cstdint>

#include "aux_record.h"
#include "little_endian.h"

// MibRecord: {32-bit attribute, 32-bit status (driver-written), 32-bit data length, data}.
inline constexpr std::uint32_t MIB_RECORD_ATTRIBUTE_OFFSET = 0;
inline constexpr std::uint32_t MIB_RECORD_STATUS_OFFSET = 4;
inline constexpr std::uint32_t MIB_RECORD_DATA_LENGTH_OFFSET = 8;
inline constexpr std::uint32_t MIB_RECORD_DATA_OFFSET = 12;
inline constexpr std::uint32_t MIB_RECORD_HEADER_BYTES = 12;
inline constexpr std::uint32_t MIB_STATUS_SUCCESS = 0;
inline constexpr std::uint32_t MIB_STATUS_FAILURE = 1;

struct MibRecordHeader {
    std::uint32_t attribute = 0;
    std::uint32_t status = 0;
    std::uint32_t data_length = 0;
};

constexpr MibRecordHeader LoadMibRecordHeader(const std::uint8_t* bytes) {
    return {LoadLe32(bytes + MIB_RECORD_ATTRIBUTE_OFFSET),
            LoadLe32(bytes + MIB_RECORD_STATUS_OFFSET),
            LoadLe32(bytes + MIB_RECORD_DATA_LENGTH_OFFSET)};
}

constexpr void StoreMibRecordHeader(const MibRecordHeader& header, std::uint8_t* bytes) {
    StoreLe32(bytes + MIB_RECORD_ATTRIBUTE_OFFSET, header.attribute);
    StoreLe32(bytes + MIB_RECORD_STATUS_OFFSET, header.status);
    StoreLe32(bytes + MIB_RECORD_DATA_LENGTH_OFFSET, header.data_length);
}

// TallyBlock: 44 32-bit counters; 0-31 sum the tally frame's counters, 32-43 stay 0.
inline constexpr std::uint32_t TALLY_COUNT = 44;
inline constexpr std::uint32_t TALLY_FRAME_COUNTERS = 32;
inline constexpr std::uint32_t TALLY_BLOCK_BYTES = 4 * TALLY_COUNT;
inline constexpr std::uint32_t TALLY_TX_FRAMES_A = 0;
inline constexpr std::uint32_t TALLY_TX_FRAMES_B = 1;
inline constexpr std::uint32_t TALLY_TX_VOLUME_A = 3;
inline constexpr std::uint32_t TALLY_TX_VOLUME_B = 4;
inline constexpr std::uint32_t TALLY_TX_ONE_RETRY = 6;
inline constexpr std::uint32_t TALLY_TX_MORE_RETRIES = 7;
inline constexpr std::uint32_t TALLY_TX_ERRORS_A = 8;
inline constexpr std::uint32_t TALLY_TX_ERRORS_B = 9;
inline constexpr std::uint32_t TALLY_RX_FRAMES_A = 10;
inline constexpr std::uint32_t TALLY_RX_FRAMES_B = 11;
inline constexpr std::uint32_t TALLY_RX_VOLUME_A = 13;
inline constexpr std::uint32_t TALLY_RX_VOLUME_B = 14;
inline constexpr std::uint32_t TALLY_RX_ERRORS = 15;
inline constexpr std::uint32_t TALLY_RX_NO_BUFFER = 16;
inline constexpr std::uint32_t TALLY_RX_BAD_ICV = 18;

// RegisterSnapshot: 27 16-bit register values; words 14 and 17 are left as the caller had them.
inline constexpr std::uint32_t REGISTER_SNAPSHOT_WORDS = 27;
inline constexpr std::uint32_t REGISTER_SNAPSHOT_BYTES = 2 * REGISTER_SNAPSHOT_WORDS;

// FirmwareVersionCode: build << 24 | major << 16 | minor << 8 | variant.
constexpr std::uint32_t FirmwareVersionCode(std::uint8_t build, std::uint8_t major,
                                            std::uint8_t minor, std::uint8_t variant) {
    return static_cast<std::uint32_t>(build) << 24 | static_cast<std::uint32_t>(major) << 16 |
           static_cast<std::uint32_t>(minor) << 8 | variant;
}

// Fixed-size answers.
inline constexpr std::uint32_t INTERFACE_VERSION_BYTES = 4;  // {16-bit 1, 16-bit 1}
inline constexpr std::uint16_t INTERFACE_VERSION_MAJOR = 1;
inline constexpr std::uint16_t INTERFACE_VERSION_MINOR = 1;
inline constexpr std::uint32_t DRIVER_DATE_BYTES = 11;  // "Mmm dd yyyy", no NUL
inline constexpr std::uint32_t NIC_SERIAL_NUMBER_BYTES = 12;
inline constexpr std::uint32_t LINK_QUALITY_MAX = 15;

static_assert(MIB_RECORD_DATA_OFFSET == MIB_RECORD_HEADER_BYTES);
static_assert(TALLY_BLOCK_BYTES == 176);
static_assert(REGISTER_SNAPSHOT_BYTES == 54);
static_assert(FirmwareVersionCode(0x12, 1, 3, 4) == 0x12010304);
