/*
 * Builds and reads IPv4 datagrams that carry an ICMP echo, and turns a request into its reply.
 * Encoding and parsing mirror each other: one stores checksums over the IPv4 header and the ICMP
 * message, the other accepts a datagram only when both verify. The functions share no state, and a
 * refused input comes back as an empty optional.
 */
#include "net/icmp_echo.h"

#include <algorithm>

#include "net/internet_checksum.h"

namespace hvw::net {
namespace {

constexpr std::size_t kIpv4HeaderLength = 20;
constexpr std::size_t kIcmpEchoHeaderLength = 8;
constexpr std::uint8_t kProtocolIcmp = 1;
// The don't-fragment bit, 0x4000, lies outside the mask, so a datagram carrying it still parses.
constexpr std::uint16_t kFragmentMask = 0x3FFF;  // more-fragments flag and offset

void Put16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value >> 8);
    out[at + 1] = static_cast<std::uint8_t>(value);
}

std::uint16_t Get16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

}  // namespace

std::vector<std::uint8_t> EncodeIcmpEcho(const IcmpEcho& echo) {
    const std::size_t total = kIpv4HeaderLength + kIcmpEchoHeaderLength + echo.data.size();
    std::vector<std::uint8_t> out(total);
    std::span<std::uint8_t> bytes(out);
    // Version 4 in the high half, header length 5 in the low: 5 words of 4 bytes make the 20-byte
    // header.
    bytes[0] = 0x45;
    Put16(bytes, 2, static_cast<std::uint16_t>(total));
    Put16(bytes, 4, echo.sequence);  // identification: any value, unique enough per datagram
    bytes[8] = echo.time_to_live;
    bytes[9] = kProtocolIcmp;
    std::copy(echo.source.begin(), echo.source.end(), out.begin() + 12);
    std::copy(echo.destination.begin(), echo.destination.end(), out.begin() + 16);
    // Summed once the other header fields are in place and while bytes 10 and 11 are still zero
    // from the vector's construction; a field written later would invalidate it.
    Put16(bytes, 10, InternetChecksum(bytes.first(kIpv4HeaderLength)));
    auto icmp = bytes.subspan(kIpv4HeaderLength);
    icmp[0] = static_cast<std::uint8_t>(echo.type);
    Put16(icmp, 4, echo.identifier);
    Put16(icmp, 6, echo.sequence);
    std::copy(echo.data.begin(), echo.data.end(), icmp.begin() + kIcmpEchoHeaderLength);
    Put16(icmp, 2, InternetChecksum(icmp));
    return out;
}

std::optional<IcmpEcho> ParseIcmpEcho(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < kIpv4HeaderLength || (datagram[0] >> 4) != 4) {
        return std::nullopt;
    }
    const std::size_t header = static_cast<std::size_t>(datagram[0] & 0x0F) * 4;
    const std::size_t total = Get16(datagram, 2);
    // Order matters: the length tests prove that header + 8 <= total <= datagram.size(), which
    // keeps first(header) and the later subspan in range.
    if (header < kIpv4HeaderLength || total > datagram.size() ||
        total < header + kIcmpEchoHeaderLength || datagram[9] != kProtocolIcmp ||
        (Get16(datagram, 6) & kFragmentMask) != 0 ||
        InternetChecksum(datagram.first(header)) != 0) {
        return std::nullopt;
    }
    // Cut at the datagram's own length, so Ethernet padding does not end up in the echo data.
    const auto icmp = datagram.subspan(header, total - header);
    if ((icmp[0] != static_cast<std::uint8_t>(IcmpType::kEchoReply) &&
         icmp[0] != static_cast<std::uint8_t>(IcmpType::kEchoRequest)) ||
        icmp[1] != 0 || InternetChecksum(icmp) != 0) {
        return std::nullopt;
    }
    IcmpEcho echo;
    std::copy_n(datagram.begin() + 12, 4, echo.source.begin());
    std::copy_n(datagram.begin() + 16, 4, echo.destination.begin());
    echo.type = static_cast<IcmpType>(icmp[0]);
    echo.identifier = Get16(icmp, 4);
    echo.sequence = Get16(icmp, 6);
    echo.time_to_live = datagram[8];
    echo.data.assign(icmp.begin() + kIcmpEchoHeaderLength, icmp.end());
    return echo;
}

std::optional<IcmpEcho> EchoReplyTo(const IcmpEcho& request, Ipv4Address own_ip) {
    if (request.type != IcmpType::kEchoRequest || request.destination != own_ip) {
        return std::nullopt;
    }
    IcmpEcho reply = request;
    reply.type = IcmpType::kEchoReply;
    reply.source = own_ip;
    // Read from the request, because reply.source has already been overwritten.
    reply.destination = request.source;
    reply.time_to_live = 64;
    return reply;
}

}  // namespace hvw::net
