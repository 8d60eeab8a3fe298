/*
 * Plays an independent-BSS station on the simulated medium: it beacons at multiples of its period,
 * answers probe requests and passes received data on as Ethernet frames. One beacon event is
 * pending while the station is present; each beacon arms the next, and leaving or destruction
 * cancels it. Sending only queues on the medium, which handles channel access.
 */
#include "air/ibss_peer.h"

namespace hvw::air {
namespace {

constexpr TransmitOptions kManagementOptions{Rate::k1Mbps, Preamble::kLong, 0};

}  // namespace

IbssPeer::IbssPeer(Medium& medium, IbssPeerConfig config)
    : medium_(medium),
      config_(std::move(config)),
      radio_(medium.Attach(config_.address, config_.channel, *this)) {
    ScheduleBeacon();
}

// The beacon event captures this, so it is cancelled first. Detach reports queued frames as
// dropped to this listener, so it runs while the members still exist.
IbssPeer::~IbssPeer() {
    medium_.Clock().Cancel(beacon_event_);
    medium_.Detach(radio_);
}

void IbssPeer::Leave() {
    present_ = false;
    medium_.Clock().Cancel(beacon_event_);
    medium_.SetEnabled(radio_, false);
}

void IbssPeer::Return() {
    // A second ScheduleBeacon would overwrite beacon_event_ and leave the earlier event beyond the
    // reach of Cancel.
    if (present_) {
        return;
    }
    present_ = true;
    medium_.SetEnabled(radio_, true);
    ScheduleBeacon();
}

void IbssPeer::Send(const EthernetFrame& frame) {
    if (present_) {
        medium_.Transmit(radio_, BuildDataFrame(DataDirection::kWithinIbss, config_.bssid, frame),
                         {config_.data_rate, Preamble::kLong, 0});
    }
}

void IbssPeer::ScheduleBeacon() {
    const sim::Microseconds period = config_.beacon_period * timing::kTimeUnit;
    // Takes the next multiple strictly after now: with a period of 204800, both 204800 and 300000
    // give 409600. A beacon re-arming on its own tick therefore never lands on that tick again.
    // The period is a divisor and must not be zero.
    const sim::Microseconds next = (medium_.Clock().Now() / period + 1) * period;
    beacon_event_ = medium_.Clock().At(
        next, [this] { Beacon(); }, sim::EventClass::kDevice);
}

void IbssPeer::Beacon() {
    ScheduleBeacon();
    ++beacons_sent_;
    medium_.Transmit(radio_,
                     ManagementFrame(subtype::kBeacon, MacAddress::Broadcast(), config_.address,
                                     config_.bssid, Encode(BssDescription())),
                     kManagementOptions);
}

BssBody IbssPeer::BssDescription() const {
    BssBody body;
    body.timestamp = medium_.Clock().Now();
    body.beacon_interval = config_.beacon_period;
    body.capability = static_cast<std::uint16_t>(
        capability::kIbss | (config_.privacy ? capability::kPrivacy : 0) |
        (config_.short_preamble ? capability::kShortPreamble : 0));
    body.elements.ssid = config_.ssid;
    body.elements.rates = config_.rates;
    body.elements.channel = config_.channel;
    body.elements.atim_window = config_.atim_window;
    return body;
}

void IbssPeer::OnReceive(const ReceivedFrame& received) {
    const auto frame = ParseFrame(received.bytes);
    if (!frame) {
        return;
    }
    const MacHeader& header = frame->header;
    if (header.control.Is(FrameType::kManagement, subtype::kProbeRequest)) {
        const auto elements = ParseElements(frame->body);
        // A missing SSID and an empty one both count as a wildcard request.
        const std::string wanted = elements ? elements->ssid.value_or("") : "";
        if (elements && (wanted.empty() || wanted == config_.ssid)) {
            medium_.Transmit(
                radio_,
                ManagementFrame(subtype::kProbeResponse, header.address2, config_.address,
                                config_.bssid, Encode(BssDescription())),
                kManagementOptions);
        }
        return;
    }
    // Within an IBSS the third address holds the BSSID, so this keeps out data of other networks
    // on the channel.
    if (header.control.type == FrameType::kData && header.address3 == config_.bssid &&
        data_handler_) {
        if (const auto ethernet = EthernetFromData(*frame)) {
            data_handler_(*ethernet);
        }
    }
}

}  // namespace hvw::air
