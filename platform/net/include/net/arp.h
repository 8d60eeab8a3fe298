// ARP for IPv4 over Ethernet (RFC 826): the 28-byte request and reply bodies.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/ipv4.h"

namespace hvw::net {

enum class ArpOperation : std::uint16_t { kRequest = 1, kReply = 2 };

struct ArpPacket {
    ArpOperation operation = ArpOperation::kRequest;
    HardwareAddress sender_hardware{};
    Ipv4Address sender_ip{};
    HardwareAddress target_hardware{};  // zero in a request
    Ipv4Address target_ip{};
    friend bool operator==(const ArpPacket&, const ArpPacket&) = default;
};

std::vector<std::uint8_t> EncodeArp(const ArpPacket& packet);
// Nullopt unless Ethernet/IPv4 with a request or reply operation; trailing padding is ignored.
std::optional<ArpPacket> ParseArp(std::span<const std::uint8_t> bytes);
// The reply a host owning `own_ip` at `own_hardware` gives to `request`, if it is asked.
std::optional<ArpPacket> ArpReplyTo(const ArpPacket& request, HardwareAddress own_hardware,
                                    Ipv4Address own_ip);

}  // namespace hvw::net
