#pragma once

// The controller's 60-byte receive frame descriptor in front of a received frame's body, and the
// parts of a beacon body the driver reads.

#include <cstdint>

inline constexpr std::uint32_t RX_DESC_STATUS = 0;
inline constexpr std::uint32_t RX_DESC_FRAME_CONTROL = 14;  // first byte
inline constexpr std::uint32_t RX_DESC_FRAME_FLAGS = 15;    // second byte
inline constexpr std::uint32_t RX_DESC_ADDRESS2 = 24;       // transmitter
inline constexpr std::uint32_t RX_DESC_ADDRESS3 = 30;       // a beacon's BSSID
inline constexpr std::uint32_t RX_DESC_SEQUENCE = 36;
inline constexpr std::uint32_t RX_DESC_DATA_LENGTH = 44;
inline constexpr std::uint32_t RX_DESC_BYTES = 60;  // the body follows

inline constexpr std::uint8_t FRAME_CONTROL_BEACON = 0x80;

// Beacon body: timestamp, interval, capability, then the SSID element and the supported-rates
// element right after it.
inline constexpr std::uint32_t BEACON_INTERVAL = 8;
inline constexpr std::uint32_t BEACON_CAPABILITY = 10;
inline constexpr std::uint32_t BEACON_SSID_ELEMENT = 12;
inline constexpr std::uint32_t BEACON_SSID_TEXT = 14;
