#pragma once

// Information frames: the buffer named by REG_INFO_FID holds {16-bit length L (words after it),
// 16-bit type, data}. CMD_INQUIRE names the type it asks for.

#include <cstdint>

inline constexpr std::uint16_t INFO_TALLIES = 0xF100;
inline constexpr std::uint16_t INFO_SCAN_RESULTS = 0xF101;
inline constexpr std::uint16_t INFO_HOST_SCAN_RESULTS = 0xF103;
inline constexpr std::uint16_t INFO_LINK_STATUS = 0xF200;

inline constexpr std::uint32_t INFO_TALLY_COUNTERS = 32;
