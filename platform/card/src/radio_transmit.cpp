// The data frames the host hands over in transmit buffers: from the controller's descriptor to
// an 802.11 frame on the air, encrypted here when the WEP flags ask the card to (and dropped when
// the key to do it with was never written).

#include <algorithm>
#include <utility>

#include "little_endian.h"
#include "radio_port.h"
#include "record_ids.h"
#include "tally_counters.h"
#include "tx_frame_descriptor.h"

namespace hvw::card {
namespace {

constexpr std::uint16_t kPortInfrastructure = 1;
constexpr std::uint16_t kWepFlagPrivacy = 0x01;
constexpr std::uint16_t kWepFlagHostEncrypts = 0x10;
constexpr std::size_t kHeaderBytes = 24;
constexpr std::size_t kAddressBytes = 6;
constexpr std::size_t kSnapTypeOffset = 6;

// The descriptor's rate byte counts 100 kbit/s; 0 or an unknown rate goes at the best one.
air::Rate RateOf(std::uint8_t rate_x100k) {
    switch (rate_x100k) {
        case 10:
            return air::Rate::k1Mbps;
        case 20:
            return air::Rate::k2Mbps;
        case 55:
            return air::Rate::k5_5Mbps;
        default:
            return air::Rate::k11Mbps;
    }
}

// The 802.11 frame the descriptor describes; empty when the buffer cannot hold it.
std::vector<std::uint8_t> FrameOf(std::span<const std::uint8_t> buffer) {
    if (buffer.size() < TX_DESC_BYTES) {
        return {};
    }
    const std::size_t body = LoadLe16(buffer.data() + TX_DESC_DATA_LENGTH);
    if (buffer.size() < TX_DESC_BYTES + body) {
        return {};
    }
    std::vector<std::uint8_t> frame(kHeaderBytes);
    StoreLe16(frame.data(), LoadLe16(buffer.data() + TX_DESC_FRAME_CONTROL));
    const std::size_t addresses[] = {TX_DESC_ADDRESS1, TX_DESC_ADDRESS2, TX_DESC_ADDRESS3};
    for (std::size_t k = 0; k < 3; ++k) {
        std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(addresses[k]), kAddressBytes,
                    frame.begin() + static_cast<std::ptrdiff_t>(4 + k * kAddressBytes));
    }
    frame.insert(frame.end(), buffer.begin() + TX_DESC_BYTES,
                 buffer.begin() + static_cast<std::ptrdiff_t>(TX_DESC_BYTES + body));
    return frame;
}

bool IsEapol(std::span<const std::uint8_t> frame) {
    const std::size_t type_at = kHeaderBytes + kSnapTypeOffset;
    return frame.size() >= type_at + 2 && frame[type_at] == 0x88 && frame[type_at + 1] == 0x8E;
}

}  // namespace

bool RadioPort::CanSendData() const {
    return medium_ && port_type_ &&
           (*port_type_ != kPortInfrastructure || join_ == Join::kAssociated);
}

// The card encrypts when privacy is on and the host does not encrypt itself; EAPOL stays plain.
std::optional<std::vector<std::uint8_t>> RadioPort::ProtectByFlags(
    std::vector<std::uint8_t> frame) {
    const std::uint16_t flags = RecordWord(RID_WEP_FLAGS, 0);
    if ((flags & kWepFlagPrivacy) == 0 || (flags & kWepFlagHostEncrypts) != 0 || IsEapol(frame)) {
        return frame;
    }
    const std::uint16_t key_id = RecordWord(RID_DEFAULT_KEY_ID, 0) & 3;
    const std::vector<std::uint8_t> key = DefaultKey(key_id);
    if (key.empty()) {
        return std::nullopt;
    }
    StoreLe16(frame.data(), static_cast<std::uint16_t>(LoadLe16(frame.data()) & ~TX_FC_WEP));
    ++iv_;
    const air::WepInitVector iv{static_cast<std::uint8_t>(iv_ >> 16),
                                static_cast<std::uint8_t>(iv_ >> 8),
                                static_cast<std::uint8_t>(iv_)};
    return wep_.Protect(frame, key, static_cast<std::uint8_t>(key_id), iv);
}

void RadioPort::TransmitBuffer(std::span<const std::uint8_t> buffer, std::function<void()> done) {
    std::optional<std::vector<std::uint8_t>> outgoing;
    if (std::vector<std::uint8_t> frame = FrameOf(buffer); !frame.empty() && CanSendData()) {
        outgoing = ProtectByFlags(std::move(frame));
    }
    if (!outgoing) {
        info_.Count(tally::kTxDiscards, 1);
        done();
        return;
    }
    std::vector<std::uint8_t>& frame = *outgoing;
    const bool group = (frame[4] & 0x01) != 0;
    const auto bytes = static_cast<std::uint32_t>(frame.size());
    info_.Count(group ? tally::kTxMulticastFrames : tally::kTxUnicastFrames, 1);
    info_.Count(group ? tally::kTxMulticastOctets : tally::kTxUnicastOctets, bytes);
    const std::uint64_t tag = next_data_tag_++;
    data_in_flight_.emplace_back(tag, std::move(done));
    medium_->Transmit(radio_, std::move(frame),
                      {RateOf(buffer[TX_DESC_RATE]), air::Preamble::kLong, tag});
}

void RadioPort::Forget() {
    data_in_flight_.clear();
    if (medium_ != nullptr) {
        medium_->SetEnabled(radio_, false);
    }
}

void RadioPort::FinishTransmit(std::uint64_t tag) {
    if (data_in_flight_.empty() || data_in_flight_.front().first != tag) {
        return;
    }
    std::function<void()> done = std::move(data_in_flight_.front().second);
    data_in_flight_.pop_front();
    done();
}

}  // namespace hvw::card
