#pragma once

// The card's radio on the machine's air: the port state machine per port type once CMD_ENABLE
// starts the port. Infrastructure scans by probe requests over the channel list, picks the AP of
// the desired SSID, authenticates (open or shared key), associates and watches the AP's
// beacons; an IBSS of the card's own (type 0) and the host's (type 4) beacon with the IBSS bit
// and answer probes; pseudo-IBSS (type 3) sends no beacons. Scan requests are answered from what
// the air holds, link changes with link-status frames, and the tallies count what went out and
// came in. Without a medium the card's port behaves as it always did (port_state.h).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "air/frames.h"
#include "air/medium.h"
#include "air/reassembly.h"
#include "air/wep_frames.h"
#include "card/card_profile.h"
#include "card/link_event.h"
#include "card/scan_result.h"
#include "card_events.h"
#include "info_frame_source.h"
#include "record_store.h"

namespace hvw::card {

class RadioPort : public air::RadioListener {
  public:
    RadioPort(const CardProfile& profile, CardEvents& events, RecordStore& records,
              InfoFrameSource& info)
        : profile_(profile), events_(events), records_(records), info_(info) {}
    ~RadioPort() override;
    RadioPort(const RadioPort&) = delete;
    RadioPort& operator=(const RadioPort&) = delete;

    // The medium must outlive the card.
    void Attach(air::Medium& medium);
    bool Attached() const { return medium_ != nullptr; }
    std::optional<air::RadioId> Radio() const;

    // CMD_ENABLE with the port type; nothing off the air.
    void Start(std::uint16_t port_type);
    void Stop();  // CMD_DISABLE and CMD_INITIALIZE
    // CMD_INITIALIZE: frames still queued are dropped and none handed over earlier reports back.
    void Forget();
    // A committed scan request: INFO_SCAN_RESULTS or INFO_HOST_SCAN_RESULTS after the scan.
    void RequestScan(std::uint16_t info_type, std::uint16_t channel_mask);

    // CMD_TRANSMIT_RECLAIM: the frame a transmit buffer describes goes on the air; `done` runs
    // once it is off the air, or at once when it was dropped.
    void TransmitBuffer(std::span<const std::uint8_t> buffer, std::function<void()> done);

    const std::vector<LinkEvent>& LinkLog() const { return link_log_; }

    void OnReceive(const air::ReceivedFrame& frame) override;
    void OnTransmitDone(const air::TransmitReport& report) override;

  private:
    enum class Join { kIdle, kScanning, kAuthenticating, kAssociating, kAssociated, kLost };
    struct Scan {
        std::uint16_t info_type = 0;  // 0: a scan of the port's own, to join
        std::vector<air::Channel> channels;
        std::size_t next = 0;
        std::map<air::MacAddress, ScanResult> heard;
    };

    // radio_port.cpp: the radio, frames in and out, beacons of an IBSS.
    air::MacAddress OwnAddress() const;
    std::string RecordText(std::uint16_t rid) const;
    std::uint16_t RecordWord(std::uint16_t rid, std::uint16_t fallback) const;
    // The WEP key in slot `key_id` (0 to 3); empty when none was written.
    std::vector<std::uint8_t> DefaultKey(std::uint16_t key_id) const;
    air::MacAddress RecordAddress(std::uint16_t rid) const;
    std::vector<std::uint8_t> Rates() const;
    void Send(std::vector<std::uint8_t> frame);
    void SendManagement(std::uint8_t subtype, air::MacAddress to, air::MacAddress bssid,
                        const std::vector<std::uint8_t>& body);
    void RaiseLink(std::uint16_t code, air::MacAddress bssid);
    void StartIbss(air::MacAddress bssid, air::Channel channel);
    void ScheduleBeacon();
    void Beacon();
    air::BssBody IbssDescription() const;
    void AnswerProbe(const air::FrameView& frame);
    void HandToHost(const air::FrameView& frame, std::span<const std::uint8_t> raw);
    void CountReceived(const air::FrameView& frame, std::size_t bytes);

    // radio_transmit.cpp: data frames from the host.
    bool CanSendData() const;
    // None when the card is to encrypt and the default key's slot is empty.
    std::optional<std::vector<std::uint8_t>> ProtectByFlags(std::vector<std::uint8_t> frame);
    void FinishTransmit(std::uint64_t tag);

    // radio_scan.cpp: probing channel by channel and reporting what was heard.
    void StartScan(std::uint16_t info_type, std::uint16_t channel_mask);
    void ScanNextChannel();
    void Heard(const air::FrameView& frame, const air::ReceivedFrame& received);
    void ScanDone();
    void ReportScan(std::uint16_t info_type, const std::vector<ScanResult>& results);

    // radio_receive.cpp: data frames for the host.
    bool WantsData(const air::MacHeader& header) const;
    void OnData(const air::FrameView& frame, std::span<const std::uint8_t> raw);
    // `opened`: the card took the frame's WEP off; the host still sees the WEP bit.
    void HandDataToHost(const air::FrameView& frame, std::span<const std::uint8_t> raw,
                        bool opened);

    // radio_join.cpp: the infrastructure station.
    void SearchAgain(sim::Microseconds delay);
    void ChooseAccessPoint(const std::vector<ScanResult>& results);
    void Authenticate(std::uint16_t algorithm);
    void OnAuthentication(const air::FrameView& frame);
    void AnswerChallenge(const std::vector<std::uint8_t>& challenge);
    void Associate();
    void OnAssociationResponse(const air::FrameView& frame);
    void OnLinkLoss(std::uint16_t code);
    void WatchBeacons();
    void StepTimedOut(std::uint64_t step);

    const CardProfile& profile_;
    CardEvents& events_;
    RecordStore& records_;
    InfoFrameSource& info_;
    air::Medium* medium_ = nullptr;
    air::RadioId radio_ = 0;
    air::MacAddress attached_address_;
    air::WepFrames wep_;

    std::optional<std::uint16_t> port_type_;
    std::optional<Scan> scan_;
    std::uint64_t scan_number_ = 0;  // the scan a dwell time-out belongs to
    // The IBSS the card beacons in, and when.
    air::MacAddress ibss_bssid_;
    bool beaconing_ = false;
    sim::EventId beacon_event_;
    // The infrastructure station's progress.
    Join join_ = Join::kIdle;
    std::optional<ScanResult> access_point_;
    std::uint16_t algorithm_ = 0;
    std::uint64_t step_ = 0;  // the step a time-out belongs to
    sim::Microseconds last_beacon_ = 0;
    std::uint32_t iv_ = 0;
    // Data frames on the air, oldest first, with what runs when each is done.
    std::uint64_t next_data_tag_ = 1;
    std::deque<std::pair<std::uint64_t, std::function<void()>>> data_in_flight_;
    // The duplicate filter: transmitter and sequence control of the last data frame.
    std::optional<std::pair<air::MacAddress, std::uint16_t>> last_data_;
    air::Reassembly reassembly_;

    std::vector<LinkEvent> link_log_;
};

}  // namespace hvw::card
