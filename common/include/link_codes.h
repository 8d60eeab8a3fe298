#pragma once

// The controller's link codes (data word 0 of an INFO_LINK_STATUS frame) and the port status
// (RID_PORT_STATUS) that stands with each, written down once for the card, the driver and the
// tests. The driver tests the codes 2 to 5.

#include <cstdint>

inline constexpr std::uint16_t LINK_CODE_CONNECTED = 1;
inline constexpr std::uint16_t LINK_CODE_DISCONNECTED = 2;
inline constexpr std::uint16_t LINK_CODE_NETWORK_CHANGED = 3;  // joined another network
inline constexpr std::uint16_t LINK_CODE_OUT_OF_RANGE = 4;
inline constexpr std::uint16_t LINK_CODE_IN_RANGE = 5;  // back after out of range
inline constexpr std::uint16_t LINK_CODE_JOIN_FAILED = 6;

// RID_PORT_STATUS: the driver takes 3 and 4 as connected, 2 and 5 as searching, any other as
// not connected.
inline constexpr std::uint16_t PORT_STATUS_DISABLED = 1;
inline constexpr std::uint16_t PORT_STATUS_SEARCHING = 2;
inline constexpr std::uint16_t PORT_STATUS_CONNECTED = 3;
inline constexpr std::uint16_t PORT_STATUS_IBSS_RUNNING = 4;
inline constexpr std::uint16_t PORT_STATUS_OUT_OF_RANGE = 5;
inline constexpr std::uint16_t PORT_STATUS_JOIN_FAILED = 6;

constexpr std::uint16_t PortStatusForLinkCode(std::uint16_t code) {
    switch (code) {
        case LINK_CODE_CONNECTED:
        case LINK_CODE_NETWORK_CHANGED:
        case LINK_CODE_IN_RANGE:
            return PORT_STATUS_CONNECTED;
        case LINK_CODE_DISCONNECTED:
            return PORT_STATUS_SEARCHING;
        case LINK_CODE_OUT_OF_RANGE:
            return PORT_STATUS_OUT_OF_RANGE;
        default:
            return PORT_STATUS_JOIN_FAILED;
    }
}
