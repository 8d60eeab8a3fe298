/*
 * Runs the card's radio port: puts it on the medium, starts and stops it by port type, and sorts
 * what the air brings. Attach must come first, as Start does nothing without a medium. Start ends
 * the previous run, then begins a search for an access point or an IBSS whose beacons reschedule
 * themselves until Stop clears beaconing_. OnReceive feeds a running scan, answers probes or
 * drives the join, depending on port_type_, scan_, beaconing_ and access_point_. Settings are read
 * from the record store when they are needed, so a rewritten record counts from its next use.
 */
#include "radio_port.h"

#include "air/frame_format.h"
#include "link_codes.h"
#include "little_endian.h"
#include "record_ids.h"
#include "rx_frame_descriptor.h"
#include "tally_counters.h"

namespace hvw::card {
namespace {

constexpr std::uint16_t kFirmwareIbss = 0;
constexpr std::uint16_t kInfrastructure = 1;
constexpr std::uint16_t kPseudoIbss = 3;
constexpr std::uint16_t kHostIbss = 4;
constexpr sim::Microseconds kIbssStartMicros = 1000;  // a network of its own starts at once
// The last field is the tag OnTransmitDone gets back. Data frames take tags from 1 up, so 0 keeps
// FinishTransmit from taking a management frame for a data frame.
constexpr air::TransmitOptions kManagementOptions{air::Rate::k1Mbps, air::Preamble::kLong, 0};

// RID_SUPPORTED_RATES and RID_BASIC_RATES bits: 1, 2, 5.5 and 11 Mbit/s in 500 kbit/s units.
constexpr std::uint8_t kRateOfBit[] = {2, 4, 11, 22};

// Each word holds two address bytes, low byte first: 0x3412 gives 0x12, then 0x34. A record
// shorter than three words leaves the remaining bytes as a new MacAddress has them.
air::MacAddress AddressFromWords(const std::vector<std::uint16_t>& words) {
    air::MacAddress address;
    for (std::size_t i = 0; i < 3 && i < words.size(); ++i) {
        address.bytes[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        address.bytes[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    return address;
}

}  // namespace

RadioPort::~RadioPort() {
    events_.Unschedule(beacon_event_);
    if (medium_ != nullptr) {
        medium_->Detach(radio_);
    }
}

void RadioPort::Attach(air::Medium& medium) {
    medium_ = &medium;
    attached_address_ = air::MacAddress{profile_.mac_address};
    const auto channel = static_cast<air::Channel>(RecordWord(RID_OWN_CHANNEL, 1));
    radio_ = medium.Attach(attached_address_, channel, *this);
}

// radio_ is 0 until Attach, which looks like any other id, so the medium pointer decides whether
// it means anything.
std::optional<air::RadioId> RadioPort::Radio() const {
    if (medium_ == nullptr) {
        return std::nullopt;
    }
    return radio_;
}

// An override address the host wrote takes effect when the port starts.
void RadioPort::Start(std::uint16_t port_type) {
    if (medium_ == nullptr) {
        return;
    }
    // Clears the previous run's scan, join and beacon state, so enabling twice does not leave two
    // beacon timers running.
    Stop();
    if (OwnAddress() != attached_address_) {
        medium_->Detach(radio_);
        attached_address_ = OwnAddress();
        // Channel 1 is only a starting value: the IBSS and pseudo-IBSS cases below tune to the own
        // channel, and a scan tunes for each probe.
        radio_ = medium_->Attach(attached_address_, 1, *this);
    }
    medium_->SetEnabled(radio_, true);
    port_type_ = port_type;
    const auto own_channel = static_cast<air::Channel>(RecordWord(RID_OWN_CHANNEL, 1));
    switch (port_type) {
        case kInfrastructure:
            // Roaming by the host (mode 3) leaves joining to the host's scans.
            if (RecordWord(RID_ROAMING_MODE, 1) != 3) {
                SearchAgain(0);
            }
            return;
        case kFirmwareIbss: {
            air::MacAddress bssid = attached_address_;
            // Clears the group bit and sets the locally administered bit in the first byte, so
            // 0x00 becomes 0x02. The BSSID is thus an individual address derived from the card's
            // own.
            bssid.bytes[0] = static_cast<std::uint8_t>((bssid.bytes[0] & 0xFE) | 0x02);
            StartIbss(bssid, own_channel);
            // The link event is scheduled rather than raised here, so the host hears of it after
            // Start has returned.
            events_.ScheduleWork(kIbssStartMicros,
                                 [this, bssid] { RaiseLink(LINK_CODE_CONNECTED, bssid); });
            return;
        }
        case kHostIbss:
            StartIbss(RecordAddress(RID_OWN_BSSID), own_channel);
            return;
        case kPseudoIbss:
            medium_->SetChannel(radio_, own_channel);
            return;
        default:
            return;
    }
}

// Ends the port's activity but keeps the radio attached and data_in_flight_ untouched: a data
// frame already handed to the medium still runs its completion through OnTransmitDone, which does
// not look at port_type_. Dropping those is left to Forget.
void RadioPort::Stop() {
    events_.Unschedule(beacon_event_);
    port_type_.reset();
    scan_.reset();
    beaconing_ = false;
    join_ = Join::kIdle;
    access_point_.reset();
    // A time-out carries the number of the step it was set for, so moving the number on makes the
    // pending ones stale.
    ++step_;
}

air::MacAddress RadioPort::OwnAddress() const {
    const std::optional<std::vector<std::uint16_t>> words = records_.Find(RID_OWN_MAC_ADDRESS);
    return words ? AddressFromWords(*words) : air::MacAddress{profile_.mac_address};
}

// The first word is the length in bytes, the text follows two bytes to a word, low byte first.
// Words 3, 0x6261, 0x0063 give "abc". The length is capped at RID_TEXT_MAX_BYTES, and the loop
// also ends where the record does, so an overlong length yields a shorter text.
std::string RadioPort::RecordText(std::uint16_t rid) const {
    const std::optional<std::vector<std::uint16_t>> words = records_.Find(rid);
    std::string text;
    if (!words || words->empty()) {
        return text;
    }
    const std::size_t length = std::min<std::size_t>(words->front(), RID_TEXT_MAX_BYTES);
    for (std::size_t i = 0; i < length && 1 + i / 2 < words->size(); ++i) {
        const std::uint16_t word = (*words)[1 + i / 2];
        text.push_back(static_cast<char>(i % 2 == 0 ? word & 0xFF : word >> 8));
    }
    return text;
}

std::vector<std::uint8_t> RadioPort::DefaultKey(std::uint16_t key_id) const {
    const std::optional<std::vector<std::uint16_t>> words =
        records_.Find(static_cast<std::uint16_t>(RID_DEFAULT_KEY0 + key_id));
    std::vector<std::uint8_t> key;
    if (words && !words->empty()) {
        for (const std::uint16_t word : *words) {
            key.push_back(static_cast<std::uint8_t>(word & 0xFF));
            key.push_back(static_cast<std::uint8_t>(word >> 8));
        }
        // Three words give six bytes and leave a key of 5; seven words give fourteen and leave 13.
        key.pop_back();  // keys are 5 or 13 bytes, padded to whole words
    }
    return key;
}

std::uint16_t RadioPort::RecordWord(std::uint16_t rid, std::uint16_t fallback) const {
    const std::optional<std::vector<std::uint16_t>> words = records_.Find(rid);
    return words && !words->empty() ? words->front() : fallback;
}

air::MacAddress RadioPort::RecordAddress(std::uint16_t rid) const {
    const std::optional<std::vector<std::uint16_t>> words = records_.Find(rid);
    return words ? AddressFromWords(*words) : air::MacAddress{};
}

// Bit n of both records stands for kRateOfBit[n]. With the defaults 15 and 3, all four rates are
// listed and 1 and 2 Mbit/s carry the basic flag. A basic bit without its supported bit adds
// nothing.
std::vector<std::uint8_t> RadioPort::Rates() const {
    const std::uint16_t supported = RecordWord(RID_SUPPORTED_RATES, 15);
    const std::uint16_t basic = RecordWord(RID_BASIC_RATES, 3);
    std::vector<std::uint8_t> rates;
    for (std::size_t bit = 0; bit < std::size(kRateOfBit); ++bit) {
        if ((supported & (1u << bit)) != 0) {
            const bool is_basic = (basic & (1u << bit)) != 0;
            rates.push_back(
                static_cast<std::uint8_t>(kRateOfBit[bit] | (is_basic ? air::kBasicRateFlag : 0)));
        }
    }
    if (rates.empty()) {
        // A rate list is never empty: with no usable bit set, 1 Mbit/s is offered as a basic rate.
        rates.push_back(kRateOfBit[0] | air::kBasicRateFlag);
    }
    return rates;
}

void RadioPort::Send(std::vector<std::uint8_t> frame) {
    constexpr std::size_t kAddress1 = 4;  // after frame control and duration
    // The lowest bit of the receiver address's first byte marks a group address; a frame too short
    // to have one counts as unicast.
    const bool group = frame.size() > kAddress1 && (frame[kAddress1] & 0x01) != 0;
    // The size is taken before the frame is moved into Transmit.
    const auto bytes = static_cast<std::uint32_t>(frame.size());
    info_.Count(group ? tally::kTxMulticastFrames : tally::kTxUnicastFrames, 1);
    info_.Count(group ? tally::kTxMulticastOctets : tally::kTxUnicastOctets, bytes);
    medium_->Transmit(radio_, std::move(frame), kManagementOptions);
}

void RadioPort::SendManagement(std::uint8_t subtype, air::MacAddress to, air::MacAddress bssid,
                               const std::vector<std::uint8_t>& body) {
    Send(air::ManagementFrame(subtype, to, attached_address_, bssid, body));
}

void RadioPort::RaiseLink(std::uint16_t code, air::MacAddress bssid) {
    link_log_.push_back({events_.Now(), code});
    info_.RaiseLinkStatus(code, bssid.bytes);
}

void RadioPort::OnTransmitDone(const air::TransmitReport& report) {
    // Runs the host's completion if the tag belongs to the oldest data frame in flight; the
    // tallies below cover management frames too.
    FinishTransmit(report.tag);
    // attempts includes the first transmission, so 2 means one retry and 3 or more means several.
    if (report.attempts == 2) {
        info_.Count(tally::kTxSingleRetryFrames, 1);
    } else if (report.attempts > 2) {
        info_.Count(tally::kTxMultipleRetryFrames, 1);
    }
    if (report.outcome == air::TransmitOutcome::kRetryLimit) {
        info_.Count(tally::kTxRetryLimitExceeded, 1);
    } else if (report.outcome == air::TransmitOutcome::kDropped) {
        info_.Count(tally::kTxDiscards, 1);
    }
}

void RadioPort::CountReceived(const air::FrameView& frame, std::size_t bytes) {
    const bool group = frame.header.address1.IsGroup();
    info_.Count(group ? tally::kRxMulticastFrames : tally::kRxUnicastFrames, 1);
    info_.Count(group ? tally::kRxMulticastOctets : tally::kRxUnicastOctets,
                static_cast<std::uint32_t>(bytes));
}

void RadioPort::OnReceive(const air::ReceivedFrame& received) {
    const std::optional<air::FrameView> frame = air::ParseFrame(received.bytes);
    // Until Start sets a port type, and again after Stop, whatever the radio hears is dropped
    // uncounted.
    if (!port_type_ || !frame) {
        return;
    }
    if (frame->header.control.type == air::FrameType::kData) {
        // Counted before OnData filters, so frames meant for other stations are in the tallies as
        // well.
        CountReceived(*frame, received.bytes.size());
        OnData(*frame, received.bytes);
        return;
    }
    if (frame->header.control.type != air::FrameType::kManagement) {
        return;
    }
    CountReceived(*frame, received.bytes.size());
    const std::uint8_t kind = frame->header.control.subtype;
    // A scan collects without ending the handling: the same beacon still goes on to the branches
    // below, so an associated station keeps its beacon watch fed while scanning.
    if (scan_ && (kind == air::subtype::kBeacon || kind == air::subtype::kProbeResponse)) {
        Heard(*frame, received);
    }
    // A port that beacons has no access point, so it never goes on to the join handling.
    if (beaconing_) {
        if (kind == air::subtype::kProbeRequest) {
            AnswerProbe(*frame);
        } else if (kind == air::subtype::kBeacon && *port_type_ == kHostIbss) {
            HandToHost(*frame, received.bytes);
        }
        return;
    }
    // From here on, only frames sent by the chosen access point matter; others must not move the
    // join along or refresh last_beacon_.
    if (!access_point_ || frame->header.address2 != air::MacAddress{access_point_->bssid}) {
        return;
    }
    if (kind == air::subtype::kBeacon) {
        last_beacon_ = events_.Now();
    } else if (kind == air::subtype::kAuthentication) {
        OnAuthentication(*frame);
    } else if (kind == air::subtype::kAssociationResponse) {
        OnAssociationResponse(*frame);
    } else if ((kind == air::subtype::kDeauthentication || kind == air::subtype::kDisassociation) &&
               join_ == Join::kAssociated) {
        OnLinkLoss(LINK_CODE_DISCONNECTED);
    }
}

void RadioPort::StartIbss(air::MacAddress bssid, air::Channel channel) {
    ibss_bssid_ = bssid;
    beaconing_ = true;
    medium_->SetChannel(radio_, channel);
    ScheduleBeacon();
}

// Beacons go out at every multiple of the beacon period, as every member of an IBSS sends them.
void RadioPort::ScheduleBeacon() {
    const sim::Microseconds period =
        static_cast<sim::Microseconds>(RecordWord(RID_BEACON_PERIOD, 100)) * air::timing::kTimeUnit;
    const sim::Microseconds now = events_.Now();
    // Rounds up to the next multiple of the period. With a period of 102400 and the time at
    // 250000, the next beacon is due at 307200, 57200 from now. Exactly on a multiple, the result
    // is one full period later, which Beacon relies on: it reschedules at the very moment a beacon
    // is due.
    const sim::Microseconds next = (now / period + 1) * period;
    beacon_event_ = events_.ScheduleWork(next - now, [this] { Beacon(); });
}

void RadioPort::Beacon() {
    if (!beaconing_) {
        return;
    }
    // The next beacon is scheduled from inside this one, which keeps the chain going until Stop
    // breaks it.
    ScheduleBeacon();
    SendManagement(air::subtype::kBeacon, air::MacAddress::Broadcast(), ibss_bssid_,
                   air::Encode(IbssDescription()));
}

// Shared by beacons and probe responses, and built from the records each time, so both describe
// the same network with the current settings.
air::BssBody RadioPort::IbssDescription() const {
    air::BssBody body;
    body.timestamp = static_cast<std::uint64_t>(events_.Now());
    body.beacon_interval = RecordWord(RID_BEACON_PERIOD, 100);
    body.capability = air::capability::kIbss;
    if ((RecordWord(RID_WEP_FLAGS, 0) & 1) != 0) {
        body.capability |= air::capability::kPrivacy;
    }
    body.elements.ssid = RecordText(RID_OWN_SSID);
    body.elements.rates = Rates();
    body.elements.channel = static_cast<std::uint8_t>(RecordWord(RID_OWN_CHANNEL, 1));
    body.elements.atim_window = RecordWord(RID_ATIM_WINDOW, 0);
    return body;
}

void RadioPort::AnswerProbe(const air::FrameView& frame) {
    const std::optional<air::Elements> elements = air::ParseElements(frame.body);
    // A probe without an SSID element is treated like one with an empty SSID, which asks for any
    // network. If the elements cannot be parsed, no answer is sent.
    const std::string wanted = elements ? elements->ssid.value_or("") : "";
    if (elements && (wanted.empty() || wanted == RecordText(RID_OWN_SSID))) {
        SendManagement(air::subtype::kProbeResponse, frame.header.address2, ibss_bssid_,
                       air::Encode(IbssDescription()));
    }
}

// The host keeps its IBSS itself: each beacon goes up as a received frame, descriptor and body.
void RadioPort::HandToHost(const air::FrameView& frame, std::span<const std::uint8_t> raw) {
    // Zero-filled, so descriptor fields not written below read as 0 to the host.
    std::vector<std::uint8_t> received(RX_DESC_BYTES + frame.body.size(), 0);
    const std::size_t header = std::min<std::size_t>(air::kHeaderLength, raw.size());
    std::copy_n(raw.begin(), header, received.begin() + RX_DESC_FRAME_CONTROL);
    StoreLe16(received.data() + RX_DESC_DATA_LENGTH, static_cast<std::uint16_t>(frame.body.size()));
    std::copy(frame.body.begin(), frame.body.end(), received.begin() + RX_DESC_BYTES);
    info_.RaiseReceive(received);
}

}  // namespace hvw::card
