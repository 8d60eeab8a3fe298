// IEEE 802.11 MAC frames as bytes: the MAC header, the ACK, and the bodies of the management
// frames an access point and a station exchange. Frames here carry no FCS; the medium appends
// and checks it. Every parser refuses input too short for its fixed fields.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "air/elements.h"
#include "air/frame_format.h"
#include "air/mac_address.h"

namespace hvw::air {

struct FrameControl {
    FrameType type = FrameType::kManagement;
    std::uint8_t subtype = 0;
    std::uint8_t flags = 0;  // fc_flag bits

    bool Is(FrameType t, std::uint8_t s) const { return type == t && subtype == s; }
    friend bool operator==(const FrameControl&, const FrameControl&) = default;
};

// Address 1 is the receiver, 2 the transmitter, 3 the BSSID or the far end of the distribution
// system (depending on ToDS and FromDS), 4 only with both bits set. An ACK has address 1 only.
struct MacHeader {
    FrameControl control;
    std::uint16_t duration = 0;
    MacAddress address1;
    MacAddress address2;
    MacAddress address3;
    std::uint16_t sequence_control = 0;  // fragment number in bits 0-3, sequence number above
    std::optional<MacAddress> address4;

    friend bool operator==(const MacHeader&, const MacHeader&) = default;
};

struct FrameView {
    MacHeader header;
    std::span<const std::uint8_t> body;
};

std::uint8_t FrameControlByte(FrameControl control);  // the first byte: subtype, type, version 0

std::vector<std::uint8_t> BuildFrame(const MacHeader& header, std::span<const std::uint8_t> body);
std::vector<std::uint8_t> BuildAck(MacAddress receiver);
// Nullopt for a protocol version other than 0, type 3, or a frame shorter than its header.
std::optional<FrameView> ParseFrame(std::span<const std::uint8_t> frame);

// Where the offsets of a frame's fields are, for code that patches bytes in place.
inline constexpr std::size_t kFlagsOffset = 1;
inline constexpr std::size_t kDurationOffset = 2;
inline constexpr std::size_t kSequenceControlOffset = 22;

// Beacon and probe response.
struct BssBody {
    std::uint64_t timestamp = 0;          // microseconds of the sender's timer
    std::uint16_t beacon_interval = 100;  // TU
    std::uint16_t capability = 0;
    Elements elements;
    friend bool operator==(const BssBody&, const BssBody&) = default;
};

struct AuthenticationBody {
    std::uint16_t algorithm = 0;  // AuthAlgorithm
    std::uint16_t sequence = 1;
    std::uint16_t status = status::kSuccess;
    std::optional<std::vector<std::uint8_t>> challenge;
    friend bool operator==(const AuthenticationBody&, const AuthenticationBody&) = default;
};

// Association and reassociation requests; a reassociation names the station's current AP.
struct AssociationRequestBody {
    std::uint16_t capability = 0;
    std::uint16_t listen_interval = 1;
    std::optional<MacAddress> current_ap;
    Elements elements;
    friend bool operator==(const AssociationRequestBody&, const AssociationRequestBody&) = default;
};

struct AssociationResponseBody {
    std::uint16_t capability = 0;
    std::uint16_t status = status::kSuccess;
    std::uint16_t association_id = 0;  // with bits 14 and 15 set, as the frame carries it
    Elements elements;
    friend bool operator==(const AssociationResponseBody&,
                           const AssociationResponseBody&) = default;
};

std::vector<std::uint8_t> Encode(const BssBody& body);
std::vector<std::uint8_t> Encode(const AuthenticationBody& body);
std::vector<std::uint8_t> Encode(const AssociationRequestBody& body);
std::vector<std::uint8_t> Encode(const AssociationResponseBody& body);
std::vector<std::uint8_t> EncodeReason(std::uint16_t reason);  // disassociation, deauthentication

std::optional<BssBody> ParseBssBody(std::span<const std::uint8_t> body);
std::optional<AuthenticationBody> ParseAuthenticationBody(std::span<const std::uint8_t> body);
std::optional<AssociationRequestBody> ParseAssociationRequestBody(
    std::span<const std::uint8_t> body, bool reassociation);
std::optional<AssociationResponseBody> ParseAssociationResponseBody(
    std::span<const std::uint8_t> body);
std::optional<std::uint16_t> ParseReason(std::span<const std::uint8_t> body);

// A management frame from `source` in the BSS `bssid`.
std::vector<std::uint8_t> ManagementFrame(std::uint8_t subtype, MacAddress destination,
                                          MacAddress source, MacAddress bssid,
                                          std::span<const std::uint8_t> body);

}  // namespace hvw::air
