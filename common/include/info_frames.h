#pragma once

// Information frames: the buffer named by REG_INFO_FID holds {16-bit length L (words after it),
// 16-bit type, data}. CMD_INQUIRE names the type it asks for. Scan results carry two header
// words, then entries in the scan-entry layout below.

#include <cstdint>

inline constexpr std::uint16_t INFO_TALLIES = 0xF100;
inline constexpr std::uint16_t INFO_SCAN_RESULTS = 0xF101;
inline constexpr std::uint16_t INFO_HOST_SCAN_RESULTS = 0xF103;
inline constexpr std::uint16_t INFO_LINK_STATUS = 0xF200;

inline constexpr std::uint32_t INFO_TALLY_COUNTERS = 32;

inline constexpr std::uint32_t INFO_LENGTH_OFFSET = 0;
inline constexpr std::uint32_t INFO_TYPE_OFFSET = 2;
inline constexpr std::uint32_t INFO_DATA_OFFSET = 4;
// The most of a frame the driver reads.
inline constexpr std::uint32_t INFO_FRAME_BYTES = 2056;

// A scan-result frame of this length holds no entry (type and the two header words).
inline constexpr std::uint16_t INFO_SCAN_EMPTY_LENGTH = 3;
inline constexpr std::uint32_t INFO_SCAN_ENTRIES_OFFSET = 8;
inline constexpr std::uint16_t INFO_SCAN_ENTRY_WORDS = 31;       // INFO_SCAN_RESULTS
inline constexpr std::uint16_t INFO_HOST_SCAN_ENTRY_WORDS = 32;  // INFO_HOST_SCAN_RESULTS

// One scan entry, little-endian; a scan-result entry stops before the ATIM window.
inline constexpr std::uint32_t SCAN_ENTRY_CHANNEL = 0;
inline constexpr std::uint32_t SCAN_ENTRY_NOISE = 2;
inline constexpr std::uint32_t SCAN_ENTRY_SIGNAL = 4;
inline constexpr std::uint32_t SCAN_ENTRY_BSSID = 6;
inline constexpr std::uint32_t SCAN_ENTRY_BEACON_INTERVAL = 12;
inline constexpr std::uint32_t SCAN_ENTRY_CAPABILITY = 14;
inline constexpr std::uint32_t SCAN_ENTRY_SSID_LENGTH = 16;
inline constexpr std::uint32_t SCAN_ENTRY_SSID = 18;
inline constexpr std::uint32_t SCAN_ENTRY_SSID_BYTES = 32;
inline constexpr std::uint32_t SCAN_ENTRY_RATES = 50;  // 500 kbit/s units, bit 7 basic; 0 ends
inline constexpr std::uint32_t SCAN_ENTRY_RATES_BYTES = 10;
inline constexpr std::uint32_t SCAN_ENTRY_RATE = 60;
inline constexpr std::uint32_t SCAN_ENTRY_ATIM_WINDOW = 62;
inline constexpr std::uint32_t SCAN_ENTRY_BYTES = 64;

// Capability bits of a scan entry and of a beacon.
inline constexpr std::uint16_t CAPABILITY_ESS = 0x0001;
inline constexpr std::uint16_t CAPABILITY_IBSS = 0x0002;
inline constexpr std::uint16_t CAPABILITY_PRIVACY = 0x0010;
inline constexpr std::uint16_t CAPABILITY_SHORT_PREAMBLE = 0x0020;
inline constexpr std::uint8_t RATE_BASIC = 0x80;
