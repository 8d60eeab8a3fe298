// ICMP echo request and reply (RFC 792) inside an IPv4 datagram (RFC 791) without options or
// fragments: what ping sends and what a host answers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/ipv4.h"

namespace hvw::net {

enum class IcmpType : std::uint8_t { kEchoReply = 0, kEchoRequest = 8 };

struct IcmpEcho {
    Ipv4Address source{};
    Ipv4Address destination{};
    IcmpType type = IcmpType::kEchoRequest;
    std::uint16_t identifier = 0;
    std::uint16_t sequence = 0;
    std::uint8_t time_to_live = 64;
    std::vector<std::uint8_t> data;
    friend bool operator==(const IcmpEcho&, const IcmpEcho&) = default;
};

// The whole IPv4 datagram, both checksums filled in.
std::vector<std::uint8_t> EncodeIcmpEcho(const IcmpEcho& echo);
// Nullopt unless an unfragmented IPv4 ICMP echo whose header and ICMP checksums hold.
std::optional<IcmpEcho> ParseIcmpEcho(std::span<const std::uint8_t> datagram);
// The reply to an echo request: addresses swapped, identifier, sequence and data kept.
std::optional<IcmpEcho> EchoReplyTo(const IcmpEcho& request, Ipv4Address own_ip);

}  // namespace hvw::net
