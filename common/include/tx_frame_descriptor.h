#pragma once

// The controller's transmit frame descriptor: the 60-byte header the driver writes in front of a
// frame body in a transmit buffer.

#include <cstdint>

inline constexpr std::uint16_t TX_DESC_BYTES = 60;
inline constexpr std::uint16_t TX_DESC_STATUS = 0;
inline constexpr std::uint16_t TX_DESC_RATE = 11;  // 100 kbit/s units; 0: the controller chooses
inline constexpr std::uint16_t TX_DESC_TX_CONTROL = 12;
inline constexpr std::uint16_t TX_DESC_FRAME_CONTROL = 14;
inline constexpr std::uint16_t TX_DESC_ADDRESS1 = 18;
inline constexpr std::uint16_t TX_DESC_ADDRESS2 = 24;
inline constexpr std::uint16_t TX_DESC_ADDRESS3 = 30;
inline constexpr std::uint16_t TX_DESC_DATA_LENGTH = 44;
inline constexpr std::uint16_t TX_DESC_DEST = 46;
inline constexpr std::uint16_t TX_DESC_SOURCE = 52;
inline constexpr std::uint16_t TX_DESC_LENGTH_BE = 58;

inline constexpr std::uint16_t TX_CONTROL_DEFAULT = 0x0008;
inline constexpr std::uint16_t TX_FC_DATA = 0x0008;
inline constexpr std::uint16_t TX_FC_TO_DS = 0x0100;
inline constexpr std::uint16_t TX_FC_WEP = 0x4000;
