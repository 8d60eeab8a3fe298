#pragma once

// RidRecord, one configuration or information record as it crosses the card and the private
// requests: {16-bit length L = words after it (the rid and the data), 16-bit rid, L - 1 data
// words}, 2L + 2 bytes, little-endian.

#include <cstdint>

inline constexpr std::uint32_t RID_RECORD_LENGTH_OFFSET = 0;
inline constexpr std::uint32_t RID_RECORD_RID_OFFSET = 2;
inline constexpr std::uint32_t RID_RECORD_DATA_OFFSET = 4;
inline constexpr std::uint32_t RID_RECORD_HEADER_BYTES = 4;

// Bytes a record of length L occupies, its header included.
constexpr std::uint32_t RidRecordBytes(std::uint16_t length) {
    return 2u * length + 2u;
}
// The length word of a record with data_words data words.
constexpr std::uint16_t RidRecordLength(std::uint16_t data_words) {
    return static_cast<std::uint16_t>(data_words + 1);
}
