// A scripted member of an independent network (IBSS): it beacons with the IBSS capability, its
// BSSID, SSID and channel every beacon period, answers probes for its SSID, exchanges data
// frames within the IBSS, and leaves and returns on demand.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "air/data_frames.h"
#include "air/frames.h"
#include "air/medium.h"

namespace hvw::air {

struct IbssPeerConfig {
    MacAddress address;
    MacAddress bssid;  // locally administered, as the station that started the IBSS chose it
    std::string ssid;
    Channel channel = 1;
    std::uint16_t beacon_period = 100;  // TU
    std::uint16_t atim_window = 0;      // TU
    std::vector<std::uint8_t> rates = {0x82, 0x84, 0x0B, 0x16};
    bool short_preamble = false;
    bool privacy = false;  // advertised only: the peer sends and reads plain data
    Rate data_rate = Rate::k11Mbps;
};

class IbssPeer : public RadioListener {
  public:
    using DataHandler = std::function<void(const EthernetFrame&)>;

    // Beacons from the next multiple of the beacon period on.
    IbssPeer(Medium& medium, IbssPeerConfig config);
    ~IbssPeer() override;
    IbssPeer(const IbssPeer&) = delete;
    IbssPeer& operator=(const IbssPeer&) = delete;

    void Leave();   // silent: no beacons, nothing heard
    void Return();  // beacons again from the next period
    bool Present() const { return present_; }

    void SetDataHandler(DataHandler handler) { data_handler_ = std::move(handler); }
    void Send(const EthernetFrame& frame);

    const IbssPeerConfig& Config() const { return config_; }
    RadioId Radio() const { return radio_; }
    std::uint64_t BeaconsSent() const { return beacons_sent_; }

    void OnReceive(const ReceivedFrame& frame) override;

  private:
    void ScheduleBeacon();
    void Beacon();
    BssBody BssDescription() const;

    Medium& medium_;
    IbssPeerConfig config_;
    RadioId radio_;
    bool present_ = true;
    sim::EventId beacon_event_;
    std::uint64_t beacons_sent_ = 0;
    DataHandler data_handler_;
};

}  // namespace hvw::air
