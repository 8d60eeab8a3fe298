/*
 * Scans for networks one channel at a time and passes the findings to the host or to the port's
 * own join. StartScan fills scan_, ScanNextChannel probes and waits out a dwell per channel, and
 * Heard collects answers from OnReceive meanwhile. After the last channel ScanDone retunes the
 * radio where needed, then reports or chooses an access point. A new scan replaces a running one,
 * and scan_number_ keeps the old one's timers from touching it.
 */
#include "air/frame_format.h"
#include "info_frames.h"
#include "radio_port.h"
#include "record_ids.h"

namespace hvw::card {
namespace {

// Long enough for a probe and the answers of every network on the channel.
constexpr sim::Microseconds kChannelDwellMicros = 5000;
constexpr int kLevelFloorDbm = -100;  // scan levels count from here
constexpr std::uint16_t kNoiseLevel = 5;

// A signal of -60 dBm becomes 40; anything at or below the floor becomes 0 instead of wrapping
// round.
std::uint16_t LevelOf(int dbm) {
    return static_cast<std::uint16_t>(dbm > kLevelFloorDbm ? dbm - kLevelFloorDbm : 0);
}

std::uint16_t HighestRate(const std::vector<std::uint8_t>& rates) {
    std::uint16_t highest = 0;
    for (const std::uint8_t rate : rates) {
        // Without taking the flag off, a basic 1 Mbit/s would outrank a plain 11 Mbit/s.
        highest = std::max<std::uint16_t>(highest, rate & ~air::kBasicRateFlag);
    }
    return highest;
}

}  // namespace

void RadioPort::RequestScan(std::uint16_t info_type, std::uint16_t channel_mask) {
    if (join_ == Join::kScanning) {
        // Voids the time-outs of the port's search; ScanDone starts it again once the host has its
        // results.
        ++step_;  // the host's scan takes the place of the port's own
        join_ = Join::kIdle;
    }
    StartScan(info_type, channel_mask);
}

void RadioPort::StartScan(std::uint16_t info_type, std::uint16_t channel_mask) {
    Scan scan;
    scan.info_type = info_type;
    // Bit 0 is channel 1, so a usable mask of 0x0421 gives channels 1, 6 and 11. If nothing is
    // left, the scan finishes at once with no results.
    const std::uint16_t usable = channel_mask & RecordWord(RID_CHANNEL_LIST, profile_.channel_mask);
    for (air::Channel channel = 1; channel <= 14; ++channel) {
        if ((usable & (1u << (channel - 1))) != 0) {
            scan.channels.push_back(channel);
        }
    }
    scan_ = std::move(scan);
    ++scan_number_;
    ScanNextChannel();
}

// A probe with the desired SSID on each channel in turn; a host scan asks for any network.
void RadioPort::ScanNextChannel() {
    if (!scan_) {
        return;
    }
    if (scan_->next == scan_->channels.size()) {
        ScanDone();
        return;
    }
    medium_->SetChannel(radio_, scan_->channels[scan_->next++]);
    air::Elements elements;
    elements.ssid = scan_->info_type == INFO_HOST_SCAN_RESULTS ? "" : RecordText(RID_DESIRED_SSID);
    elements.rates = Rates();
    std::vector<std::uint8_t> body;
    air::AppendElements(elements, body);
    SendManagement(air::subtype::kProbeRequest, air::MacAddress::Broadcast(),
                   air::MacAddress::Broadcast(), body);
    events_.ScheduleWork(kChannelDwellMicros, [this, number = scan_number_] {
        if (scan_ && scan_number_ == number) {
            ScanNextChannel();
        }
    });
}

void RadioPort::Heard(const air::FrameView& frame, const air::ReceivedFrame& received) {
    const std::optional<air::BssBody> body = air::ParseBssBody(frame.body);
    if (!body) {
        return;
    }
    ScanResult result;
    // A beacon can be heard from a neighbouring channel, so the channel it names wins. Otherwise
    // it is the one tuned to, at next - 1 because next has already moved on.
    result.channel = body->elements.channel.value_or(scan_->channels[scan_->next - 1]);
    result.noise = kNoiseLevel;
    result.signal = LevelOf(received.signal_dbm);
    result.bssid = frame.header.address3.bytes;
    result.beacon_interval = body->beacon_interval;
    result.capability = body->capability;
    result.ssid = body->elements.ssid.value_or("");
    result.rates = body->elements.rates;
    result.rate = HighestRate(body->elements.rates);
    result.atim_window = body->elements.atim_window.value_or(0);
    // Keyed by BSSID, so a network heard repeatedly appears once, with its latest values.
    scan_->heard[frame.header.address3] = std::move(result);
}

void RadioPort::ScanDone() {
    std::vector<ScanResult> results;
    for (const auto& [bssid, result] : scan_->heard) {
        results.push_back(result);
    }
    const std::uint16_t info_type = scan_->info_type;
    // Cleared before the results are used, since choosing an access point or searching again may
    // start a new scan.
    scan_.reset();
    // Probing left the radio on the last channel scanned; an associated station must return to its
    // access point's channel, other port types to their own.
    if (access_point_ && join_ == Join::kAssociated) {
        medium_->SetChannel(radio_, static_cast<air::Channel>(access_point_->channel));
    } else if (port_type_ && *port_type_ != 1) {
        medium_->SetChannel(radio_, static_cast<air::Channel>(RecordWord(RID_OWN_CHANNEL, 1)));
    }
    if (info_type == 0) {
        ChooseAccessPoint(results);
        return;
    }
    ReportScan(info_type, results);
    if (join_ == Join::kIdle && port_type_ == 1 && RecordWord(RID_ROAMING_MODE, 1) != 3) {
        SearchAgain(0);
    }
}

void RadioPort::ReportScan(std::uint16_t info_type, const std::vector<ScanResult>& results) {
    info_.QueueScanResults(results);
    info_.RaiseScanResults(info_type);  // uses them up at once
}

}  // namespace hvw::card
