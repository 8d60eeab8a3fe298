/*
 * Models the wired side behind an access point, with hosts that answer ARP and ICMP echo requests.
 * Frames from the access point are offered to each host, and answers go straight back through
 * Send. Both directions are appended to frames_ in the order they happen.
 */
#include "air/wired_segment.h"

#include "net/arp.h"
#include "net/icmp_echo.h"

namespace hvw::air {

std::optional<EthernetFrame> WiredHost::Answer(const EthernetFrame& frame) const {
    if (frame.destination != address && !frame.destination.IsGroup()) {
        return std::nullopt;
    }
    // ARP requests may come by broadcast, so any accepted destination will do here, while an echo
    // request must be addressed to this host itself.
    if (frame.ether_type == net::kEtherTypeArp) {
        const auto request = net::ParseArp(frame.payload);
        // A payload that does not parse gives no request and so no reply, and the host stays
        // silent.
        const auto reply = request ? net::ArpReplyTo(*request, address.bytes, ip) : std::nullopt;
        if (reply) {
            return EthernetFrame{frame.source, address, net::kEtherTypeArp, net::EncodeArp(*reply)};
        }
    } else if (frame.ether_type == net::kEtherTypeIpv4 && frame.destination == address) {
        const auto request = net::ParseIcmpEcho(frame.payload);
        const auto reply = request ? net::EchoReplyTo(*request, ip) : std::nullopt;
        if (reply) {
            return EthernetFrame{frame.source, address, net::kEtherTypeIpv4,
                                 net::EncodeIcmpEcho(*reply)};
        }
    }
    return std::nullopt;
}

EthernetFrame WiredHost::EchoRequest(MacAddress to, net::Ipv4Address to_ip, std::uint16_t sequence,
                                     std::vector<std::uint8_t> data) const {
    const net::IcmpEcho echo{ip, to_ip,          net::IcmpType::kEchoRequest, 1, sequence,
                             64, std::move(data)};
    return EthernetFrame{to, address, net::kEtherTypeIpv4, net::EncodeIcmpEcho(echo)};
}

EthernetFrame WiredHost::ArpRequest(net::Ipv4Address target) const {
    // The target's hardware address is left empty, as that is what the request asks for.
    const net::ArpPacket request{net::ArpOperation::kRequest, address.bytes, ip, {}, target};
    return EthernetFrame{MacAddress::Broadcast(), address, net::kEtherTypeArp,
                         net::EncodeArp(request)};
}

WiredSegment::WiredSegment(AccessPoint& access_point) : access_point_(access_point) {
    // The callback captures this, so the segment has to stay at its address while the access point
    // can still call it.
    access_point_.SetDistribution([this](const EthernetFrame& frame) { FromAccessPoint(frame); });
}

void WiredSegment::Send(const EthernetFrame& frame) {
    // Logged before delivery, so anything the delivery sets off appears after it.
    frames_.push_back(frame);
    access_point_.DeliverFromDistribution(frame);
}

void WiredSegment::FromAccessPoint(const EthernetFrame& frame) {
    frames_.push_back(frame);
    for (const WiredHost& host : hosts_) {
        if (const auto answer = host.Answer(frame)) {
            // Send passes the answer to the access point only; the other wired hosts are not
            // offered it.
            Send(*answer);
        }
    }
}

}  // namespace hvw::air
