#pragma once

// MAC controller command codes, written to REG_COMMAND after their parameters.

#include <cstdint>

inline constexpr std::uint16_t CMD_INITIALIZE = 0x0000;
inline constexpr std::uint16_t CMD_ENABLE = 0x0001;
inline constexpr std::uint16_t CMD_DISABLE = 0x0002;
inline constexpr std::uint16_t CMD_ALLOCATE = 0x000A;          // param0: buffer size in bytes
inline constexpr std::uint16_t CMD_TRANSMIT_RECLAIM = 0x010B;  // param0: buffer id
inline constexpr std::uint16_t CMD_INQUIRE = 0x0011;           // param0: information type
inline constexpr std::uint16_t CMD_ACCESS_READ = 0x0021;       // param0: record id
inline constexpr std::uint16_t CMD_ACCESS_WRITE = 0x0121;      // param0: record id
// param0/param1: card address low/high word, param2: byte count.
inline constexpr std::uint16_t CMD_DOWNLOAD = 0x0222;
inline constexpr std::uint16_t CMD_PROGRAM = 0x0322;  // parameters 0, 0, 0
