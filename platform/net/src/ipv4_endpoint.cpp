/*
 * Answers ARP and ICMP echo for one address pair and sends pings of its own, passing finished
 * Ethernet frames to the sender callback. A ping to an unresolved address waits in held_ while an
 * ARP request goes out; an ARP packet aimed at this address fills the cache and releases the
 * echoes waiting for its sender. Incoming echo replies are collected, while requests are answered
 * at once.
 */
#include "net/ipv4_endpoint.h"

#include <algorithm>

#include "net/arp.h"

namespace hvw::net {
namespace {

constexpr std::size_t kEthernetHeaderLength = 14;
constexpr HardwareAddress kBroadcast{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::size_t kEthernetMinimumPayload = 46;

}  // namespace

Ipv4Endpoint::Ipv4Endpoint(HardwareAddress hardware, Ipv4Address ip, FrameSender send)
    : hardware_(hardware), ip_(ip), send_(std::move(send)) {}

void Ipv4Endpoint::Receive(std::span<const std::uint8_t> frame) {
    if (frame.size() < kEthernetHeaderLength) {
        return;
    }
    HardwareAddress destination{};
    HardwareAddress source{};
    std::copy_n(frame.begin(), 6, destination.begin());
    std::copy_n(frame.begin() + 6, 6, source.begin());
    // Unicast to this adapter and broadcast pass; other destinations, multicast included, are
    // dropped. Of broadcast frames, just ARP is handled further down.
    if (destination != hardware_ && destination != kBroadcast) {
        return;
    }
    const auto type = static_cast<std::uint16_t>((frame[12] << 8) | frame[13]);
    const auto body = frame.subspan(kEthernetHeaderLength);
    if (type == kEtherTypeArp) {
        OnArp(body);
    } else if (type == kEtherTypeIpv4 && destination == hardware_) {
        OnIpv4(source, body);
    }
}

void Ipv4Endpoint::Ping(Ipv4Address to, std::uint16_t identifier, std::uint16_t sequence,
                        std::size_t size) {
    IcmpEcho echo{ip_, to, IcmpType::kEchoRequest, identifier, sequence, 64, {}};
    echo.data.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The pattern wraps every 256 bytes: byte 255 holds 0xFF and byte 256 holds 0 again.
        echo.data[i] = static_cast<std::uint8_t>(i);
    }
    if (const auto known = arp_cache_.find(to); known != arp_cache_.end()) {
        SendEthernet(known->second, kEtherTypeIpv4, EncodeIcmpEcho(echo));
        return;
    }
    // Held before the request leaves, so an answer delivered from within the sender callback
    // already finds it. Each ping to an unresolved address broadcasts a request of its own.
    held_.push_back(std::move(echo));
    SendEthernet(kBroadcast, kEtherTypeArp,
                 EncodeArp({ArpOperation::kRequest, hardware_, ip_, {}, to}));
}

void Ipv4Endpoint::OnArp(std::span<const std::uint8_t> body) {
    const auto packet = ParseArp(body);
    if (!packet) {
        return;
    }
    // RFC 826: refresh a known sender; learn a new one only when the packet is for us.
    const bool for_us = packet->target_ip == ip_;
    if (for_us || arp_cache_.contains(packet->sender_ip)) {
        arp_cache_[packet->sender_ip] = packet->sender_hardware;
    }
    if (const auto reply = ArpReplyTo(*packet, hardware_, ip_)) {
        SendEthernet(packet->sender_hardware, kEtherTypeArp, EncodeArp(*reply));
    }
    if (for_us) {
        // The cache entry was written above under the same condition, which SendHeld relies on. A
        // request from the peer releases held echoes just as a reply does.
        SendHeld(packet->sender_ip);
    }
}

void Ipv4Endpoint::OnIpv4(const HardwareAddress& from, std::span<const std::uint8_t> body) {
    const auto echo = ParseIcmpEcho(body);
    if (!echo || echo->destination != ip_) {
        return;
    }
    if (echo->type == IcmpType::kEchoReply) {
        // Kept whatever its identifier and sequence; nothing is matched against earlier pings.
        echo_replies_.push_back(*echo);
    } else if (const auto reply = EchoReplyTo(*echo, ip_)) {
        // Goes back to the hardware address the frame came from, so answering needs no cache
        // entry.
        SendEthernet(from, kEtherTypeIpv4, EncodeIcmpEcho(*reply));
    }
}

void Ipv4Endpoint::SendHeld(Ipv4Address resolved) {
    // at() throws for an unknown address, so the caller must have cached it first.
    const HardwareAddress to = arp_cache_.at(resolved);
    std::vector<IcmpEcho> still_held;
    for (IcmpEcho& echo : held_) {
        if (echo.destination == resolved) {
            SendEthernet(to, kEtherTypeIpv4, EncodeIcmpEcho(echo));
        } else {
            // Echoes for other addresses stay held in their original order.
            still_held.push_back(std::move(echo));
        }
    }
    held_ = std::move(still_held);
}

// Short payloads are padded to the Ethernet minimum, as an adapter's stack does.
void Ipv4Endpoint::SendEthernet(const HardwareAddress& to, std::uint16_t type,
                                const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> frame(to.begin(), to.end());
    frame.insert(frame.end(), hardware_.begin(), hardware_.end());
    frame.push_back(static_cast<std::uint8_t>(type >> 8));
    frame.push_back(static_cast<std::uint8_t>(type));
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The minimum is 14 + 46 = 60 bytes: a 28-byte ARP body gives 42, and resize adds 18 zeros.
    // Longer frames keep their size.
    frame.resize(std::max(frame.size(), kEthernetHeaderLength + kEthernetMinimumPayload));
    send_(std::move(frame));
}

}  // namespace hvw::net
