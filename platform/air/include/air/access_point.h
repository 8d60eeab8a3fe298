// An access point on the air: it beacons, answers probes, authenticates (open system and shared
// key), associates stations and carries their data, with knobs to make it misbehave. Its wired
// side is a hook: 802.3 frames from the stations go to the distribution handler, and frames
// delivered from the distribution side go out to the stations.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "air/data_frames.h"
#include "air/frames.h"
#include "air/medium.h"
#include "air/random.h"
#include "air/reassembly.h"
#include "air/wep_frames.h"

namespace hvw::air {

struct AccessPointConfig {
    MacAddress bssid;
    std::string ssid;
    Channel channel = 1;
    std::uint16_t beacon_interval = 100;  // TU
    std::vector<std::uint8_t> rates = {0x82, 0x84, 0x8B, 0x96};
    bool short_preamble = false;  // advertised in the capability
    bool privacy = false;         // WEP on data frames, advertised in the capability
    bool open_system = true;      // authentication algorithms it accepts
    bool shared_key = true;
    WepKeys keys;
    std::uint8_t transmit_key = 0;
    Rate data_rate = Rate::k11Mbps;
    std::uint64_t seed = 1;  // challenges and beacon loss
};

inline constexpr std::size_t kMaxFragmentationThreshold = 2346;

enum class StationState { kAuthenticated, kAssociated };

struct StationEntry {
    StationState state = StationState::kAuthenticated;
    std::uint16_t association_id = 0;                    // 1 to 2007 while associated
    std::optional<std::vector<std::uint8_t>> challenge;  // a shared-key exchange under way
};

class AccessPoint : public RadioListener {
  public:
    using DistributionHandler = std::function<void(const EthernetFrame&)>;

    // Starts beaconing at the next multiple of the beacon interval; a beacon's timestamp is that
    // target time, and it goes out when the DCF lets it.
    AccessPoint(Medium& medium, AccessPointConfig config);
    ~AccessPoint() override;
    AccessPoint(const AccessPoint&) = delete;
    AccessPoint& operator=(const AccessPoint&) = delete;

    void SetDistribution(DistributionHandler handler) { distribution_ = std::move(handler); }
    // A frame from the wired side: sent to its destination if associated, to all for a group.
    void DeliverFromDistribution(const EthernetFrame& frame);

    // Knobs. Switched off, the AP is silent and forgets every station, as after a power cut.
    void SwitchOff();
    void SwitchOn();
    void SwitchOffFor(sim::Microseconds duration);
    // With a status, association requests are refused with it.
    void RefuseAssociation(std::optional<std::uint16_t> status) { refusal_ = status; }
    void Deauthenticate(MacAddress station, std::uint16_t reason);
    void SetBeaconLoss(double probability) { beacon_loss_ = probability; }
    // Unicast frames to stations longer than this (whole MPDU with FCS) go out in fragments.
    void SetFragmentationThreshold(std::size_t bytes) { fragmentation_threshold_ = bytes; }
    // The next `frames` WEP data frames to stations carry an ICV that does not match.
    void InjectBadIcv(std::size_t frames) { bad_icv_frames_ = frames; }

    const std::map<MacAddress, StationEntry>& Stations() const { return stations_; }
    const AccessPointConfig& Config() const { return config_; }
    RadioId Radio() const { return radio_; }
    std::uint64_t BeaconsSent() const { return beacons_sent_; }

    void OnReceive(const ReceivedFrame& frame) override;

  private:
    void ScheduleBeacon();
    void Beacon();
    std::uint16_t Capability() const;
    BssBody BssDescription() const;
    void SendManagement(std::uint8_t subtype, MacAddress to, std::span<const std::uint8_t> body);
    void SendData(const EthernetFrame& frame);
    void SendDataFragment(std::vector<std::uint8_t> fragment);
    void OnManagement(const FrameView& frame, std::span<const std::uint8_t> raw);
    void OnProbeRequest(const FrameView& frame);
    void OnAuthentication(const FrameView& frame, std::span<const std::uint8_t> raw);
    bool AlgorithmAccepted(std::uint16_t algorithm) const;
    void StartAuthentication(MacAddress station, const AuthenticationBody& request);
    void CheckChallengeAnswer(MacAddress station, const AuthenticationBody& answer, bool encrypted);
    void AnswerAuthentication(MacAddress to, const AuthenticationBody& request,
                              std::uint16_t status,
                              std::optional<std::vector<std::uint8_t>> challenge = {});
    void OnAssociation(const FrameView& frame, bool reassociation);
    void OnData(const FrameView& frame, std::span<const std::uint8_t> raw);
    std::uint16_t FreeAssociationId() const;
    WepInitVector NextIv();

    Medium& medium_;
    AccessPointConfig config_;
    RadioId radio_;
    Random random_;
    WepFrames wep_;
    Reassembly reassembly_;  // fragments from stations
    std::map<MacAddress, StationEntry> stations_;
    DistributionHandler distribution_;
    std::optional<std::uint16_t> refusal_;
    double beacon_loss_ = 0;
    bool on_ = true;
    sim::EventId beacon_event_;
    sim::EventId switch_on_event_;
    std::uint64_t beacons_sent_ = 0;
    std::uint32_t iv_ = 0;
    std::size_t fragmentation_threshold_ = kMaxFragmentationThreshold;
    std::size_t bad_icv_frames_ = 0;
};

}  // namespace hvw::air
