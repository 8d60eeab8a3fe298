/*
 * Turns ARP packets into wire bytes and back, and forms the reply a host gives. Encoding and
 * parsing share one fixed layout with 16-bit values high byte first, so a change to a field's
 * place must be made in both. ArpReplyTo works on parsed packets only.
 */
#include "net/arp.h"

#include <algorithm>

namespace hvw::net {
namespace {

// 2 + 2 + 1 + 1 + 2 bytes of header, then 6 + 4 for the sender and 6 + 4 for the target.
constexpr std::size_t kArpLength = 28;
constexpr std::uint16_t kHardwareEthernet = 1;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Does no bounds check; the caller must know that at + 1 lies inside the span.
std::uint16_t Get16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

template <std::size_t N>
std::array<std::uint8_t, N> Take(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::array<std::uint8_t, N> out{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), N, out.begin());
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeArp(const ArpPacket& packet) {
    std::vector<std::uint8_t> out;
    Put16(out, kHardwareEthernet);
    Put16(out, kEtherTypeIpv4);
    out.push_back(6);
    out.push_back(4);
    Put16(out, static_cast<std::uint16_t>(packet.operation));
    out.insert(out.end(), packet.sender_hardware.begin(), packet.sender_hardware.end());
    out.insert(out.end(), packet.sender_ip.begin(), packet.sender_ip.end());
    out.insert(out.end(), packet.target_hardware.begin(), packet.target_hardware.end());
    out.insert(out.end(), packet.target_ip.begin(), packet.target_ip.end());
    return out;
}

std::optional<ArpPacket> ParseArp(std::span<const std::uint8_t> bytes) {
    // The length test stands first, so the reads after it stay inside the span. Longer input
    // passes, as short Ethernet frames are padded.
    if (bytes.size() < kArpLength || Get16(bytes, 0) != kHardwareEthernet ||
        Get16(bytes, 2) != kEtherTypeIpv4 || bytes[4] != 6 || bytes[5] != 4) {
        return std::nullopt;
    }
    // Checked before the cast, so a parsed packet holds one of the two named operations.
    const std::uint16_t operation = Get16(bytes, 6);
    if (operation != static_cast<std::uint16_t>(ArpOperation::kRequest) &&
        operation != static_cast<std::uint16_t>(ArpOperation::kReply)) {
        return std::nullopt;
    }
    return ArpPacket{static_cast<ArpOperation>(operation), Take<6>(bytes, 8), Take<4>(bytes, 14),
                     Take<6>(bytes, 18), Take<4>(bytes, 24)};
}

std::optional<ArpPacket> ArpReplyTo(const ArpPacket& request, HardwareAddress own_hardware,
                                    Ipv4Address own_ip) {
    if (request.operation != ArpOperation::kRequest || request.target_ip != own_ip) {
        return std::nullopt;
    }
    // The asker becomes the target, and the host's own addresses fill the sender fields, including
    // the hardware address that was asked for.
    return ArpPacket{ArpOperation::kReply, own_hardware, own_ip, request.sender_hardware,
                     request.sender_ip};
}

}  // namespace hvw::net
