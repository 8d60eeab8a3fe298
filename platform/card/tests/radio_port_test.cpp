/*
 * Runs the simulated card against a simulated radio medium, with access points and IBSS peers as
 * partners, and checks joining, scanning, beaconing, sending and receiving. A test sets up the
 * air, writes records, enables the port with StartPort and advances the shared scheduler, since
 * nothing on the air happens until simulated time passes. Results are then seen from three sides:
 * the card's records and event frames, the partner's own state, and the observers that log what
 * the medium carried. Many tests loop over cases on one card, so they disable the port or drain
 * waiting frames before the next case or inquiry.
 */
#include <gtest/gtest.h>

#include <string>

#include "air/access_point.h"
#include "air/frames.h"
#include "air/ibss_peer.h"
#include "card_fixture.h"
#include "info_frames.h"
#include "link_codes.h"
#include "record_ids.h"
#include "rx_frame_descriptor.h"

namespace hvw::card::testing {
namespace {

constexpr air::MacAddress kApBssid{{0x00, 0x40, 0x96, 0x11, 0x22, 0x33}};
constexpr air::MacAddress kOtherBssid{{0x00, 0x40, 0x96, 0x44, 0x55, 0x66}};
constexpr sim::Microseconds kSecond = 1000000;

// Builds a fixed-size text record: a byte count, then two characters to a word, low byte first,
// padded with zeros. "HVWNET" gives 6, 0x5648, 0x4E57, 0x5445. The text must fit the words behind
// the count, as the loop does not check.
std::vector<std::uint16_t> TextRecord(const std::string& text) {
    std::vector<std::uint16_t> words(RID_TEXT_LENGTH - 1, 0);
    words[0] = static_cast<std::uint16_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Going through an unsigned byte first keeps a character above 0x7F from sign-extending
        // into the other half of the word.
        words[1 + i / 2] |=
            static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[i]) << (8 * (i % 2)));
    }
    return words;
}

// Packs the address in the order the records use, low byte first: 00:40:96:11:22:33 becomes
// 0x4000, 0x1196, 0x3322.
std::vector<std::uint16_t> AddressWords(air::MacAddress address) {
    std::vector<std::uint16_t> words;
    for (std::size_t i = 0; i < 6; i += 2) {
        words.push_back(static_cast<std::uint16_t>(address.bytes[i] | address.bytes[i + 1] << 8));
    }
    return words;
}

// Fields not set here keep the configuration's defaults; tests that need privacy or shared key
// authentication change them on the returned copy before building the access point.
air::AccessPointConfig OpenNetwork(std::string ssid, air::MacAddress bssid, air::Channel channel) {
    air::AccessPointConfig config;
    config.bssid = bssid;
    config.ssid = std::move(ssid);
    config.channel = channel;
    return config;
}

// Every management frame on the air, as the medium carried it.
class ManagementLog : public air::AirObserver {
  public:
    void OnAir(const air::AirFrame& frame) override {
        // The last four bytes are the frame check sequence, which is cut off before parsing. The
        // frame must therefore be at least four bytes long.
        if (const auto view = air::ParseFrame(frame.bytes.first(frame.bytes.size() - 4))) {
            if (view->header.control.type == air::FrameType::kManagement) {
                // The body is copied into the entry because the parsed view only refers to the
                // bytes of the frame being delivered, while the log is read much later.
                frames.push_back({view->header, frame.channel,
                                  std::vector<std::uint8_t>(view->body.begin(), view->body.end())});
            }
        }
    }
    struct Entry {
        air::MacHeader header;
        air::Channel channel;
        std::vector<std::uint8_t> body;
    };
    std::vector<Entry> frames;
};

// How many data frames one radio put on the air, retries included.
class DataLog : public air::AirObserver {
  public:
    explicit DataLog(air::MacAddress sender) : sender_(sender) {}
    void OnAir(const air::AirFrame& frame) override {
        const auto view = air::ParseFrame(frame.bytes.first(frame.bytes.size() - 4));
        // The comparison adds 0 or 1. The view is tested first, so a frame that does not parse
        // counts as nothing and is not dereferenced.
        frames += view && view->header.control.type == air::FrameType::kData &&
                  view->header.address2 == sender_;
    }
    std::size_t frames = 0;

  private:
    air::MacAddress sender_;
};

class RadioPort : public CardFixture {
  protected:
    RadioPort() {
        card.AttachRadio(air);
        air.AddObserver(log);
        air.AddObserver(data);
    }
    // The observers are members of this class and are destroyed before the inherited air, so they
    // have to be taken off it here or the medium would keep references to dead objects.
    ~RadioPort() override {
        air.RemoveObserver(data);
        air.RemoveObserver(log);
    }

    air::MacAddress Own() const { return air::MacAddress{card.Profile().mac_address}; }

    // Writes the records before the enable so that the port starts with them. ASSERT_ macros need
    // a void function and leave only this one, so after a failure here the calling test goes on.
    void StartPort(std::uint16_t port_type, const std::string& ssid = "HVWNET") {
        ASSERT_EQ(WriteRecord(RID_DESIRED_SSID, TextRecord(ssid)), kSuccess);
        ASSERT_EQ(WriteRecord(RID_OWN_SSID, TextRecord(ssid)), kSuccess);
        ASSERT_EQ(WriteRecord(RID_PORT_TYPE, {port_type}), kSuccess);
        ASSERT_EQ(ResultOf(*Command(CMD_ENABLE)), kSuccess);
    }

    // Reads the card's own log rather than the information frames, so codes remain visible after
    // the frames have been taken and the result covers the whole test.
    std::vector<std::uint16_t> LinkCodes() const {
        std::vector<std::uint16_t> codes;
        for (const LinkEvent& event : card.LinkLog()) {
            codes.push_back(event.code);
        }
        return codes;
    }

    // Asks the access point's station table instead of the card, so it confirms that the other
    // side took part too. A station the access point has never heard of counts as not associated.
    bool Associated(const air::AccessPoint& ap) const {
        const auto found = ap.Stations().find(Own());
        return found != ap.Stations().end() &&
               found->second.state == air::StationState::kAssociated;
    }

    // Information frames one after the other: length word, type and data.
    std::vector<std::vector<std::uint16_t>> TakeInfoFrames() {
        std::vector<std::vector<std::uint16_t>> frames;
        // Each acknowledgement lets the next frame be announced, and the loop ends when none is
        // left. With nothing waiting the result is empty, so callers also use this just to clear
        // old frames.
        while ((Read(REG_EV_STAT) & EV_INFO) != 0) {
            const std::uint16_t fid = Read(REG_INFO_FID);
            EXPECT_TRUE(Position(1, fid, 0));
            const std::uint16_t length = ReadWords(1, 1).front();
            std::vector<std::uint16_t> frame{length};
            const std::vector<std::uint16_t> rest = ReadWords(1, length);
            frame.insert(frame.end(), rest.begin(), rest.end());
            Write(REG_EV_ACK, EV_INFO);
            frames.push_back(frame);
        }
        return frames;
    }

    // Matching the subtype alone is enough because the log holds management frames only. Address 2
    // is the transmitter, which keeps the partner's frames out of the count.
    std::size_t Count(std::uint8_t subtype, air::MacAddress from) const {
        std::size_t n = 0;
        for (const auto& entry : log.frames) {
            n += entry.header.control.subtype == subtype && entry.header.address2 == from;
        }
        return n;
    }

    // A new transmit buffer holding a descriptor: transmit control 8, ToDS data to the AP for
    // 00:10:20:30:40:50, then an RFC 1042 header with IPv4 and four payload bytes.
    std::uint16_t LoadedTransmitBuffer() {
        EXPECT_EQ(Command(CMD_ALLOCATE, 1600), CMD_ALLOCATE);
        // The allocation is finished only when its event is up, so the buffer id must not be read
        // before that.
        EXPECT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_ALLOC) != 0; }));
        const std::uint16_t fid = Read(REG_ALLOC_FID);
        Write(REG_EV_ACK, EV_ALLOC);
        std::vector<std::uint16_t> words(30, 0);
        words[6] = 0x0008;
        // In the low byte 0x08 marks a data frame and in the high byte 0x01 is the ToDS bit. With
        // ToDS set, address 1 is the BSSID, address 2 the sender and address 3 the final
        // destination, which is the order of the copies below.
        words[7] = 0x0108;
        const std::vector<std::uint16_t> bssid = AddressWords(kApBssid);
        const std::vector<std::uint16_t> own = AddressWords(Own());
        std::copy(bssid.begin(), bssid.end(), words.begin() + 9);
        std::copy(own.begin(), own.end(), words.begin() + 12);
        words[15] = 0x1000;
        words[16] = 0x3020;
        words[17] = 0x5040;
        // The data length in bytes: eight for the RFC 1042 header and four of payload, which
        // matches the six words appended after the 30-word descriptor.
        words[22] = 12;
        // Low bytes go first, so 0x0008 is the EtherType 08 00 and the last two words are the
        // payload 01 02 03 04.
        for (const std::uint16_t word : {0xAAAA, 0x0003, 0x0000, 0x0008, 0x0201, 0x0403}) {
            words.push_back(static_cast<std::uint16_t>(word));
        }
        EXPECT_TRUE(Position(0, fid, 0));
        WriteWords(0, words);
        return fid;
    }

    ManagementLog log;
    // Own() reads the card's profile, which is possible here because the base class with the card
    // is constructed before this member.
    DataLog data{Own()};
};

TEST_F(RadioPort, InfrastructureScansAuthenticatesAndAssociatesThenRaisesConnected) {
    air::AccessPoint ap(air, OpenNetwork("HVWNET", kApBssid, 6));
    StartPort(1);
    scheduler.Advance(kSecond);

    EXPECT_TRUE(Associated(ap));
    // Exactly one code is expected: scanning and the two exchanges before the association must not
    // raise link events of their own.
    EXPECT_EQ(LinkCodes(), std::vector<std::uint16_t>{LINK_CODE_CONNECTED});
    EXPECT_EQ(card.Inspect().Record(RID_PORT_STATUS),
              std::vector<std::uint16_t>{PORT_STATUS_CONNECTED});
    EXPECT_EQ(card.Inspect().Record(RID_CURRENT_BSSID), AddressWords(kApBssid));
    const auto frames = TakeInfoFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (std::vector<std::uint16_t>{2, INFO_LINK_STATUS, LINK_CODE_CONNECTED}));
    // Probes went out channel by channel before the exchange on the AP's channel.
    EXPECT_GE(Count(air::subtype::kProbeRequest, Own()), 6u);
    EXPECT_EQ(Count(air::subtype::kAuthentication, Own()), 1u);
    EXPECT_EQ(Count(air::subtype::kAssociationRequest, Own()), 1u);
}

// The desired SSID decides among networks; "any" (empty) takes the strongest.
TEST_F(RadioPort, TheDesiredSsidPicksTheNetwork) {
    struct Case {
        std::string desired;
        air::MacAddress expected;
    };
    for (const Case& c : {Case{"HVWNET", kApBssid}, Case{"", kOtherBssid}}) {
        SCOPED_TRACE(c.desired);
        air::AccessPoint wanted(air, OpenNetwork("HVWNET", kApBssid, 1));
        air::AccessPoint other(air, OpenNetwork("OTHER", kOtherBssid, 11));
        // The network with the other name is made the louder one, so the first case shows that a
        // matching SSID outweighs signal strength and the second that strength decides when no
        // name is given.
        air.SetSignal(*card.Radio(), kOtherBssid, -30);
        StartPort(1, c.desired);
        scheduler.Advance(kSecond);
        EXPECT_EQ(card.Inspect().Record(RID_CURRENT_BSSID), AddressWords(c.expected));
        // The port has to stop before the next case can enable it with another SSID. Draining the
        // frames afterwards also removes the link events left by this case.
        ASSERT_EQ(ResultOf(*Command(CMD_DISABLE)), kSuccess);
        TakeInfoFrames();
    }
}

TEST_F(RadioPort, SharedKeyAuthenticationUsesTheWrittenKey) {
    struct Case {
        std::vector<std::uint8_t> card_key;
        bool associates;
    };
    const std::vector<std::uint8_t> key{0x11, 0x22, 0x33, 0x44, 0x55};
    // The second key differs from the access point's in its last byte only, so it fails only if
    // the whole key takes part in the exchange.
    for (const Case& c : {Case{key, true}, Case{{0x11, 0x22, 0x33, 0x44, 0x56}, false}}) {
        air::AccessPointConfig config = OpenNetwork("HVWNET", kApBssid, 6);
        config.open_system = false;
        config.privacy = true;
        config.keys[0] = key;
        air::AccessPoint ap(air, config);
        ASSERT_EQ(WriteRecord(RID_AUTHENTICATION, {2}), kSuccess);
        ASSERT_EQ(WriteRecord(RID_DEFAULT_KEY_ID, {0}), kSuccess);
        // Five key bytes fill three words with the last high byte zero: 0x2211, 0x4433, 0x0055.
        ASSERT_EQ(WriteRecord(RID_DEFAULT_KEY0,
                              {static_cast<std::uint16_t>(c.card_key[0] | c.card_key[1] << 8),
                               static_cast<std::uint16_t>(c.card_key[2] | c.card_key[3] << 8),
                               c.card_key[4]}),
                  kSuccess);
        StartPort(1);
        scheduler.Advance(kSecond);
        EXPECT_EQ(Associated(ap), c.associates);
        ASSERT_EQ(ResultOf(*Command(CMD_DISABLE)), kSuccess);
    }
}

TEST_F(RadioPort, LostBeaconsGiveOutOfRangeAndTheApsReturnConnectsAgain) {
    air::AccessPoint ap(air, OpenNetwork("HVWNET", kApBssid, 6));
    StartPort(1);
    scheduler.Advance(kSecond);
    // The access point is away from about second one to second four. The check after two seconds
    // falls inside the gap, and the advance after it leaves about a second for the station to find
    // the network again.
    ap.SwitchOffFor(3 * kSecond);
    scheduler.Advance(2 * kSecond);
    EXPECT_EQ(LinkCodes(),
              (std::vector<std::uint16_t>{LINK_CODE_CONNECTED, LINK_CODE_OUT_OF_RANGE}));
    EXPECT_EQ(card.Inspect().Record(RID_PORT_STATUS),
              std::vector<std::uint16_t>{PORT_STATUS_OUT_OF_RANGE});
    // Eight beacon intervals after the last beacon, checked once an interval.
    const sim::Microseconds last_beacon = kSecond / 102400 * 102400;
    const sim::Microseconds lost = card.LinkLog()[1].time - last_beacon;
    // The loss may be declared only after eight full intervals, 819200 microseconds, and the
    // interval-wise check allows it until ten, 1024000.
    EXPECT_GT(lost, 8 * 102400);
    EXPECT_LE(lost, 10 * 102400);
    scheduler.Advance(2 * kSecond);
    EXPECT_EQ(LinkCodes().back(), LINK_CODE_CONNECTED);
    EXPECT_TRUE(Associated(ap));
}

TEST_F(RadioPort, ADeauthenticationDisconnectsAndTheStationJoinsAgain) {
    air::AccessPoint ap(air, OpenNetwork("HVWNET", kApBssid, 6));
    StartPort(1);
    scheduler.Advance(kSecond);
    ap.Deauthenticate(Own(), air::reason::kUnspecified);
    // No command is sent between the deauthentication and the second connection, so the rejoining
    // is the card's own doing.
    scheduler.Advance(kSecond);
    EXPECT_EQ(LinkCodes(), (std::vector<std::uint16_t>{LINK_CODE_CONNECTED, LINK_CODE_DISCONNECTED,
                                                       LINK_CODE_CONNECTED}));
    EXPECT_TRUE(Associated(ap));
}

// A scan reports every network the air holds on the card's channels, in its entry layout.
TEST_F(RadioPort, ScanRequestsReportWhatTheAirHolds) {
    air::AccessPoint ap(air, OpenNetwork("HVWNET", kApBssid, 3));
    air::IbssPeerConfig peer_config;
    peer_config.address = {{0x02, 0x00, 0x00, 0x00, 0x00, 0x07}};
    peer_config.bssid = {{0x02, 0x77, 0x00, 0x00, 0x00, 0x01}};
    peer_config.ssid = "ADHOC";
    peer_config.channel = 9;
    peer_config.atim_window = 5;
    air::IbssPeer peer(air, peer_config);
    // Without this the empty SSID would let the card join the access point, and the check at the
    // end that no link code was raised would fail.
    ASSERT_EQ(WriteRecord(RID_ROAMING_MODE, {3}), kSuccess);  // no joining of its own
    StartPort(1, "");
    const sim::Microseconds asked = scheduler.Now();
    ASSERT_EQ(WriteRecord(RID_HOST_SCAN_REQUEST, {0xFFFF, 2}), kSuccess);
    ASSERT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_INFO) != 0; }, 100000));
    // Eleven channels at 5000 microseconds each give at least 55000 before the report may appear.
    EXPECT_GE(scheduler.Now() - asked, 11 * 5000);  // every channel's dwell
    const auto frames = TakeInfoFrames();
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<std::uint16_t>& frame = frames[0];
    ASSERT_EQ(frame[1], INFO_HOST_SCAN_RESULTS);
    ASSERT_EQ(frame[0], 3 + 2 * INFO_HOST_SCAN_ENTRY_WORDS);
    // Entries by BSSID order: the AP, then the IBSS.
    const std::size_t first = 4;
    const std::size_t second = first + INFO_HOST_SCAN_ENTRY_WORDS;
    // The SCAN_ENTRY offsets count bytes and the frame is held in words, so each one is halved.
    EXPECT_EQ(frame[first + SCAN_ENTRY_CHANNEL / 2], 3);
    EXPECT_EQ(frame[first + SCAN_ENTRY_CAPABILITY / 2] & air::capability::kEss,
              air::capability::kEss);
    EXPECT_EQ(frame[first + SCAN_ENTRY_SSID_LENGTH / 2], 6);
    EXPECT_EQ(frame[second + SCAN_ENTRY_CHANNEL / 2], 9);
    EXPECT_EQ(frame[second + SCAN_ENTRY_CAPABILITY / 2] & air::capability::kIbss,
              air::capability::kIbss);
    EXPECT_EQ(frame[second + SCAN_ENTRY_ATIM_WINDOW / 2], 5);
    EXPECT_TRUE(LinkCodes().empty());
}

TEST_F(RadioPort, IbssPortsBeaconWithTheIbssBitAndPseudoIbssStaysSilent) {
    struct Case {
        std::uint16_t port_type;
        bool beacons;
    };
    for (const Case c : {Case{0, true}, Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.port_type);
        // The observer keeps logging for the whole test, so the frames of the previous port type
        // are dropped before the next one starts.
        log.frames.clear();
        ASSERT_EQ(WriteRecord(RID_OWN_CHANNEL, {4}), kSuccess);
        ASSERT_EQ(WriteRecord(RID_OWN_BSSID, AddressWords(kOtherBssid)), kSuccess);
        StartPort(c.port_type);
        scheduler.Advance(kSecond);
        const std::size_t beacons = Count(air::subtype::kBeacon, Own());
        // One second holds nine whole beacon intervals. The two checks together leave no middle
        // ground: a count from 1 to 8 fails one of them, whichever case is running.
        EXPECT_EQ(beacons >= 9, c.beacons) << beacons;
        EXPECT_EQ(beacons == 0, !c.beacons);
        // This covers every management frame logged, so anything the card sends on another channel
        // or without a BSS body fails as well. For the silent port type there is nothing to go
        // through.
        for (const auto& entry : log.frames) {
            const auto body = air::ParseBssBody(entry.body);
            ASSERT_TRUE(body);
            EXPECT_EQ(entry.channel, 4);
            EXPECT_EQ(body->capability & air::capability::kIbss, air::capability::kIbss);
            // Only port type 4 takes its BSSID from the host's record. For type 0 the record is
            // written as well, but its BSSID is left unchecked.
            if (c.port_type == 4) {
                EXPECT_EQ(entry.header.address3, kOtherBssid);
            }
        }
        ASSERT_EQ(ResultOf(*Command(CMD_DISABLE)), kSuccess);
        TakeInfoFrames();
    }
}

// In the host's IBSS every beacon heard goes up as a received frame: descriptor, then the body.
TEST_F(RadioPort, HostIbssHandsBeaconsToTheHost) {
    air::IbssPeerConfig peer_config;
    peer_config.address = {{0x02, 0x00, 0x00, 0x00, 0x00, 0x07}};
    peer_config.bssid = kOtherBssid;
    peer_config.ssid = "HVWNET";
    peer_config.channel = 4;
    air::IbssPeer peer(air, peer_config);
    ASSERT_EQ(WriteRecord(RID_OWN_CHANNEL, {4}), kSuccess);
    ASSERT_EQ(WriteRecord(RID_OWN_BSSID, AddressWords(kOtherBssid)), kSuccess);
    StartPort(4);
    ASSERT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_RX) != 0; }, 100000));
    const std::uint16_t fid = Read(REG_RX_FID);
    ASSERT_TRUE(Position(1, fid, 0));
    // A fixed 200 bytes are read whatever the frame's size; the data length field in the
    // descriptor says how many of those after the descriptor belong to the body.
    std::vector<std::uint16_t> words = ReadWords(1, 100);
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    EXPECT_EQ(bytes[RX_DESC_FRAME_CONTROL], FRAME_CONTROL_BEACON);
    EXPECT_TRUE(std::equal(peer_config.address.bytes.begin(), peer_config.address.bytes.end(),
                           bytes.begin() + RX_DESC_ADDRESS2));
    EXPECT_TRUE(std::equal(kOtherBssid.bytes.begin(), kOtherBssid.bytes.end(),
                           bytes.begin() + RX_DESC_ADDRESS3));
    // The length field is little-endian, so its two bytes are put together by hand before cutting
    // the body out behind the descriptor.
    const auto body = air::ParseBssBody(std::span(bytes).subspan(
        RX_DESC_BYTES, bytes[RX_DESC_DATA_LENGTH] | bytes[RX_DESC_DATA_LENGTH + 1] << 8));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->elements.ssid, "HVWNET");
}

// The tally frame counts the frames the association really took.
TEST_F(RadioPort, TalliesCountWhatWentOutAndCameIn) {
    air::AccessPoint ap(air, OpenNetwork("HVWNET", kApBssid, 6));
    StartPort(1);
    scheduler.Advance(kSecond);
    // Takes the link status frame of the association out of the way, so that the first frame after
    // the inquiry is the tally frame.
    TakeInfoFrames();
    ASSERT_EQ(ResultOf(*Command(CMD_INQUIRE, INFO_TALLIES)), kSuccess);
    ASSERT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_INFO) != 0; }));
    const std::vector<std::uint16_t> tallies = TakeInfoFrames().at(0);
    // Skips the length word and the type, so that data + n is counter n.
    const std::size_t data = 2;
    EXPECT_EQ(tallies[data + 0], 2);  // authentication and association requests
    EXPECT_EQ(tallies[data + 1], Count(air::subtype::kProbeRequest, Own()));
    EXPECT_EQ(tallies[data + 10], 3);  // their answers and the AP's probe response
    // One beacon of slack is allowed, since the card need not have counted every beacon the access
    // point sent.
    EXPECT_GE(tallies[data + 11], ap.BeaconsSent() - 1);
}

// A transmit buffer's frame reaches the AP's wired side once associated and is dropped before;
// either way the buffer comes back with its allocation event.
TEST_F(RadioPort, TransmitReclaimSendsTheBufferOnceAssociatedAndAlwaysGivesItBack) {
    air::AccessPoint ap(air, OpenNetwork("HVWNET", kApBssid, 6));
    std::vector<air::EthernetFrame> wired;
    ap.SetDistribution([&](const air::EthernetFrame& frame) { wired.push_back(frame); });
    // The buffer is loaded once and sent twice. The second round shows that its contents and id
    // survive being handed back.
    const std::uint16_t fid = LoadedTransmitBuffer();
    for (const bool associated : {false, true}) {
        SCOPED_TRACE(associated);
        if (associated) {
            StartPort(1);
            scheduler.Advance(kSecond);
            ASSERT_TRUE(Associated(ap));
        }
        ASSERT_EQ(ResultOf(*Command(CMD_TRANSMIT_RECLAIM, fid)), kSuccess);
        ASSERT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_ALLOC) != 0; }));
        EXPECT_EQ(Read(REG_ALLOC_FID), fid);
        Write(REG_EV_ACK, EV_ALLOC);
        // The allocation event says only that the card is done with the buffer; the extra time
        // lets the access point pass the frame on to its wired side.
        scheduler.Advance(kSecond / 10);
        // The list is not cleared between rounds, so the counts are running totals: none after the
        // first round and one after the second.
        ASSERT_EQ(wired.size(), associated ? 1u : 0u);
    }
    EXPECT_EQ(wired[0].destination, (air::MacAddress{{0x00, 0x10, 0x20, 0x30, 0x40, 0x50}}));
    EXPECT_EQ(wired[0].source, Own());
    EXPECT_EQ(wired[0].ether_type, 0x0800);
    EXPECT_EQ(wired[0].payload, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

// Told to encrypt with a key slot nothing was written to, the card drops the frame and counts
// it rather than sealing it with an empty key; the buffer still comes back.
TEST_F(RadioPort, AnEmptyKeySlotDropsAndCountsTheFrame) {
    const std::vector<std::uint8_t> key = {1, 2, 3, 4, 5};
    air::AccessPointConfig config = OpenNetwork("HVWNET", kApBssid, 6);
    config.privacy = true;
    config.keys[0] = key;
    air::AccessPoint ap(air, config);
    std::vector<air::EthernetFrame> wired;
    ap.SetDistribution([&](const air::EthernetFrame& frame) { wired.push_back(frame); });
    // Encryption is switched on while key slot 0 is still unwritten. The station associates all
    // the same, because open system authentication needs no key.
    ASSERT_EQ(WriteRecord(RID_WEP_FLAGS, {0x01}), kSuccess);
    StartPort(1);
    scheduler.Advance(kSecond);
    ASSERT_TRUE(Associated(ap));
    const std::uint16_t fid = LoadedTransmitBuffer();
    const std::size_t data_before = data.frames;
    // The port stays enabled between the rounds, so the key written in the second one must take
    // effect on a running port.
    for (const bool keyed : {false, true}) {
        SCOPED_TRACE(keyed);
        if (keyed) {
            ASSERT_EQ(WriteRecord(RID_DEFAULT_KEY0, {0x0201, 0x0403, 0x0005}), kSuccess);
        }
        ASSERT_EQ(ResultOf(*Command(CMD_TRANSMIT_RECLAIM, fid)), kSuccess);
        ASSERT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_ALLOC) != 0; }));
        EXPECT_EQ(Read(REG_ALLOC_FID), fid);
        Write(REG_EV_ACK, EV_ALLOC);
        scheduler.Advance(kSecond / 10);
        // The counter sees data frames only, so beacons and the association are left out. It
        // separates a frame dropped inside the card from one that was sent and then refused by the
        // access point.
        EXPECT_EQ(data.frames - data_before, keyed ? 1u : 0u);
        EXPECT_EQ(wired.size(), keyed ? 1u : 0u);
        TakeInfoFrames();
        ASSERT_EQ(ResultOf(*Command(CMD_INQUIRE, INFO_TALLIES)), kSuccess);
        ASSERT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_INFO) != 0; }));
        // Index 2 + 9 is counter 9 behind the length and type words. The first inquiry resets it,
        // so the second round reads 0 although a frame was dropped earlier.
        EXPECT_EQ(TakeInfoFrames().at(0).at(2 + 9), keyed ? 0 : 1);  // discards since the last
    }
}

// A frame still on its way out when the firmware is initialised never brings its buffer back:
// the buffers allocated afterwards (the same ids again) are returned only when their own
// frames are done.
TEST_F(RadioPort, AFrameOnTheAirAtInitialiseRaisesNoAllocationEventAfterwards) {
    air::AccessPoint ap(air, OpenNetwork("HVWNET", kApBssid, 6));
    StartPort(1);
    scheduler.Advance(kSecond);
    ASSERT_TRUE(Associated(ap));
    const std::uint16_t fid = LoadedTransmitBuffer();
    const std::size_t data_before = data.frames;
    ASSERT_EQ(ResultOf(*Command(CMD_TRANSMIT_RECLAIM, fid)), kSuccess);
    // Confirms that the frame is still under way; if its event had already come, the rest of the
    // test would prove nothing.
    ASSERT_EQ(Read(REG_EV_STAT) & EV_ALLOC, 0);
    ASSERT_EQ(ResultOf(*Command(CMD_INITIALIZE)), kSuccess);
    std::vector<std::uint16_t> returned;
    // Three fresh allocations should give three events. An event left over from the old frame
    // would show up as a fourth, or as an id returned too early.
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(ResultOf(*Command(CMD_ALLOCATE, 1600)), kSuccess);
    }
    scheduler.Advance(kSecond);
    while ((Read(REG_EV_STAT) & EV_ALLOC) != 0) {
        returned.push_back(Read(REG_ALLOC_FID));
        Write(REG_EV_ACK, EV_ALLOC);
    }
    ASSERT_EQ(returned.size(), 3u);
    // The same id is handed out again after the initialise, which is why a late event for the old
    // frame could be mistaken for the new buffer.
    EXPECT_EQ(returned[0], fid);
    // The frame may or may not have reached the air before the initialise, so both outcomes are
    // accepted, but it must not go out twice.
    EXPECT_LE(data.frames - data_before, 1u);
}

}  // namespace
}  // namespace hvw::card::testing

namespace hvw::card::testing {
namespace {

// Rounds an odd key up to whole words and leaves the spare high byte zero: 1, 2, 3, 4, 5 becomes
// 0x0201, 0x0403, 0x0005.
std::vector<std::uint16_t> KeyWords(const std::vector<std::uint8_t>& key) {
    std::vector<std::uint16_t> words((key.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < key.size(); ++i) {
        words[i / 2] |= static_cast<std::uint16_t>(key[i] << (8 * (i % 2)));
    }
    return words;
}

class DataReceive : public RadioPort {
  protected:
    // The received frames waiting, descriptor and body, each acknowledged.
    std::vector<std::vector<std::uint8_t>> TakeReceived() {
        std::vector<std::vector<std::uint8_t>> frames;
        while ((Read(REG_EV_STAT) & EV_RX) != 0) {
            const std::uint16_t fid = Read(REG_RX_FID);
            EXPECT_TRUE(Position(1, fid, 0));
            std::vector<std::uint8_t> bytes;
            // 400 bytes are taken from each buffer regardless of the frame in it, so the vector's
            // size says nothing about the frame; tests must go by the descriptor's length field.
            for (const std::uint16_t word : ReadWords(1, 200)) {
                bytes.push_back(static_cast<std::uint8_t>(word));
                bytes.push_back(static_cast<std::uint8_t>(word >> 8));
            }
            Write(REG_EV_ACK, EV_RX);
            frames.push_back(std::move(bytes));
        }
        return frames;
    }

    // Hands the frame to the access point's wired side and gives it a tenth of a second to cross
    // the air, so the card has raised its event by the time this returns.
    void Deliver(air::AccessPoint& ap, air::MacAddress to, std::uint16_t type) {
        ap.DeliverFromDistribution({to, kWired, type, kPayload});
        scheduler.Advance(kSecond / 10);
    }

    static constexpr air::MacAddress kWired{{0x02, 0x10, 0x00, 0x00, 0x00, 0x05}};
    const std::vector<std::uint8_t> kPayload = std::vector<std::uint8_t>(30, 0x5A);
};

TEST_F(DataReceive, FramesForTheStationBecomeDescriptorsWithThe8023View) {
    air::AccessPoint ap(air, OpenNetwork("HVWNET", kApBssid, 6));
    StartPort(1);
    scheduler.Advance(kSecond);
    // Clears whatever was received during the association, so the counts below cover only the
    // three deliveries.
    TakeReceived();
    Deliver(ap, Own(), 0x0800);
    Deliver(ap, air::MacAddress{{0x02, 0, 0, 0, 0, 0x77}}, 0x0800);  // someone else's
    Deliver(ap, air::MacAddress::Broadcast(), 0x8137);
    const auto frames = TakeReceived();
    ASSERT_EQ(frames.size(), 2u);
    const std::vector<std::uint8_t> snap = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00, 0x08, 0x00};
    const auto& ip = frames[0];
    const air::MacAddress own = Own();
    EXPECT_EQ(ip[RX_DESC_STATUS] | ip[RX_DESC_STATUS + 1] << 8, RX_STATUS_RFC1042);
    EXPECT_TRUE(std::equal(own.bytes.begin(), own.bytes.end(), ip.begin() + RX_DESC_DESTINATION));
    EXPECT_TRUE(std::equal(kWired.bytes.begin(), kWired.bytes.end(), ip.begin() + RX_DESC_SOURCE));
    // Eight bytes of header and 30 of payload make 38. The same length appears twice in the
    // descriptor, first low byte first, then high byte first as in an 802.3 header.
    const std::size_t length = snap.size() + kPayload.size();
    EXPECT_EQ(ip[RX_DESC_DATA_LENGTH] | ip[RX_DESC_DATA_LENGTH + 1] << 8, length);
    EXPECT_EQ(ip[RX_DESC_LENGTH_OR_TYPE] << 8 | ip[RX_DESC_LENGTH_OR_TYPE + 1], length);
    EXPECT_TRUE(std::equal(snap.begin(), snap.end(), ip.begin() + RX_DESC_BYTES));
    // The frame for the other station is gone, so the second one received is the broadcast, whose
    // destination starts with 0xFF.
    EXPECT_EQ(frames[1][RX_DESC_DESTINATION], 0xFF);
}

TEST_F(DataReceive, HardwareWepDecryptsKeepsTheBitAndCountsBadIcvs) {
    const std::vector<std::uint8_t> key = {1, 2, 3, 4, 5};
    air::AccessPointConfig config = OpenNetwork("HVWNET", kApBssid, 6);
    config.privacy = true;
    config.keys[0] = key;
    air::AccessPoint ap(air, config);
    ASSERT_EQ(WriteRecord(RID_DEFAULT_KEY0, KeyWords(key)), kSuccess);
    ASSERT_EQ(WriteRecord(RID_WEP_FLAGS, {0x01}), kSuccess);
    StartPort(1);
    scheduler.Advance(kSecond);
    TakeReceived();
    Deliver(ap, Own(), 0x0800);
    auto frames = TakeReceived();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NE(frames[0][RX_DESC_FRAME_FLAGS] & RX_FLAGS_WEP, 0);
    // Only the high byte of the status word is looked at, and it must still name the encapsulation
    // after decryption.
    EXPECT_EQ(frames[0][RX_DESC_STATUS + 1] << 8, RX_STATUS_RFC1042);
    // The payload follows the descriptor and the eight header bytes directly, which shows that the
    // card removed the WEP initialisation vector before passing the frame up.
    EXPECT_TRUE(
        std::equal(kPayload.begin(), kPayload.end(), frames[0].begin() + RX_DESC_BYTES + 8));

    // The access point goes on sealing with the old key, so both deliveries fail the integrity
    // check in the card. The host sees nothing of them but the counter, which rises by one for
    // each.
    ASSERT_EQ(WriteRecord(RID_DEFAULT_KEY0, KeyWords({9, 9, 9, 9, 9})), kSuccess);
    Deliver(ap, Own(), 0x0800);
    Deliver(ap, Own(), 0x0800);
    EXPECT_TRUE(TakeReceived().empty());
    TakeInfoFrames();
    ASSERT_EQ(ResultOf(*Command(CMD_INQUIRE, INFO_TALLIES)), kSuccess);
    ASSERT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_INFO) != 0; }));
    EXPECT_EQ(TakeInfoFrames().at(0).at(2 + 18), 2);  // ICV errors

    // The host decrypts: the sealed frame goes up as it came.
    ASSERT_EQ(WriteRecord(RID_WEP_FLAGS, {0x81}), kSuccess);
    Deliver(ap, Own(), 0x0800);
    frames = TakeReceived();
    ASSERT_EQ(frames.size(), 1u);
    // Eight header bytes, 30 of payload and eight of WEP overhead, a four-byte IV field and a
    // four-byte ICV, make 46. That fits the low byte of the length, so one byte is enough to
    // compare.
    EXPECT_EQ(frames[0][RX_DESC_DATA_LENGTH], 8 + kPayload.size() + 8);
}

TEST_F(DataReceive, ExcludeUnencryptedDropsPlainFramesButEapol) {
    air::AccessPoint ap(air, OpenNetwork("HVWNET", kApBssid, 6));
    // Adds the bit 0x02 to the encryption flag 0x01. The network itself is open, so everything it
    // delivers arrives in plain form.
    ASSERT_EQ(WriteRecord(RID_WEP_FLAGS, {0x03}), kSuccess);
    StartPort(1);
    scheduler.Advance(kSecond);
    TakeReceived();
    Deliver(ap, Own(), 0x0800);
    Deliver(ap, Own(), 0x888E);
    const auto frames = TakeReceived();
    // EtherType 0x888E gets through because key exchange has to work before a station has any key;
    // the plain 0x0800 frame is dropped. The type is read high byte first, as it stands in the
    // header.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][RX_DESC_SNAP_TYPE] << 8 | frames[0][RX_DESC_SNAP_TYPE + 1], 0x888E);
}

}  // namespace
}  // namespace hvw::card::testing
