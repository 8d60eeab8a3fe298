// The card's receive side for data frames: frames of its BSS addressed to it (or group frames,
// or anything when promiscuous) become receive descriptors with the 802.3 view of the frame.
// Plain fragments, and those the card decrypts, go up joined; a host that decrypts gets them as
// they came.

#include <algorithm>

#include "air/frame_format.h"
#include "air/reassembly.h"
#include "little_endian.h"
#include "radio_port.h"
#include "record_ids.h"
#include "rx_frame_descriptor.h"
#include "tally_counters.h"

namespace hvw::card {
namespace {

constexpr std::uint16_t kHostIbssPort = 4;
constexpr std::uint16_t kWepEnable = 0x01;
constexpr std::uint16_t kWepExcludeUnencrypted = 0x02;
constexpr std::uint16_t kWepHostDecrypt = 0x80;
// LLC/SNAP headers ahead of the EtherType. The two differ just in their last byte, 0x00 against
// 0xF8.
constexpr std::uint8_t kRfc1042[6] = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00};
constexpr std::uint8_t kBridgeTunnel[6] = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0xF8};
constexpr std::uint8_t kEapolType[2] = {0x88, 0x8E};

bool Starts(std::span<const std::uint8_t> body, const std::uint8_t (&prefix)[6]) {
    return body.size() >= 6 && std::equal(prefix, prefix + 6, body.begin());
}

// The EtherType follows the six SNAP bytes in network order, so 0x88 is at offset 6 and 0x8E at 7.
// The size check keeps a body that ends after the prefix from being read past its end.
bool IsEapol(std::span<const std::uint8_t> body) {
    return Starts(body, kRfc1042) && body.size() >= 8 && body[6] == kEapolType[0] &&
           body[7] == kEapolType[1];
}

std::uint16_t SnapStatus(std::span<const std::uint8_t> body) {
    if (Starts(body, kBridgeTunnel)) {
        return RX_STATUS_BRIDGE_TUNNEL;
    }
    return Starts(body, kRfc1042) ? RX_STATUS_RFC1042 : 0;
}

}  // namespace

// Promiscuous mode lifts only the receiver address check; the BSS check still applies. Reading
// port_type_ is valid here because OnReceive has checked it before calling OnData.
bool RadioPort::WantsData(const air::MacHeader& header) const {
    const bool promiscuous = RecordWord(RID_PROMISCUOUS, 0) != 0;
    if (!promiscuous && header.address1 != attached_address_ && !header.address1.IsGroup()) {
        return false;
    }
    if (beaconing_) {
        // The host's own IBSS accepts data of any BSSID, while the card's IBSS wants its own in
        // address 3.
        return *port_type_ == kHostIbssPort || header.address3 == ibss_bssid_;
    }
    return join_ == Join::kAssociated && access_point_ &&
           header.address2 == air::MacAddress{access_point_->bssid};
}

void RadioPort::OnData(const air::FrameView& frame, std::span<const std::uint8_t> raw) {
    const air::MacHeader& header = frame.header;
    // Four-address frames, as sent between access points, are not passed up.
    if (!WantsData(header) || header.address4) {
        return;
    }
    const bool retry = (header.control.flags & air::fc_flag::kRetry) != 0;
    // Both the retry flag and the same transmitter and sequence control are needed to drop a
    // frame. Sequence control includes the fragment number, so the next fragment of an MSDU is not
    // mistaken for a repeat.
    if (retry && last_data_ == std::pair{header.address2, header.sequence_control}) {
        return;
    }
    last_data_ = std::pair{header.address2, header.sequence_control};
    const std::uint16_t wep = RecordWord(RID_WEP_FLAGS, 0);
    const bool sealed = (header.control.flags & air::fc_flag::kProtected) != 0;
    // Flags 0x01 make the card decrypt; 0x81 leaves it to the host, and with 0x00 a sealed frame
    // also goes up as it came.
    const bool card_decrypts = (wep & kWepEnable) != 0 && (wep & kWepHostDecrypt) == 0;
    if (sealed && !card_decrypts) {
        HandDataToHost(frame, raw, false);  // a host that decrypts joins fragments itself
        return;
    }
    std::optional<std::vector<std::uint8_t>> plain;
    std::optional<air::FrameView> view = frame;
    if (sealed) {
        air::WepKeys keys;
        // The frame itself names the key slot it was sealed with, so all slots are offered; one
        // never written is an empty key.
        for (std::uint16_t slot = 0; slot < air::kWepKeySlots; ++slot) {
            keys[slot] = DefaultKey(slot);
        }
        plain = wep_.Unprotect(raw, keys);
        if (!plain) {
            info_.Count(tally::kRxWepIcvErrors, 1);
            return;
        }
        // Parsed again because the view from the air describes the sealed bytes, not the opened
        // ones.
        view = air::ParseFrame(*plain);
    }
    // Each fragment was sealed on its own, so the MSDU is joined from the opened pieces.
    std::optional<std::vector<std::uint8_t>> whole;
    if (view && air::IsFragment(view->header)) {
        whole = reassembly_.Add(*view, plain ? std::span<const std::uint8_t>(*plain) : raw);
        // Until the last missing piece arrives there is no whole frame, and the empty view ends
        // the handling below.
        view = whole ? air::ParseFrame(*whole) : std::nullopt;
    }
    // With flags 0x03 a plain frame is dropped unless it is EAPOL, which has to pass before any
    // keys exist. The test comes after joining because only the first fragment carries the
    // EtherType.
    if (!view || (!sealed && (wep & kWepExcludeUnencrypted) != 0 && !IsEapol(view->body))) {
        return;
    }
    // The bytes must be those the view was parsed from, so that the header copied from them
    // matches the body: the joined frame first, then the opened one, then the frame as received.
    const std::span<const std::uint8_t> bytes = whole   ? std::span<const std::uint8_t>(*whole)
                                                : plain ? std::span<const std::uint8_t>(*plain)
                                                        : raw;
    HandDataToHost(*view, bytes, sealed);
}

void RadioPort::HandDataToHost(const air::FrameView& frame, std::span<const std::uint8_t> raw,
                               bool opened) {
    const air::MacHeader& header = frame.header;
    std::vector<std::uint8_t> received(RX_DESC_BYTES + frame.body.size(), 0);
    StoreLe16(received.data() + RX_DESC_STATUS, SnapStatus(frame.body));
    std::copy_n(raw.begin(), air::kHeaderLength, received.begin() + RX_DESC_FRAME_CONTROL);
    if (opened) {
        received[RX_DESC_FRAME_CONTROL + air::kFlagsOffset] |= air::fc_flag::kProtected;
    }
    StoreLe16(received.data() + RX_DESC_DATA_LENGTH, static_cast<std::uint16_t>(frame.body.size()));
    const bool from_ds = (header.control.flags & air::fc_flag::kFromDs) != 0;
    // A frame from the distribution system has the access point in address 2 and the original
    // sender in address 3; otherwise the transmitter is the source.
    const air::MacAddress& source = from_ds ? header.address3 : header.address2;
    std::copy(header.address1.bytes.begin(), header.address1.bytes.end(),
              received.begin() + RX_DESC_DESTINATION);
    std::copy(source.bytes.begin(), source.bytes.end(), received.begin() + RX_DESC_SOURCE);
    // This 802.3 length is big-endian, unlike the descriptor's own fields: a body of 300 bytes is
    // stored as 0x01, 0x2C here and as 0x2C, 0x01 in the data length.
    received[RX_DESC_LENGTH_OR_TYPE] = static_cast<std::uint8_t>(frame.body.size() >> 8);
    received[RX_DESC_LENGTH_OR_TYPE + 1] = static_cast<std::uint8_t>(frame.body.size());
    std::copy(frame.body.begin(), frame.body.end(), received.begin() + RX_DESC_BYTES);
    info_.RaiseReceive(received);
}

}  // namespace hvw::card
