/*
 * Converts between Ethernet frames and 802.11 data frames, and between EthernetFrame and its wire
 * bytes. BuildDataFrame chooses the address order from the direction and puts an eight-byte SNAP
 * header before the payload; EthernetFromData undoes both, reading the direction back from the two
 * DS flags. Nothing here encrypts, fragments or adds an FCS, so a received body must be decrypted
 * and joined first.
 */
#include "air/data_frames.h"

#include <algorithm>
#include <array>

namespace hvw::air {
namespace {

constexpr std::array<std::uint8_t, 6> kRfc1042 = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00};
constexpr std::array<std::uint8_t, 6> kBridgeTunnel = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0xF8};
constexpr std::size_t kSnapLength = kRfc1042.size() + 2;

// The two types that bridges must not turn back into 802.3 length frames on the way out.
bool NeedsBridgeTunnel(std::uint16_t ether_type) {
    return ether_type == 0x8137 || ether_type == 0x80F3;
}

// Asks for all eight bytes, although only six are compared, so that EthernetFromData can read the
// type at 6 and 7 without another check.
bool StartsWith(std::span<const std::uint8_t> body, const std::array<std::uint8_t, 6>& snap) {
    return body.size() >= kSnapLength && std::equal(snap.begin(), snap.end(), body.begin());
}
constexpr std::size_t kEthernetHeaderLength = 14;

}  // namespace

std::vector<std::uint8_t> BuildDataFrame(DataDirection direction, MacAddress bssid,
                                         const EthernetFrame& frame) {
    MacHeader header;
    header.control = {FrameType::kData, subtype::kData, 0};
    // Address 1 is the receiver, address 2 the transmitter, and address 3 whichever of source,
    // destination or BSSID is left.
    switch (direction) {
        case DataDirection::kToDistribution:
            header.control.flags = fc_flag::kToDs;
            header.address1 = bssid;
            header.address2 = frame.source;
            header.address3 = frame.destination;
            break;
        case DataDirection::kFromDistribution:
            header.control.flags = fc_flag::kFromDs;
            header.address1 = frame.destination;
            header.address2 = bssid;
            header.address3 = frame.source;
            break;
        case DataDirection::kWithinIbss:
            header.address1 = frame.destination;
            header.address2 = frame.source;
            header.address3 = bssid;
            break;
    }
    // An ether type of 0x0800 gives AA AA 03 00 00 00 08 00 ahead of the payload.
    const auto& snap = NeedsBridgeTunnel(frame.ether_type) ? kBridgeTunnel : kRfc1042;
    std::vector<std::uint8_t> body(snap.begin(), snap.end());
    body.push_back(static_cast<std::uint8_t>(frame.ether_type >> 8));
    body.push_back(static_cast<std::uint8_t>(frame.ether_type));
    body.insert(body.end(), frame.payload.begin(), frame.payload.end());
    return BuildFrame(header, body);
}

std::optional<EthernetFrame> EthernetFromData(const FrameView& data) {
    const MacHeader& header = data.header;
    const std::uint8_t ds = header.control.flags & (fc_flag::kToDs | fc_flag::kFromDs);
    if (ds == (fc_flag::kToDs | fc_flag::kFromDs) ||
        (!StartsWith(data.body, kRfc1042) && !StartsWith(data.body, kBridgeTunnel))) {
        return std::nullopt;
    }
    EthernetFrame frame;
    // With neither flag set, as within an IBSS, addresses 1 and 2 are the destination and source
    // directly; four-address frames were refused above.
    frame.destination = ds == fc_flag::kToDs ? header.address3 : header.address1;
    frame.source = ds == fc_flag::kFromDs ? header.address3 : header.address2;
    frame.ether_type = static_cast<std::uint16_t>((data.body[6] << 8) | data.body[7]);
    frame.payload.assign(data.body.begin() + kSnapLength, data.body.end());
    return frame;
}

// The result is not padded to a minimum length and carries no FCS.
std::vector<std::uint8_t> EthernetBytes(const EthernetFrame& frame) {
    std::vector<std::uint8_t> out(frame.destination.bytes.begin(), frame.destination.bytes.end());
    out.insert(out.end(), frame.source.bytes.begin(), frame.source.bytes.end());
    out.push_back(static_cast<std::uint8_t>(frame.ether_type >> 8));
    out.push_back(static_cast<std::uint8_t>(frame.ether_type));
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    return out;
}

std::optional<EthernetFrame> ParseEthernet(std::span<const std::uint8_t> bytes) {
    // Destination is at 0, source at 6 and type at 12; exactly 14 bytes is valid and gives an
    // empty payload.
    if (bytes.size() < kEthernetHeaderLength) {
        return std::nullopt;
    }
    return EthernetFrame{MacAddress::From(bytes.first<6>()),
                         MacAddress::From(bytes.subspan(6).first<6>()),
                         static_cast<std::uint16_t>((bytes[12] << 8) | bytes[13]),
                         {bytes.begin() + kEthernetHeaderLength, bytes.end()}};
}

}  // namespace hvw::air
