// 802.3 frames on the air: data frames carry them behind an LLC/SNAP header (RFC 1042, or the
// bridge-tunnel header for types 0x8137 and 0x80F3), with the addresses placed as ToDS and
// FromDS say.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "air/frames.h"
#include "air/mac_address.h"

namespace hvw::air {

struct EthernetFrame {
    MacAddress destination;
    MacAddress source;
    std::uint16_t ether_type = 0;
    std::vector<std::uint8_t> payload;
    friend bool operator==(const EthernetFrame&, const EthernetFrame&) = default;
};

// Who sends the data frame, which decides ToDS, FromDS and the address order.
enum class DataDirection {
    kToDistribution,    // station to AP: ToDS; BSSID, SA, DA
    kFromDistribution,  // AP to station: FromDS; DA, BSSID, SA
    kWithinIbss,        // neither; DA, SA, BSSID
};

std::vector<std::uint8_t> BuildDataFrame(DataDirection direction, MacAddress bssid,
                                         const EthernetFrame& frame);
// Nullopt for a body without either SNAP header, or a frame with both ToDS and FromDS.
std::optional<EthernetFrame> EthernetFromData(const FrameView& data);

// The bytes of an Ethernet II frame (no FCS), and back; nullopt when shorter than its header.
std::vector<std::uint8_t> EthernetBytes(const EthernetFrame& frame);
std::optional<EthernetFrame> ParseEthernet(std::span<const std::uint8_t> bytes);

}  // namespace hvw::air
