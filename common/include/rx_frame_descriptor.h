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
inline constexpr std::uint32_t RX_DESC_DESTINATION = 46;  // 802.3 addresses
inline constexpr std::uint32_t RX_DESC_SOURCE = 52;
inline constexpr std::uint32_t RX_DESC_LENGTH_OR_TYPE = 58;  // big-endian
inline constexpr std::uint32_t RX_DESC_BYTES = 60;           // the body follows
inline constexpr std::uint32_t RX_DESC_SNAP_TYPE = 66;       // a SNAP body's type, big-endian

inline constexpr std::uint16_t RX_STATUS_ERROR_MASK = 0x0003;
inline constexpr std::uint16_t RX_STATUS_RFC1042 = 0x2000;        // SNAP header recognised
inline constexpr std::uint16_t RX_STATUS_BRIDGE_TUNNEL = 0x4000;  // bridge-tunnel SNAP header

inline constexpr std::uint8_t RX_FLAGS_FROM_DS = 0x02;
inline constexpr std::uint8_t RX_FLAGS_MORE_FRAGMENTS = 0x04;
inline constexpr std::uint8_t RX_FLAGS_WEP = 0x40;
inline constexpr std::uint8_t FRAME_CONTROL_DATA = 0x08;

inline constexpr std::uint8_t FRAME_CONTROL_BEACON = 0x80;

// Beacon body: timestamp, interval, capability, then the SSID element and the supported-rates
// element right after it.
inline constexpr std::uint32_t BEACON_INTERVAL = 8;
inline constexpr std::uint32_t BEACON_CAPABILITY = 10;
inline constexpr std::uint32_t BEACON_SSID_ELEMENT = 12;
inline constexpr std::uint32_t BEACON_SSID_TEXT = 14;
