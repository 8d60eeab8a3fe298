/*
 * Tests an ad hoc network that the driver runs itself: choosing one from the scan results or
 * creating its own, then keeping a table of peers from their beacons. StartIbss queues the scan
 * answers and starts the adapter, after which the driver joins or creates and its link state is
 * not yet connected. Beacons are then fed to ExamineBeacon, or sent as received frames, and they
 * fill the peer table, set the default rate and bring the link up. Timer ticks age the peers and
 * take a silent link down again.
 */
#include "hvxwnds/ibss.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "card/card_timing.h"
#include "events_fixture.h"
#include "info_frames.h"
#include "little_endian.h"
#include "record_ids.h"
#include "rx_frame_descriptor.h"

namespace hvxwnds::testing {
namespace {

using Address = std::array<std::uint8_t, 6>;
using hvw::card::ScanResult;

// The same address and SSID must give the same BSSID each time, for an empty SSID too. Both
// expected values have bit 1 of the first byte set and bit 0 clear, which marks a locally
// administered address of a single network rather than a group.
TEST(IbssBssid, MixesTheAddressAndTheSsid) {
    struct Case {
        std::string ssid;
        Address bssid;
    };
    const Case cases[] = {{"abc", {0x2A, 0x45, 0xF4, 0xE7, 0x0E, 0x99}},
                          {"", {0x16, 0x87, 0x2E, 0x39, 0x18, 0x7B}}};
    const UCHAR address[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
    for (const Case& c : cases) {
        Address bssid{};
        IbssBssid(address, reinterpret_cast<const UCHAR*>(c.ssid.data()),
                  static_cast<UINT>(c.ssid.size()), bssid.data());
        EXPECT_EQ(bssid, c.bssid) << c.ssid;
    }
}

// Card records hold 16-bit little-endian words, so the bytes 0x02, 0x77 become 0x7702.
std::vector<std::uint16_t> Words(const Address& address) {
    return {LoadLe16(&address[0]), LoadLe16(&address[2]), LoadLe16(&address[4])};
}

// A network that qualifies under the default settings; id ends its BSSID, so the tests can tell
// which one was joined. Rates count in steps of 500 kbit/s, with 0x80 marking a basic rate: 0x82
// is 1 Mbit/s and basic, 0x16 is 11 Mbit/s and not basic.
ScanResult Network(std::uint8_t id, std::uint16_t signal) {
    ScanResult result;
    result.channel = 9;
    result.signal = signal;
    result.bssid = {0x02, 0x77, 0x00, 0x00, 0x00, id};
    result.beacon_interval = 200;
    result.capability = CAPABILITY_IBSS;
    result.ssid = "lab";
    result.rates = {0x82, 0x84, 0x0B, 0x16};
    return result;
}

// The driver runs the IBSS: the port start's host scan is answered and the driver joins or
// creates.
class DriverIbss : public EventsTest {
  protected:
    void StartIbss(std::vector<ScanResult> results = {}) {
        // The settings and the scan answers must be in place before Start, because the adapter
        // reads its parameters and asks for the scan while it starts.
        machine.SetDword("NetworkType", 0);
        machine.SetDword("IBSSInDriver", 1);
        machine.SetString("SSID", "lab");
        machine.card.Firmware().QueueScanResults(std::move(results));
        Start();
        // The card takes this long to scan; the settle after it lets the driver take the results
        // and join or create.
        machine.scheduler.Advance(hvw::card::kScanMicros);
        Settle();
    }
    std::optional<std::vector<std::uint16_t>> Record(std::uint16_t rid) const {
        return machine.card.Inspect().Record(rid);
    }
    Address CurrentBssid() const {
        Address bssid{};
        std::copy_n(machine.Adapter().link.current_bssid, 6, bssid.begin());
        return bssid;
    }
};

TEST_F(DriverIbss, NothingHeardCreatesANetworkOfItsOwn) {
    StartIbss();
    Address expected{};
    const Address own = machine.card.Profile().mac_address;
    // The expected BSSID is worked out with the driver's own function, whose fixed results are
    // checked above. What counts here is that it gets the card's address and the configured SSID.
    IbssBssid(own.data(), reinterpret_cast<const UCHAR*>("lab"), 3, expected.data());
    EXPECT_EQ(CurrentBssid(), expected);
    EXPECT_EQ(Record(RID_OWN_BSSID), Words(expected));
    // The first word of the SSID record is its length, 3 for "lab".
    EXPECT_EQ(Record(RID_OWN_SSID)->front(), 3);
    EXPECT_EQ(machine.card.Inspect().EnabledPortType(), std::optional<std::uint16_t>(4));
    // Creating the network does not connect the link; that takes a beacon from a peer.
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_NOT_CONNECTED);
}

TEST_F(DriverIbss, JoinsTheStrongestNetworkAndTakesItsSettings) {
    // The strongest network stands in the middle, so taking simply the first or the last would
    // fail.
    StartIbss({Network(1, 30), Network(2, 50), Network(3, 40)});
    const Address chosen = Network(2, 50).bssid;
    EXPECT_EQ(CurrentBssid(), chosen);
    EXPECT_EQ(Record(RID_OWN_BSSID), Words(chosen));
    EXPECT_EQ(Record(RID_OWN_CHANNEL), (std::vector<std::uint16_t>{9}));
    EXPECT_EQ(Record(RID_BEACON_PERIOD), (std::vector<std::uint16_t>{200}));
    // A bit mask with the lowest rate in bit 0. Of the four rates only 0x82 and 0x84 are basic,
    // which gives 0x3; all four together give 0xF in the next check.
    EXPECT_EQ(Record(RID_BASIC_RATES), (std::vector<std::uint16_t>{0x3}));
    EXPECT_EQ(Record(RID_TX_RATE_CONTROL), (std::vector<std::uint16_t>{0xF}));
    // The driver's own settings follow the joined network too, not just the card's records.
    EXPECT_EQ(machine.Adapter().station.DSChannel, 9u);
    EXPECT_EQ(machine.Adapter().station.BeaconPeriod, 200);
    EXPECT_EQ(machine.card.Inspect().EnabledPortType(), std::optional<std::uint16_t>(4));
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_NOT_CONNECTED);
}

// One setting and a stronger network that does or does not qualify under it. The weaker network
// must qualify in every case, so that a refusal shows as the weaker one being joined.
struct JoinCase {
    const char* name;
    const char* parameter;  // with its value, or none
    DWORD value;
    std::uint16_t capability;  // of the second network, which is stronger
    std::vector<std::uint8_t> rates;
    bool joined;  // else the first network is joined
    // Needs another value only where the setting itself would rule out a plain IBSS, as with long
    // preambles refused or WEP required.
    std::uint16_t weaker_capability = CAPABILITY_IBSS;
};

class JoinChoice : public DriverIbss, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinChoice, QualifiesNetworksByTheStationsSettings) {
    const JoinCase& c = GetParam();
    if (c.parameter) {
        // Set before StartIbss, since the adapter reads it while starting.
        machine.SetDword(c.parameter, c.value);
    }
    ScanResult weaker = Network(1, 10);
    ScanResult stronger = Network(2, 90);
    stronger.capability = c.capability;
    stronger.rates = c.rates;
    weaker.capability = c.weaker_capability;
    StartIbss({weaker, stronger});
    EXPECT_EQ(CurrentBssid(), c.joined ? stronger.bssid : weaker.bssid);
}

constexpr std::uint16_t kIbss = CAPABILITY_IBSS;
constexpr std::uint16_t kShort = CAPABILITY_SHORT_PREAMBLE;
const std::vector<std::uint8_t> kRates = {0x82, 0x84, 0x0B, 0x16};

// In the rate cases 0x8B is rate 11 marked basic. TxRate 3 refuses a network that demands it, but
// takes one where the same rate appears as 0x0B, not basic. In the list 0x82, 0x00, 0x8B the zero
// byte ends the rates, so the 0x8B behind it does not count.
INSTANTIATE_TEST_SUITE_P(
    Settings, JoinChoice,
    ::testing::Values(
        JoinCase{"Qualifies", nullptr, 0, kIbss, kRates, true},
        JoinCase{"NotAnIbss", nullptr, 0, 0, kRates, false},
        JoinCase{"ShortPreambleRefusedByMode1", "PreambleMode", 1, kIbss | kShort, kRates, false},
        JoinCase{"ShortPreambleTakenByMode3", "PreambleMode", 3, kIbss | kShort, kRates, true},
        JoinCase{"LongPreambleRefusedByMode2", "PreambleMode", 2, kIbss, kRates, false,
                 kIbss | kShort},
        JoinCase{"AnyPreambleByMode0", "PreambleMode", 0, kIbss | kShort, kRates, true},
        JoinCase{"BasicElevenRefusedByTxRate3", "TxRate", 3, kIbss, {0x82, 0x8B}, false},
        JoinCase{"BasicTwoTakenByTxRate3", "TxRate", 3, kIbss, {0x82, 0x0B}, true},
        JoinCase{"RatesAfterAZeroByteDoNotCount", "TxRate", 3, kIbss, {0x82, 0x00, 0x8B}, true},
        JoinCase{"PrivacyWithoutWep", nullptr, 0, kIbss | CAPABILITY_PRIVACY, kRates, false},
        JoinCase{"NoPrivacyWithWep", "WepReq", 1, kIbss, kRates, false,
                 kIbss | CAPABILITY_PRIVACY}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverIbss, OnEqualSignalTheLaterNetworkIsJoined) {
    // Both have signal 50, so a network that merely equals the best so far replaces it.
    StartIbss({Network(1, 50), Network(2, 50)});
    EXPECT_EQ(CurrentBssid(), Network(2, 50).bssid);
}

TEST_F(DriverIbss, OtherSsidsAndLongSsidsAreNotJoined) {
    ScanResult other = Network(1, 10);
    // It begins with the wanted name, so comparing only the first three characters would wrongly
    // match.
    other.ssid = "lab2";
    ScanResult long_name = Network(2, 10);
    // 32 characters is the longest SSID that 802.11 allows.
    long_name.ssid = std::string(32, 'l');
    StartIbss({other, long_name});
    EXPECT_NE(CurrentBssid(), other.bssid);
    EXPECT_NE(CurrentBssid(), long_name.bssid);
    // A created network leaves this state, while a failed join and create leave LINK_STATE_NONE.
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_NOT_CONNECTED) << "created instead";
}

TEST_F(DriverIbss, AFailedJoinAndCreateAreLogged) {
    // Joining and creating both write the basic rates, so refusing this one record makes both
    // fail. The join is tried first and logs 5, then the create logs 6.
    machine.card.Faults().refused_record_writes = {RID_BASIC_RATES};
    StartIbss({Network(1, 10)});
    const auto logs = machine.ErrorValues(NDIS_ERROR_CODE_HARDWARE_FAILURE);
    ASSERT_GE(logs.size(), 2u);
    EXPECT_EQ(logs[logs.size() - 2], (std::vector<ULONG>{5, 5}));
    EXPECT_EQ(logs.back(), (std::vector<ULONG>{5, 6}));
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_NONE);
}

// A beacon: descriptor and body.
struct Beacon {
    std::array<UCHAR, RX_DESC_BYTES> descriptor{};
    std::vector<UCHAR> body;
};

// Builds a beacon as the card would deliver it. The body holds the fixed fields, the SSID element
// and then the rates element. With "lab" the text takes bytes 14 to 16, the rates element's id and
// length follow at 17 and 18, and the first rate is byte 19; the shortened lengths in the tests
// below rely on this.
Beacon MakeBeacon(const Address& bssid, std::uint8_t transmitter, const std::string& ssid,
                  const std::vector<std::uint8_t>& rates, std::uint16_t capability = kIbss) {
    Beacon beacon;
    beacon.descriptor[RX_DESC_FRAME_CONTROL] = FRAME_CONTROL_BEACON;
    // The sender's address differs from the BSSID, and its last byte tells the peers apart.
    const Address from = {0x02, 0x99, 0x00, 0x00, 0x00, transmitter};
    std::copy(from.begin(), from.end(), beacon.descriptor.begin() + RX_DESC_ADDRESS2);
    std::copy(bssid.begin(), bssid.end(), beacon.descriptor.begin() + RX_DESC_ADDRESS3);
    beacon.body.assign(BEACON_SSID_TEXT, 0);
    StoreLe16(beacon.body.data() + BEACON_INTERVAL, 100);
    StoreLe16(beacon.body.data() + BEACON_CAPABILITY, capability);
    // Only the length is set here; the element id before it stays 0, the id of the SSID element.
    // The 1 pushed further down is the id of the supported rates.
    beacon.body[BEACON_SSID_ELEMENT + 1] = static_cast<UCHAR>(ssid.size());
    beacon.body.insert(beacon.body.end(), ssid.begin(), ssid.end());
    beacon.body.push_back(1);
    beacon.body.push_back(static_cast<UCHAR>(rates.size()));
    beacon.body.insert(beacon.body.end(), rates.begin(), rates.end());
    StoreLe16(beacon.descriptor.data() + RX_DESC_DATA_LENGTH,
              static_cast<std::uint16_t>(beacon.body.size()));
    return beacon;
}

class Beacons : public DriverIbss {
  protected:
    void Hear(const Beacon& beacon) { Hear(beacon, beacon.body.size()); }
    // A length shorter than the body cuts the beacon off, while the descriptor keeps the full
    // length. ExamineBeacon is called directly, without the receive path.
    void Hear(const Beacon& beacon, std::size_t length) {
        machine.Run([&](AdapterContext& adapter) {
            ExamineBeacon(adapter, beacon.descriptor.data(), beacon.body.data(),
                          static_cast<ULONG>(length));
        });
    }
    const IbssState& Ibss() const { return machine.Adapter().ibss; }
};

TEST_F(Beacons, ANewPeerIsRecordedAndLowersTheDefaultRate) {
    StartIbss();
    EXPECT_EQ(Ibss().ibss_default_basic_rate, 22);
    // The highest rate of the three is 0x0B, so the peer gets 11 and, times five, 55, which is 5.5
    // Mbit/s in steps of 100 kbit/s. The only basic rate is 0x82, so the default falls from 22 to
    // 2.
    Hear(MakeBeacon(CurrentBssid(), 1, "lab", {0x82, 0x04, 0x0B}, kIbss | kShort));
    const IbssPeerEntry& peer = Ibss().peers[0];
    EXPECT_TRUE(peer.in_use);
    EXPECT_TRUE(peer.short_preamble);
    EXPECT_EQ(peer.address[5], 1);
    EXPECT_EQ(peer.rate, 11);
    EXPECT_EQ(peer.rate_x5, 55);
    EXPECT_EQ(Ibss().ibss_default_basic_rate, 2);
    EXPECT_EQ(Ibss().ibss_default_rate_x5, 10);
    EXPECT_EQ(Ibss().ibss_beacon_count, 1);
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_CONNECTED);
}

TEST_F(Beacons, AFixedRateRulesKnownPeers) {
    machine.SetDword("TxRate", 4);
    StartIbss();
    const Beacon beacon = MakeBeacon(CurrentBssid(), 1, "lab", {0x82, 0x16});
    Hear(beacon);
    EXPECT_EQ(Ibss().peers[0].rate, 22) << "a new peer gets its own highest rate";
    EXPECT_EQ(Ibss().peers[0].rate_x5, 110);
    // The peer is known by now, so this beacon applies the fixed TxRate and 11 replaces the 22
    // from its own rates.
    Hear(beacon);
    EXPECT_EQ(Ibss().peers[0].rate, 11);
    EXPECT_EQ(Ibss().peers[0].rate_x5, 0);
    EXPECT_EQ(Ibss().ibss_default_rate_x5, 0);
}

TEST_F(Beacons, AFullTableGivesTheOldestEntryToANewPeer) {
    StartIbss();
    for (std::uint8_t i = 0; i < kIbssPeerEntries; ++i) {
        Hear(MakeBeacon(CurrentBssid(), i, "lab", {0x82}));
    }
    machine.Run([](AdapterContext& adapter) {
        for (UINT i = 0; i < kIbssPeerEntries; ++i) {
            // Entries 3, 8, 13 and so on get age 9 and the rest age 1, so several share the
            // highest age and the choice among them can be seen.
            adapter.ibss.peers[i].age = static_cast<USHORT>(i % 5 == 3 ? 9 : 1);
        }
    });
    Hear(MakeBeacon(CurrentBssid(), 100, "lab", {0x82}));
    EXPECT_EQ(Ibss().peers[3].address[5], 100) << "the first of the oldest";
    // The reused entry starts again at age 0; otherwise the newcomer would be the next to be
    // replaced.
    EXPECT_EQ(Ibss().peers[3].age, 0);
    EXPECT_EQ(Ibss().peers[8].address[5], 8);
}

// Only beacons of the network with the desired SSID count, and only what lies inside the body.
TEST_F(Beacons, OthersAndElementsOutsideTheBodyAreIgnored) {
    StartIbss();
    Beacon other_network = MakeBeacon(CurrentBssid(), 1, "lab", {0x82});
    // One changed bit in the BSSID is enough to make it another network.
    other_network.descriptor[RX_DESC_ADDRESS3] ^= 1;
    Beacon probe = MakeBeacon(CurrentBssid(), 1, "lab", {0x82});
    // 0x50 is the frame control of a probe response, whose body is laid out like a beacon's.
    probe.descriptor[RX_DESC_FRAME_CONTROL] = 0x50;
    struct Case {
        const char* what;
        Beacon beacon;
        std::size_t length;
    };
    // The "lap" body is cut at 18 bytes, which still holds its whole SSID, so it is refused for
    // the text and not for its length. At 16 bytes the last letter of "lab" lies outside the body.
    const Case cases[] = {
        {"other network", other_network, other_network.body.size()},
        {"other SSID", MakeBeacon(CurrentBssid(), 1, "lap", {0x82}), 18},
        {"not a beacon", probe, probe.body.size()},
        {"SSID past the body", MakeBeacon(CurrentBssid(), 1, "lab", {0x82}), 16},
        {"no body", MakeBeacon(CurrentBssid(), 1, "lab", {0x82}), 0},
    };
    for (const Case& c : cases) {
        Hear(c.beacon, c.length);
        // The count stays at 0 throughout, so each case starts from the same untouched state.
        EXPECT_EQ(Ibss().ibss_beacon_count, 0) << c.what;
        EXPECT_FALSE(Ibss().peers[0].in_use) << c.what;
    }
    // The rates element claims four rates; the body holds one of them.
    Hear(MakeBeacon(CurrentBssid(), 1, "lab", {0x84, 0x16, 0x16, 0x16}), 20);
    // 20 bytes reach just past the first rate at byte 19. Only 0x84 is read, giving 4; reading on
    // would have given 22.
    EXPECT_EQ(Ibss().peers[0].rate, 4);
    EXPECT_EQ(Ibss().ibss_default_basic_rate, 4);
    // Without a rate inside the body the default rate stays.
    Hear(MakeBeacon(CurrentBssid(), 2, "lab", {0x82}), 17);
    // 17 bytes end with the SSID. The beacon still counts and its sender gets an entry, but with
    // rate 0, and the default must not drop to 0 with it.
    EXPECT_EQ(Ibss().peers[1].rate, 0);
    EXPECT_EQ(Ibss().ibss_default_basic_rate, 4);
    EXPECT_EQ(Ibss().ibss_beacon_count, 2);
}

// The receive path hands over the descriptor; the body is read from the received buffer.
TEST_F(Beacons, TheHandOffReadsTheBodyFromTheReceivedFrame) {
    StartIbss();
    Beacon beacon = MakeBeacon(CurrentBssid(), 7, "lab", {0x82, 0x0B});
    std::vector<std::uint8_t> frame(RX_DESC_BYTES + beacon.body.size());
    std::copy(beacon.descriptor.begin(), beacon.descriptor.end(), frame.begin());
    std::copy(beacon.body.begin(), beacon.body.end(), frame.begin() + RX_DESC_BYTES);
    machine.card.Firmware().ReceiveFrame(frame);
    Settle();
    EXPECT_EQ(Ibss().ibss_beacon_count, 1);  // the receive path handed it over
    machine.Run([&](AdapterContext& adapter) {
        Beacon too_long = beacon;
        // One byte more than the beacon buffer holds: the beacon is dropped before it is examined,
        // and the count stays at 1.
        StoreLe16(too_long.descriptor.data() + RX_DESC_DATA_LENGTH, kBeaconBufferBytes + 1);
        TrackIbssBeacon(adapter, too_long.descriptor.data());
        EXPECT_EQ(adapter.ibss.ibss_beacon_count, 1);
        // Only the descriptor is passed, so the rates checked below must come from the frame the
        // card received earlier.
        TrackIbssBeacon(adapter, beacon.descriptor.data());
    });
    EXPECT_EQ(Ibss().ibss_beacon_count, 2);
    EXPECT_EQ(Ibss().peers[0].address[5], 7);
    EXPECT_EQ(Ibss().peers[0].rate, 11);
    EXPECT_EQ(Ibss().ibss_default_basic_rate, 2);
}

// Every eleventh tick the peers age; a period without a beacon ends the link, and the next
// beacon brings it back with a media connect.
TEST_F(Beacons, AgeingEndsASilentLinkAndABeaconRestoresIt) {
    StartIbss();
    const Beacon beacon = MakeBeacon(CurrentBssid(), 1, "lab", {0x82});
    Hear(beacon);
    Tick(10);
    EXPECT_EQ(Ibss().peers[0].age, 0);
    // The eleventh tick closes a period in which a beacon was heard, so the peer ages to 1 but the
    // link stays up. The next eleven ticks pass in silence and take it down.
    Tick();
    EXPECT_EQ(Ibss().peers[0].age, 1);
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_CONNECTED);
    Tick(11);
    EXPECT_EQ(Ibss().peers[0].age, 2);
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_NOT_CONNECTED);
    // The disconnect is the first indication on the list: the first beacon brought the link up
    // without reporting a connect.
    EXPECT_EQ(Media(), (std::vector<NDIS_STATUS>{NDIS_STATUS_MEDIA_DISCONNECT}));
    Hear(beacon);
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_CONNECTED);
    EXPECT_EQ(Media(),
              (std::vector<NDIS_STATUS>{NDIS_STATUS_MEDIA_DISCONNECT, NDIS_STATUS_MEDIA_CONNECT}));
    Hear(beacon);
    EXPECT_EQ(Media().size(), 2u) << "only when the media was disconnected";
}

}  // namespace
}  // namespace hvxwnds::testing
