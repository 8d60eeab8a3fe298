/*
 * Builds 802.11 frames from headers and typed bodies and parses them back, with integers low byte
 * first and no FCS. Outgoing, an Encode overload lays out the fixed fields and adds the elements,
 * and ManagementFrame puts the header in front through BuildFrame. Incoming, ParseFrame splits
 * header from body and the matching Parse function reads that body, returning nullopt when the
 * fixed part is short or its elements are malformed.
 */
#include "air/frames.h"

namespace hvw::air {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutAddress(std::vector<std::uint8_t>& out, const MacAddress& address) {
    out.insert(out.end(), address.bytes.begin(), address.bytes.end());
}

// No bounds check: callers make sure that at + 1 lies inside bytes.
std::uint16_t GetU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

MacAddress GetAddress(std::span<const std::uint8_t> bytes, std::size_t at) {
    return MacAddress::From(bytes.subspan(at).first<6>());
}

std::vector<std::uint8_t> WithElements(std::vector<std::uint8_t> fixed, const Elements& elements) {
    AppendElements(elements, fixed);
    return fixed;
}

}  // namespace

// Type goes in bits 2 and 3, subtype in bits 4 to 7, and the version bits stay 0: type 0 with
// subtype 8 gives 0x80.
std::uint8_t FrameControlByte(FrameControl control) {
    return static_cast<std::uint8_t>((control.subtype << 4) |
                                     (static_cast<std::uint8_t>(control.type) << 2));
}

std::vector<std::uint8_t> BuildFrame(const MacHeader& header, std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> out;
    // Room for the longest header, so the inserts below do not reallocate.
    out.reserve(kFourAddressHeaderLength + body.size());
    out.push_back(FrameControlByte(header.control));
    out.push_back(header.control.flags);
    PutU16(out, header.duration);
    PutAddress(out, header.address1);
    PutAddress(out, header.address2);
    PutAddress(out, header.address3);
    PutU16(out, header.sequence_control);
    // ParseFrame expects a fourth address exactly when a data frame has both DS flags set, so
    // address4 and those flags must be set together.
    if (header.address4) {
        PutAddress(out, *header.address4);
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> BuildAck(MacAddress receiver) {
    // Control byte, flags and a zero duration; with the address that makes ten bytes.
    std::vector<std::uint8_t> out = {FrameControlByte({FrameType::kControl, subtype::kAck, 0}), 0,
                                     0, 0};
    PutAddress(out, receiver);
    return out;
}

// The returned view's body points into frame, so the bytes must outlive it. Control frames fill
// only address 1; the other addresses stay at their defaults.
std::optional<FrameView> ParseFrame(std::span<const std::uint8_t> frame) {
    // Covers the fields up to the end of address 1, which are read for every accepted type.
    if (frame.size() < kAckLength) {
        return std::nullopt;
    }
    const std::uint8_t first = frame[0];
    const std::uint8_t type = (first >> 2) & 0x3;
    // Rejects a nonzero protocol version and the type value 3, so the cast below sees only 0 to 2.
    if ((first & 0x3) != 0 || type == 3) {
        return std::nullopt;
    }
    FrameView view;
    view.header.control = {static_cast<FrameType>(type), static_cast<std::uint8_t>(first >> 4),
                           frame[1]};
    view.header.duration = GetU16(frame, 2);
    view.header.address1 = GetAddress(frame, 4);
    if (view.header.control.type == FrameType::kControl) {
        // Only the ACK's layout is known here: control frames keep their remaining bytes as body.
        view.body = frame.subspan(kAckLength);
        return view;
    }
    const bool four_addresses = view.header.control.type == FrameType::kData &&
                                (frame[1] & fc_flag::kToDs) && (frame[1] & fc_flag::kFromDs);
    const std::size_t header_length = four_addresses ? kFourAddressHeaderLength : kHeaderLength;
    // The earlier check covered ten bytes; this one makes the reads of the later header fields
    // valid.
    if (frame.size() < header_length) {
        return std::nullopt;
    }
    view.header.address2 = GetAddress(frame, 10);
    view.header.address3 = GetAddress(frame, 16);
    view.header.sequence_control = GetU16(frame, kSequenceControlOffset);
    if (four_addresses) {
        view.header.address4 = GetAddress(frame, 24);
    }
    view.body = frame.subspan(header_length);
    return view;
}

std::vector<std::uint8_t> Encode(const BssBody& body) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(body.timestamp >> (8 * i)));
    }
    PutU16(out, body.beacon_interval);
    PutU16(out, body.capability);
    return WithElements(std::move(out), body.elements);
}

std::vector<std::uint8_t> Encode(const AuthenticationBody& body) {
    std::vector<std::uint8_t> out;
    PutU16(out, body.algorithm);
    PutU16(out, body.sequence);
    PutU16(out, body.status);
    Elements elements;
    // An absent challenge adds no element, leaving the six fixed bytes.
    elements.challenge = body.challenge;
    return WithElements(std::move(out), elements);
}

std::vector<std::uint8_t> Encode(const AssociationRequestBody& body) {
    std::vector<std::uint8_t> out;
    PutU16(out, body.capability);
    PutU16(out, body.listen_interval);
    // Nothing in the bytes tells whether this address is there, which is why the parser has to be
    // told by its reassociation argument.
    if (body.current_ap) {
        PutAddress(out, *body.current_ap);
    }
    return WithElements(std::move(out), body.elements);
}

std::vector<std::uint8_t> Encode(const AssociationResponseBody& body) {
    std::vector<std::uint8_t> out;
    PutU16(out, body.capability);
    PutU16(out, body.status);
    PutU16(out, body.association_id);
    return WithElements(std::move(out), body.elements);
}

std::vector<std::uint8_t> EncodeReason(std::uint16_t reason) {
    std::vector<std::uint8_t> out;
    PutU16(out, reason);
    return out;
}

std::optional<BssBody> ParseBssBody(std::span<const std::uint8_t> body) {
    // Eight bytes of timestamp, two of interval and two of capability.
    if (body.size() < 12) {
        return std::nullopt;
    }
    BssBody parsed;
    for (int i = 0; i < 8; ++i) {
        // Each byte is ORed in, so the timestamp must start at 0.
        parsed.timestamp |= static_cast<std::uint64_t>(body[i]) << (8 * i);
    }
    parsed.beacon_interval = GetU16(body, 8);
    parsed.capability = GetU16(body, 10);
    auto elements = ParseElements(body.subspan(12));
    if (!elements) {
        return std::nullopt;
    }
    parsed.elements = std::move(*elements);
    return parsed;
}

std::optional<AuthenticationBody> ParseAuthenticationBody(std::span<const std::uint8_t> body) {
    if (body.size() < 6) {
        return std::nullopt;
    }
    // Elements other than the challenge are checked for form and then dropped.
    auto elements = ParseElements(body.subspan(6));
    if (!elements) {
        return std::nullopt;
    }
    return AuthenticationBody{GetU16(body, 0), GetU16(body, 2), GetU16(body, 4),
                              std::move(elements->challenge)};
}

std::optional<AssociationRequestBody> ParseAssociationRequestBody(
    std::span<const std::uint8_t> body, bool reassociation) {
    // Capability and listen interval take 4 bytes; a reassociation adds the 6-byte address of the
    // current AP.
    const std::size_t fixed = reassociation ? 10 : 4;
    if (body.size() < fixed) {
        return std::nullopt;
    }
    auto elements = ParseElements(body.subspan(fixed));
    if (!elements) {
        return std::nullopt;
    }
    AssociationRequestBody parsed{GetU16(body, 0), GetU16(body, 2), std::nullopt,
                                  std::move(*elements)};
    if (reassociation) {
        parsed.current_ap = GetAddress(body, 4);
    }
    return parsed;
}

std::optional<AssociationResponseBody> ParseAssociationResponseBody(
    std::span<const std::uint8_t> body) {
    if (body.size() < 6) {
        return std::nullopt;
    }
    auto elements = ParseElements(body.subspan(6));
    if (!elements) {
        return std::nullopt;
    }
    return AssociationResponseBody{GetU16(body, 0), GetU16(body, 2), GetU16(body, 4),
                                   std::move(*elements)};
}

std::optional<std::uint16_t> ParseReason(std::span<const std::uint8_t> body) {
    // Bytes after the reason code are ignored.
    if (body.size() < 2) {
        return std::nullopt;
    }
    return GetU16(body, 0);
}

std::vector<std::uint8_t> ManagementFrame(std::uint8_t subtype, MacAddress destination,
                                          MacAddress source, MacAddress bssid,
                                          std::span<const std::uint8_t> body) {
    // Duration and sequence control are left at MacHeader's defaults.
    MacHeader header;
    header.control = {FrameType::kManagement, subtype, 0};
    header.address1 = destination;
    header.address2 = source;
    header.address3 = bssid;
    return BuildFrame(header, body);
}

}  // namespace hvw::air
