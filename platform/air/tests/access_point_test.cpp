/*
 * Tests the access point and the ad hoc peer over a simulated medium. Probe stations send
 * hand-made frames, the clock is advanced by a set amount, and the tests then check what the
 * stations heard, what reached the wired side and which station states the access point holds.
 * Nothing happens between calls that advance the clock, so each exchange needs a run before its
 * result can be read. The fixtures differ in the access point configuration they pass to the
 * common base.
 */
#include "air/access_point.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "air/fragmentation.h"
#include "air/ibss_peer.h"
#include "air_test_radio.h"

namespace hvw::air {
namespace {

using testing::AirLog;
using testing::RecordingRadio;
using Bytes = std::vector<std::uint8_t>;

// The 0x02 bit in the first byte marks these addresses as locally administered, and the clear
// lowest bit makes them unicast.
constexpr MacAddress kBssid{{0x02, 0xA0, 0, 0, 0, 0x01}};
constexpr MacAddress kWired{{0x02, 0xEE, 0, 0, 0, 0x01}};
constexpr sim::Microseconds kBeaconPeriod = 100 * timing::kTimeUnit;
// Five bytes make a 40-bit WEP key.
const Bytes kKey = {0x11, 0x22, 0x33, 0x44, 0x55};

MacAddress Station(std::uint8_t n) {
    return MacAddress{{0x02, 0x48, 0x56, 0, 0, n}};
}

// A station radio sending hand-made frames and keeping what it hears.
class Probe {
  public:
    Probe(Medium& medium, MacAddress address, Channel channel = 1)
        : medium_(medium), address_(address), radio_(medium.Clock()) {
        id_ = medium.Attach(address, channel, radio_);
    }
    void Send(Bytes frame) { medium_.Transmit(id_, std::move(frame)); }
    // The target is used both as receiver and as BSSID, which suits frames sent to an access
    // point.
    void SendManagement(std::uint8_t subtype, const Bytes& body, MacAddress to = kBssid) {
        Send(ManagementFrame(subtype, to, address_, to, body));
    }
    void Authenticate(AuthAlgorithm algorithm) {
        // Sends step 1 of the exchange. Further steps, as in shared key authentication, are built
        // by the tests themselves.
        SendManagement(subtype::kAuthentication,
                       Encode(AuthenticationBody{static_cast<std::uint16_t>(algorithm), 1, 0, {}}));
    }
    void Associate(const std::string& ssid, bool reassociation = false) {
        AssociationRequestBody request;
        request.capability = capability::kEss;
        request.elements.ssid = ssid;
        // Rates count in units of 500 kbit/s with the top bit marking a basic rate, so these are 1
        // and 2 Mbit/s.
        request.elements.rates = {0x82, 0x84};
        if (reassociation) {
            // Only a reassociation request names the current access point.
            request.current_ap = kBssid;
        }
        SendManagement(
            reassociation ? subtype::kReassociationRequest : subtype::kAssociationRequest,
            Encode(request));
    }
    // The bodies of the management frames of one subtype it heard, in order.
    std::vector<Bytes> Heard(std::uint8_t subtype) const {
        std::vector<Bytes> out;
        for (const auto& heard : radio_.heard) {
            const auto view = ParseFrame(heard.bytes);
            if (view && view->header.control.Is(FrameType::kManagement, subtype)) {
                out.emplace_back(view->body.begin(), view->body.end());
            }
        }
        return out;
    }
    // Gives the parsed frames rather than bare bodies, so a test can check flags and addresses
    // too.
    std::vector<FrameView> Data() const {
        std::vector<FrameView> out;
        for (const auto& heard : radio_.heard) {
            const auto view = ParseFrame(heard.bytes);
            if (view && view->header.control.type == FrameType::kData) {
                out.push_back(*view);
            }
        }
        return out;
    }
    AuthenticationBody LastAuthentication() const {
        const auto bodies = Heard(subtype::kAuthentication);
        // Before any answer has come, the result has sequence 0 and impossible field values. An
        // expectation then fails with a readable difference instead of reading from an empty list.
        return bodies.empty() ? AuthenticationBody{0xFFFF, 0, 0xFFFF, {}}
                              : *ParseAuthenticationBody(bodies.back());
    }
    // Association and reassociation responses share one body format, so the subtype chooses which
    // of them to look at.
    std::optional<AssociationResponseBody> LastAssociation(
        std::uint8_t subtype = subtype::kAssociationResponse) const {
        const auto bodies = Heard(subtype);
        if (bodies.empty()) {
            return std::nullopt;
        }
        return ParseAssociationResponseBody(bodies.back());
    }
    std::optional<std::uint16_t> LastDeauthentication() const {
        const auto bodies = Heard(subtype::kDeauthentication);
        return bodies.empty() ? std::nullopt : ParseReason(bodies.back());
    }
    RecordingRadio& Radio() { return radio_; }
    MacAddress Address() const { return address_; }

  private:
    Medium& medium_;
    MacAddress address_;
    RecordingRadio radio_;
    RadioId id_ = 0;
};

AccessPointConfig LabConfig() {
    AccessPointConfig config;
    config.bssid = kBssid;
    config.ssid = "lab";
    config.channel = 6;
    // The key is present although privacy is off, so shared key authentication can be tested
    // without encrypting data.
    config.keys[0] = kKey;
    return config;
}

class AccessPointTest : public ::testing::Test {
  protected:
    // Derived fixtures pass another configuration here, because the access point takes it at
    // construction.
    explicit AccessPointTest(AccessPointConfig config = LabConfig()) : ap_(medium_, config) {
        medium_.AddObserver(log_);
    }

    // The default of 50 ms leaves room for a short exchange with backoff, yet is less than half a
    // beacon period of 102.4 ms.
    void Run(sim::Microseconds duration = 50'000) { clock_.Advance(duration); }

    // The access point must have answered the authentication before the association request goes
    // out, hence the run in between.
    void Associate(Probe& station) {
        station.Authenticate(AuthAlgorithm::kOpenSystem);
        Run();
        station.Associate("lab");
        Run();
    }

    // Declaration order matters: the medium refers to the clock and the access point to the
    // medium, so they are built in this order and destroyed in reverse.
    sim::Scheduler clock_;
    Medium medium_{clock_};
    AirLog log_;
    AccessPoint ap_;
};

TEST_F(AccessPointTest, BeaconsEveryIntervalWithItsNetworkDescription) {
    Probe station(medium_, Station(1), 6);
    // This radio listens on another channel and shows that beacons do not leak across.
    Probe elsewhere(medium_, Station(2), 1);
    // The extra 10 ms lets the tenth beacon, queued at the tenth period, get through its backoff
    // and airtime.
    Run(10 * kBeaconPeriod + 10'000);
    const auto beacons = station.Heard(subtype::kBeacon);
    ASSERT_EQ(beacons.size(), 10u);
    EXPECT_TRUE(elsewhere.Heard(subtype::kBeacon).empty());
    const auto body = ParseBssBody(beacons[3]);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->beacon_interval, 100);
    EXPECT_EQ(body->capability, capability::kEss);
    EXPECT_EQ(body->elements.ssid, "lab");
    // These are 1, 2, 5.5 and 11 Mbit/s, each marked as basic: 0x8B is 0x80 plus 11 units of 500
    // kbit/s.
    EXPECT_EQ(body->elements.rates, (Bytes{0x82, 0x84, 0x8B, 0x96}));
    EXPECT_EQ(body->elements.channel, 6);
    EXPECT_TRUE(body->elements.tim);
    for (std::size_t i = 0; i < station.Radio().heard.size(); ++i) {
        const auto& heard = station.Radio().heard[i];
        // The first beacon is due one full period after the start, so index 0 belongs to 102400
        // microseconds.
        const sim::Microseconds tbtt = (i + 1) * kBeaconPeriod;
        EXPECT_GE(heard.start, tbtt + timing::kDifs);
        // The first attempt draws from 0 to 31 backoff slots after DIFS. An idle channel adds no
        // further delay, so the start must fall inside this window.
        EXPECT_LE(heard.start, tbtt + timing::kDifs + 31 * timing::kSlot);
        EXPECT_EQ(heard.rate, Rate::k1Mbps);
        const auto view = ParseFrame(heard.bytes);
        EXPECT_EQ(view->header.address1, MacAddress::Broadcast());
        EXPECT_EQ(view->header.address3, kBssid);
    }
    EXPECT_EQ(ap_.BeaconsSent(), 10u);
}

TEST_F(AccessPointTest, AnswersBroadcastAndMatchingProbesOnly) {
    Probe station(medium_, Station(1), 6);
    // An empty SSID asks for any network. The last case has the right SSID but names a foreign
    // BSSID, which must keep the access point silent.
    const struct {
        std::string ssid;
        MacAddress bssid;
        bool answered;
    } cases[] = {
        {"", MacAddress::Broadcast(), true},
        {"lab", MacAddress::Broadcast(), true},
        {"lab", kBssid, true},
        {"other", MacAddress::Broadcast(), false},
        {"lab", Station(9), false},
    };
    for (const auto& c : cases) {
        // Responses pile up over the cases, so each case compares against the count taken before
        // it.
        const std::size_t before = station.Heard(subtype::kProbeResponse).size();
        Elements elements;
        elements.ssid = c.ssid;
        elements.rates = {0x82};
        Bytes body;
        AppendElements(elements, body);
        station.Send(ManagementFrame(subtype::kProbeRequest, MacAddress::Broadcast(),
                                     station.Address(), c.bssid, body));
        Run();
        EXPECT_EQ(station.Heard(subtype::kProbeResponse).size(), before + (c.answered ? 1 : 0))
            << "'" << c.ssid << "'";
    }
    const auto response = ParseBssBody(station.Heard(subtype::kProbeResponse).back());
    ASSERT_TRUE(response);
    EXPECT_EQ(response->elements.ssid, "lab");
    // The TIM element belongs to beacons and must not appear in a probe response.
    EXPECT_FALSE(response->elements.tim);
}

TEST_F(AccessPointTest, OpenAuthenticationThenAssociationGivesAssociationIds) {
    Probe first(medium_, Station(1), 6);
    Probe second(medium_, Station(2), 6);
    first.Authenticate(AuthAlgorithm::kOpenSystem);
    Run();
    // Step 2 of open system authentication, which is algorithm 0, completes it.
    EXPECT_EQ(first.LastAuthentication(), (AuthenticationBody{0, 2, status::kSuccess, {}}));
    EXPECT_EQ(ap_.Stations().at(Station(1)).state, StationState::kAuthenticated);
    // No run is needed here: the helper on the next line advances the clock, which carries this
    // request as well.
    first.Associate("lab");
    Associate(second);
    Run();
    ASSERT_TRUE(first.LastAssociation());
    EXPECT_EQ(first.LastAssociation()->status, status::kSuccess);
    // The id field has its two top bits set, so 0xC001 is association id 1 and 0xC002 is id 2.
    EXPECT_EQ(first.LastAssociation()->association_id, 0xC001);
    EXPECT_EQ(first.LastAssociation()->elements.rates, LabConfig().rates);
    EXPECT_EQ(second.LastAssociation()->association_id, 0xC002);

    first.Associate("lab", true);
    Run();
    ASSERT_TRUE(first.LastAssociation(subtype::kReassociationResponse));
    // Reassociating with the same access point keeps the id.
    EXPECT_EQ(first.LastAssociation(subtype::kReassociationResponse)->association_id, 0xC001);

    first.SendManagement(subtype::kDisassociation, EncodeReason(reason::kDisassociatedLeaving));
    second.SendManagement(subtype::kDeauthentication, EncodeReason(reason::kLeaving));
    Run();
    // Disassociation takes a station back one step, to authenticated, while deauthentication
    // removes its entry altogether.
    EXPECT_EQ(ap_.Stations().at(Station(1)).state, StationState::kAuthenticated);
    EXPECT_FALSE(ap_.Stations().contains(Station(2)));
    // The station is still authenticated, so it can associate again without a new authentication,
    // and it receives id 1 once more.
    first.Associate("lab");
    Run();
    EXPECT_EQ(first.LastAssociation()->association_id, 0xC001);
}

TEST_F(AccessPointTest, RefusesClassTwoAndThreeFramesFromStrangersAndWrongSsids) {
    Probe station(medium_, Station(1), 6);
    // An association request from a station that never authenticated is answered with a
    // deauthentication, not with an association response.
    station.Associate("lab");
    Run();
    EXPECT_EQ(station.LastDeauthentication(), reason::kNotAuthenticated);
    // Data from a station without an association is refused with a different reason.
    station.Send(BuildDataFrame(DataDirection::kToDistribution, kBssid,
                                {kWired, Station(1), 0x0800, {1, 2, 3}}));
    Run();
    EXPECT_EQ(station.LastDeauthentication(), reason::kNotAssociated);
    station.Authenticate(AuthAlgorithm::kOpenSystem);
    Run();
    station.Associate("elsewhere");
    Run();
    EXPECT_EQ(station.LastAssociation()->status, status::kUnspecified);
    // Asking for the wrong SSID costs the station nothing: it stays authenticated and may try
    // again.
    EXPECT_EQ(ap_.Stations().at(Station(1)).state, StationState::kAuthenticated);
}

TEST_F(AccessPointTest, SharedKeyAuthenticationChecksTheEncryptedChallenge) {
    const struct {
        const char* what;
        Bytes key;
        bool encrypt;
        bool tamper_challenge;
        std::uint16_t status;
    } cases[] = {
        {"right key", kKey, true, false, status::kSuccess},
        {"wrong key", Bytes{9, 9, 9, 9, 9}, true, false, status::kChallengeFailure},
        {"in the clear", kKey, false, false, status::kChallengeFailure},
        {"other challenge", kKey, true, true, status::kChallengeFailure},
    };
    std::uint8_t n = 1;
    for (const auto& c : cases) {
        // A fresh address for each case keeps the state left by one case out of the next.
        Probe station(medium_, Station(n++), 6);
        station.Authenticate(AuthAlgorithm::kSharedKey);
        Run();
        const AuthenticationBody challenge = station.LastAuthentication();
        // Step 2 carries the challenge text. Stopping here when it is missing keeps the
        // dereference below valid.
        ASSERT_EQ(challenge.sequence, 2) << c.what;
        ASSERT_EQ(challenge.status, status::kSuccess);
        ASSERT_TRUE(challenge.challenge);
        EXPECT_EQ(challenge.challenge->size(), 128u);
        // Step 3 of algorithm 1, shared key, returns the challenge as received.
        AuthenticationBody answer{1, 3, 0, challenge.challenge};
        if (c.tamper_challenge) {
            (*answer.challenge)[0] ^= 1;
        }
        Bytes frame = ManagementFrame(subtype::kAuthentication, kBssid, station.Address(), kBssid,
                                      Encode(answer));
        // The whole authentication body is sealed, not just the challenge. Without this step the
        // same answer travels in the clear and must fail.
        if (c.encrypt) {
            WepFrames wep;
            frame = wep.Protect(frame, c.key, 0, {1, 2, n});
        }
        station.Send(frame);
        Run();
        EXPECT_EQ(station.LastAuthentication().sequence, 4) << c.what;
        EXPECT_EQ(station.LastAuthentication().status, c.status) << c.what;
        // A failed attempt leaves no entry at all, not even a half-finished one.
        EXPECT_EQ(ap_.Stations().contains(station.Address()), c.status == status::kSuccess)
            << c.what;
    }
}

TEST_F(AccessPointTest, RefusesAuthenticationOutOfTurnOrByAnUnknownAlgorithm) {
    Probe station(medium_, Station(1), 6);
    const struct {
        const char* what;
        AuthenticationBody request;
        std::uint16_t status;
    } cases[] = {
        {"unknown algorithm", {2, 1, 0, {}}, status::kUnsupportedAlgorithm},
        {"answer without a challenge", {1, 3, 0, Bytes(128, 0)}, status::kSequenceOutOfOrder},
        {"open system second step", {0, 3, 0, {}}, status::kSequenceOutOfOrder},
    };
    for (const auto& c : cases) {
        station.SendManagement(subtype::kAuthentication, Encode(c.request));
        Run();
        // A refusal still carries the sequence number after the request's: step 1 is refused in
        // step 2, step 3 in step 4.
        EXPECT_EQ(station.LastAuthentication().sequence, c.request.sequence + 1) << c.what;
        EXPECT_EQ(station.LastAuthentication().status, c.status) << c.what;
        EXPECT_FALSE(ap_.Stations().contains(Station(1))) << c.what;
    }
}

TEST_F(AccessPointTest, KnobsRefuseDeauthenticateAndSilenceTheAccessPoint) {
    Probe station(medium_, Station(1), 6);
    // The forced status applies to association only, so the authentication inside the helper still
    // succeeds. Passing nullopt lifts it again.
    ap_.RefuseAssociation(status::kTooManyStations);
    Associate(station);
    EXPECT_EQ(station.LastAssociation()->status, status::kTooManyStations);
    ap_.RefuseAssociation(std::nullopt);
    Associate(station);
    EXPECT_EQ(station.LastAssociation()->status, status::kSuccess);

    ap_.Deauthenticate(Station(1), reason::kAuthenticationExpired);
    Run();
    EXPECT_EQ(station.LastDeauthentication(), reason::kAuthenticationExpired);
    // Deauthentication from the access point's side drops the entry at once, and the station is
    // told over the air.
    EXPECT_TRUE(ap_.Stations().empty());

    Associate(station);
    const std::size_t beacons = station.Heard(subtype::kBeacon).size();
    ap_.SwitchOffFor(5 * kBeaconPeriod);
    // Switching off forgets the stations immediately, before the clock moves.
    EXPECT_TRUE(ap_.Stations().empty());
    station.Authenticate(AuthAlgorithm::kOpenSystem);
    // Four periods lie wholly inside the five of silence. The authentication request sent just
    // before must not end that silence early.
    Run(4 * kBeaconPeriod);
    EXPECT_EQ(station.Heard(subtype::kBeacon).size(), beacons);
    Run(3 * kBeaconPeriod);
    // Seven periods have passed by now, two more than the silence. At least one beacon is required
    // rather than an exact count, so the test does not depend on how the return lines up with the
    // beacon times.
    EXPECT_GE(station.Heard(subtype::kBeacon).size(), beacons + 1);

    // A loss of 1.0 suppresses each beacon while the access point stays switched on.
    ap_.SetBeaconLoss(1.0);
    const std::size_t before = station.Heard(subtype::kBeacon).size();
    Run(5 * kBeaconPeriod);
    EXPECT_EQ(station.Heard(subtype::kBeacon).size(), before);
}

TEST_F(AccessPointTest, CarriesDataBetweenStationsAndTheDistributionSide) {
    Probe a(medium_, Station(1), 6);
    Probe b(medium_, Station(2), 6);
    Associate(a);
    Associate(b);
    std::vector<EthernetFrame> wired;
    ap_.SetDistribution([&](const EthernetFrame& frame) { wired.push_back(frame); });

    const EthernetFrame uplink{kWired, Station(1), 0x0806, {1, 2, 3, 4}};
    a.Send(BuildDataFrame(DataDirection::kToDistribution, kBssid, uplink));
    Run();
    ASSERT_EQ(wired.size(), 1u);
    // A frame for a wired address must come out on the distribution side unchanged.
    EXPECT_EQ(wired[0], uplink);

    const EthernetFrame in_bss{Station(2), Station(1), 0x0800, {5, 6}};
    a.Send(BuildDataFrame(DataDirection::kToDistribution, kBssid, in_bss));
    Run();
    // Traffic between two stations is relayed over the air and does not show up on the wire, so
    // the count stays at one.
    EXPECT_EQ(wired.size(), 1u);
    ASSERT_EQ(b.Data().size(), 1u);
    const FrameView relayed = b.Data()[0];
    // The relayed frame must carry only the from-DS flag, although it came in with to-DS set.
    EXPECT_EQ(relayed.header.control.flags & (fc_flag::kToDs | fc_flag::kFromDs), fc_flag::kFromDs);
    EXPECT_EQ(relayed.header.address2, kBssid);
    // The second address is now the BSSID, yet converting back to Ethernet still yields the
    // original sender.
    EXPECT_EQ(EthernetFromData(relayed), in_bss);

    const EthernetFrame group{MacAddress::Broadcast(), Station(1), 0x0806, {9}};
    a.Send(BuildDataFrame(DataDirection::kToDistribution, kBssid, group));
    Run();
    // A broadcast goes both ways: to the wire and back out to the stations.
    ASSERT_EQ(wired.size(), 2u);
    EXPECT_EQ(wired[1], group);
    ASSERT_EQ(b.Data().size(), 2u);
    EXPECT_EQ(EthernetFromData(b.Data()[1]), group);

    const EthernetFrame downlink{Station(1), kWired, 0x0800, {7}};
    ap_.DeliverFromDistribution(downlink);
    ap_.DeliverFromDistribution({Station(7), kWired, 0x0800, {8}});  // not associated: dropped
    Run();
    ASSERT_EQ(a.Data().size(), 2u);  // its own group frame came back from the AP first
    EXPECT_EQ(EthernetFromData(a.Data()[1]), downlink);
}

// A station's MSDU in fragments, each sealed on its own under privacy, reaches the wire whole;
// one whose middle fragment never came is lost alone.
class FragmentsFromAStation : public AccessPointTest, public ::testing::WithParamInterface<bool> {
  protected:
    FragmentsFromAStation() : AccessPointTest(Config()) {}
    // Static because it runs while the base class is still being built, before this object's
    // members exist.
    static AccessPointConfig Config() {
        AccessPointConfig config = LabConfig();
        config.privacy = GetParam();
        return config;
    }
    void SendFragments(Probe& station, const EthernetFrame& frame, bool skip_middle) {
        const auto fragments =
            Fragment(BuildDataFrame(DataDirection::kToDistribution, kBssid, frame), 40);
        // Exactly three pieces make index 1 the middle one. A failed ASSERT leaves only this
        // helper, not the calling test.
        ASSERT_EQ(fragments.size(), 3u);
        for (std::size_t k = 0; k < fragments.size(); ++k) {
            // Leaving out the middle piece does not disturb the numbering: Medium::SendAttempt
            // goes by the fragment bits, so the last piece still gets the sequence number of the
            // first.
            if (skip_middle && k == 1) {
                continue;
            }
            // Each fragment is a frame of its own on air and is sealed separately, with the
            // fragment number in the IV to keep the IVs within one frame distinct.
            station.Send(GetParam() ? wep_.Protect(fragments[k], kKey, 0,
                                                   {0, 1, static_cast<std::uint8_t>(k)})
                                    : fragments[k]);
        }
        Run();
    }
    WepFrames wep_;
};

TEST_P(FragmentsFromAStation, AreJoinedBeforeTheWireAndAGapLosesOnlyItsFrame) {
    Probe station(medium_, Station(1), 6);
    Associate(station);
    std::vector<EthernetFrame> wired;
    ap_.SetDistribution([&](const EthernetFrame& frame) { wired.push_back(frame); });
    auto uplink = [](std::uint8_t seed) {
        Bytes payload(100);
        for (std::size_t k = 0; k < payload.size(); ++k) {
            // The seed shifts the whole payload, so the three frames differ and a mix-up of their
            // fragments would show.
            payload[k] = static_cast<std::uint8_t>(seed + k);
        }
        return EthernetFrame{kWired, Station(1), 0x0800, payload};
    };
    SendFragments(station, uplink(1), false);
    SendFragments(station, uplink(2), true);
    // Sent after the broken frame to prove that its leftovers do not spoil the next one.
    SendFragments(station, uplink(3), false);
    ASSERT_EQ(wired.size(), 2u);
    EXPECT_EQ(wired[0], uplink(1));
    EXPECT_EQ(wired[1], uplink(3));
}

// Runs the test with privacy off and on, and names the two variants accordingly.
INSTANTIATE_TEST_SUITE_P(OpenAndWep, FragmentsFromAStation, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Wep" : "Open";
                         });

AccessPointConfig PrivateConfig() {
    AccessPointConfig config = LabConfig();
    config.privacy = true;
    config.short_preamble = true;
    // With open system refused, a station has to prove that it knows the key before it can
    // associate.
    config.open_system = false;
    return config;
}

class PrivateAccessPointTest : public AccessPointTest {
  protected:
    PrivateAccessPointTest() : AccessPointTest(PrivateConfig()) {}
};

TEST_F(PrivateAccessPointTest, AdvertisesPrivacyAndCarriesOnlyWepData) {
    Probe station(medium_, Station(1), 6);
    station.Authenticate(AuthAlgorithm::kOpenSystem);
    // Longer than one beacon period, so the same run yields both the refusal and the beacon
    // checked below.
    Run(kBeaconPeriod + 10'000);
    EXPECT_EQ(station.LastAuthentication().status, status::kUnsupportedAlgorithm);
    // Compared for equality, so a capability bit that should not be set fails the test as well.
    EXPECT_EQ(ParseBssBody(station.Heard(subtype::kBeacon).at(0))->capability,
              capability::kEss | capability::kPrivacy | capability::kShortPreamble);

    station.Authenticate(AuthAlgorithm::kSharedKey);
    Run();
    // The challenge comes from the step 2 frame that the previous run delivered.
    AuthenticationBody answer{1, 3, 0, station.LastAuthentication().challenge};
    WepFrames wep;
    station.Send(wep.Protect(
        ManagementFrame(subtype::kAuthentication, kBssid, Station(1), kBssid, Encode(answer)), kKey,
        0, {0, 0, 1}));
    Run();
    station.Associate("lab");
    Run();
    ASSERT_EQ(station.LastAssociation()->status, status::kSuccess);

    std::vector<EthernetFrame> wired;
    ap_.SetDistribution([&](const EthernetFrame& frame) { wired.push_back(frame); });
    const EthernetFrame uplink{kWired, Station(1), 0x0800, {1, 2, 3}};
    const Bytes plain = BuildDataFrame(DataDirection::kToDistribution, kBssid, uplink);
    // The same frame is sent twice, first plain and then sealed. A single arrival on the wire
    // shows that the missing encryption alone caused the drop.
    station.Send(plain);  // in the clear: dropped
    station.Send(wep.Protect(plain, kKey, 0, {0, 0, 2}));
    Run();
    ASSERT_EQ(wired.size(), 1u);
    EXPECT_EQ(wired[0], uplink);

    ap_.DeliverFromDistribution({Station(1), kWired, 0x0800, {4, 5}});
    Run();
    ASSERT_EQ(station.Data().size(), 1u);
    // The downlink frame was handed over in the clear, so the access point must have sealed it on
    // its own.
    EXPECT_TRUE(station.Data()[0].header.control.flags & fc_flag::kProtected);
    WepKeys keys;
    // The key sits in the same slot as in the access point's configuration, since the sealed frame
    // names the slot to use.
    keys[0] = kKey;
    const auto& heard = station.Radio().heard;
    // Unprotect needs the raw bytes, which the parsed views do not offer in one piece. The medium
    // has already stripped the FCS, so they can be used as they are.
    const auto it = std::find_if(heard.begin(), heard.end(), [](const auto& h) {
        return ParseFrame(h.bytes)->header.control.type == FrameType::kData;
    });
    const auto decrypted = wep.Unprotect(it->bytes, keys);
    ASSERT_TRUE(decrypted);
    EXPECT_EQ(EthernetFromData(*ParseFrame(*decrypted)),
              (EthernetFrame{Station(1), kWired, 0x0800, {4, 5}}));
}

IbssPeerConfig PeerConfig() {
    IbssPeerConfig config;
    config.address = Station(0x20);
    // The BSSID of an ad hoc network is not the address of a member, so the two differ here and
    // the header checks can tell them apart.
    config.bssid = MacAddress{{0x06, 0x11, 0x22, 0x33, 0x44, 0x55}};
    config.ssid = "adhoc";
    config.channel = 3;
    // Twice the access point's interval, so a fixed interval in the peer would be noticed.
    config.beacon_period = 200;
    config.short_preamble = true;
    return config;
}

TEST(IbssPeerTest, BeaconsAsAnIbssMemberLeavesReturnsAndExchangesData) {
    sim::Scheduler clock;
    Medium medium(clock);
    IbssPeer peer(medium, PeerConfig());
    Probe station(medium, Station(1), 3);
    const sim::Microseconds period = 200 * timing::kTimeUnit;
    // Beacons are due at 204800, 409600 and 614400 microseconds; the extra 10 ms lets the third
    // finish.
    clock.Advance(3 * period + 10'000);
    auto beacons = station.Heard(subtype::kBeacon);
    ASSERT_EQ(beacons.size(), 3u);
    const auto body = ParseBssBody(beacons[0]);
    ASSERT_TRUE(body);
    // The IBSS bit stands in place of the ESS bit, and privacy is off in this configuration.
    EXPECT_EQ(body->capability, capability::kIbss | capability::kShortPreamble);
    EXPECT_EQ(body->beacon_interval, 200);
    EXPECT_EQ(body->elements.ssid, "adhoc");
    EXPECT_EQ(body->elements.channel, 3);
    EXPECT_EQ(body->elements.atim_window, 0);
    const auto header = ParseFrame(station.Radio().heard[0].bytes)->header;
    EXPECT_EQ(header.address2, PeerConfig().address);
    EXPECT_EQ(header.address3, PeerConfig().bssid);

    peer.Leave();
    // A beacon left pending after Leave would turn up within these three periods.
    clock.Advance(3 * period);
    EXPECT_EQ(station.Heard(subtype::kBeacon).size(), 3u);
    peer.Return();
    clock.Advance(2 * period);
    // The peer returns 10 ms after the sixth period. Its schedule follows multiples of the period,
    // so the seventh and eighth bring one beacon each: 3 + 2 = 5.
    EXPECT_EQ(station.Heard(subtype::kBeacon).size(), 5u);

    Elements wanted;
    wanted.ssid = "adhoc";
    Bytes probe;
    AppendElements(wanted, probe);
    station.Send(ManagementFrame(subtype::kProbeRequest, MacAddress::Broadcast(), Station(1),
                                 MacAddress::Broadcast(), probe));
    std::vector<EthernetFrame> received;
    // Setting the handler after queuing the probe is fine, since no frame is delivered until the
    // clock advances.
    peer.SetDataHandler([&](const EthernetFrame& frame) { received.push_back(frame); });
    const EthernetFrame hello{PeerConfig().address, Station(1), 0x0800, {1, 2}};
    station.Send(BuildDataFrame(DataDirection::kWithinIbss, PeerConfig().bssid, hello));
    peer.Send({Station(1), PeerConfig().address, 0x0800, {3}});
    // Both sides contend for the channel here, and 20 ms covers the probe, its response and the
    // two data frames. The next beacon is still far off, so none interferes.
    clock.Advance(20'000);
    EXPECT_EQ(station.Heard(subtype::kProbeResponse).size(), 1u);
    ASSERT_EQ(received.size(), 1u);
    // The handler receives the data frame only; the probe request was answered inside the peer and
    // not passed on.
    EXPECT_EQ(received[0], hello);
    ASSERT_EQ(station.Data().size(), 1u);
    EXPECT_EQ(EthernetFromData(station.Data()[0])->payload, Bytes{3});
}

}  // namespace
}  // namespace hvw::air
