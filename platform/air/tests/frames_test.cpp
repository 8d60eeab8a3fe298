/*
 * Checks 802.11 frame layouts in both directions: headers, management bodies, acknowledgments, and
 * the conversion between Ethernet and data frames. The builders return bytes without an FCS;
 * ParseFrame splits them into a header and a body, which EthernetFromData turns back into an
 * Ethernet frame for data. Several layouts are pinned with literal bytes, because a round trip
 * alone would also pass if builder and parser shared a mistake. Parsers signal bad input with an
 * empty result, which the refusal tests provoke with short or altered bytes.
 */
#include "air/frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "air/data_frames.h"

namespace hvw::air {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr MacAddress kAp{{0x02, 0x00, 0x00, 0x00, 0x0A, 0x01}};
constexpr MacAddress kStation{{0x02, 0x48, 0x56, 0x24, 0x10, 0x01}};

TEST(FramesTest, BeaconHasTheStandardLayoutByteForByte) {
    BssBody body;
    // Eight different bytes, so a slip in byte order shows: the frame must carry them reversed,
    // 0x08 first.
    body.timestamp = 0x0102030405060708;
    body.beacon_interval = 100;
    body.capability = capability::kEss | capability::kShortPreamble;
    body.elements.ssid = "ab";
    body.elements.rates = {0x82};
    body.elements.channel = 1;
    const Bytes frame =
        ManagementFrame(subtype::kBeacon, MacAddress::Broadcast(), kAp, kAp, Encode(body));
    // In the first byte the subtype fills the top four bits, then come two bits of type and two of
    // version: subtype 8, type 0, version 0 gives 0x80.
    const Bytes expected = {0x80, 0x00, 0x00, 0x00,              // beacon, no flags, duration 0
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // DA
                            0x02, 0x00, 0x00, 0x00, 0x0A, 0x01,  // SA
                            0x02, 0x00, 0x00, 0x00, 0x0A, 0x01,  // BSSID
                            0x00, 0x00,                          // sequence control
                            0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // timestamp
                            0x64, 0x00, 0x21, 0x00,                          // interval, capability
                            0x00, 0x02, 'a',  'b',  0x01, 0x01, 0x82, 0x03, 0x01, 0x01};
    EXPECT_EQ(frame, expected);
}

TEST(FramesTest, AckIsFrameControlDurationAndReceiver) {
    // 0xD4 is subtype 13, type 1, version 0. With no second address and no body, the frame is 2 +
    // 2 + 6 = 10 bytes.
    EXPECT_EQ(BuildAck(kStation),
              (Bytes{0xD4, 0x00, 0x00, 0x00, 0x02, 0x48, 0x56, 0x24, 0x10, 0x01}));
    const Bytes ack = BuildAck(kStation);
    const auto view = ParseFrame(ack);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->header.control.Is(FrameType::kControl, subtype::kAck));
    EXPECT_EQ(view->header.address1, kStation);
    EXPECT_TRUE(view->body.empty());
}

TEST(FramesTest, HeadersRoundTripWithThreeOrFourAddresses) {
    MacHeader header;
    header.control = {FrameType::kData, subtype::kData, fc_flag::kToDs | fc_flag::kProtected};
    header.duration = 314;
    header.address1 = kAp;
    header.address2 = kStation;
    header.address3 = MacAddress::Broadcast();
    header.sequence_control = 0x1230;
    const Bytes body = {1, 2, 3};
    const Bytes three = BuildFrame(header, body);
    auto view = ParseFrame(three);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->header, header);
    EXPECT_EQ(Bytes(view->body.begin(), view->body.end()), body);

    // Both DS flags together call for a fourth address, which lengthens the header from 24 to 30
    // bytes. With only kToDs, as above, address4 is not sent.
    header.control.flags = fc_flag::kToDs | fc_flag::kFromDs;
    header.address4 = kStation;
    const Bytes four = BuildFrame(header, body);
    ASSERT_EQ(four.size(), kFourAddressHeaderLength + 3);
    view = ParseFrame(four);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->header, header);
}

TEST(FramesTest, RefusesFramesShorterThanTheirHeaderOrOfUnknownKind) {
    const Bytes management = ManagementFrame(subtype::kProbeRequest, kAp, kStation, kAp, {});
    // A header with an empty body is a complete frame, so the cuts below fail on length alone.
    EXPECT_TRUE(ParseFrame(management));
    EXPECT_FALSE(ParseFrame(std::span(management).first(kHeaderLength - 1)));
    EXPECT_FALSE(ParseFrame(std::span(management).first(9)));
    Bytes version1 = management;
    // The version is in the lowest two bits and must be 0.
    version1[0] |= 0x01;
    EXPECT_FALSE(ParseFrame(version1));
    Bytes reserved_type = management;
    // Bits 2 and 3 hold the type; setting both turns management, type 0, into the reserved type 3.
    reserved_type[0] |= 0x0C;
    EXPECT_FALSE(ParseFrame(reserved_type));
    MacHeader data;
    data.control = {FrameType::kData, subtype::kData, fc_flag::kToDs | fc_flag::kFromDs};
    const Bytes four_addresses = BuildFrame(data, {});
    // 24 bytes would do for three addresses, but the flags promise a fourth.
    EXPECT_FALSE(ParseFrame(std::span(four_addresses).first(kHeaderLength)));
}

TEST(FramesTest, ManagementBodiesRoundTrip) {
    BssBody bss;
    bss.timestamp = 123456789;
    bss.capability = capability::kIbss | capability::kPrivacy;
    bss.elements.ssid = "adhoc";
    bss.elements.rates = {0x82, 0x84};
    bss.elements.atim_window = 0;
    EXPECT_EQ(ParseBssBody(Encode(bss)), bss);

    AuthenticationBody auth{1, 2, status::kSuccess, Bytes(128, 0x5A)};
    EXPECT_EQ(ParseAuthenticationBody(Encode(auth)), auth);
    // Without a challenge, only the three two-byte fields remain, low byte first: algorithm 0,
    // sequence 1, status 0.
    EXPECT_EQ(Encode(AuthenticationBody{0, 1, 0, std::nullopt}), (Bytes{0, 0, 1, 0, 0, 0}));

    AssociationRequestBody request{capability::kEss, 10, std::nullopt, {}};
    request.elements.ssid = "lab";
    request.elements.rates = {0x82};
    // The flag tells the parser whether the current AP's address stands between the fixed fields
    // and the elements. It must agree with how the body was built: true goes with a set
    // current_ap.
    EXPECT_EQ(ParseAssociationRequestBody(Encode(request), false), request);
    request.current_ap = kAp;
    EXPECT_EQ(ParseAssociationRequestBody(Encode(request), true), request);

    // 0xC001 is association id 1 with the top two bits set, as the standard sends it. The round
    // trip expects the raw value, with those bits kept.
    AssociationResponseBody response{capability::kEss, status::kSuccess, 0xC001, {}};
    response.elements.rates = {0x82, 0x84, 0x8B, 0x96};
    EXPECT_EQ(ParseAssociationResponseBody(Encode(response)), response);

    EXPECT_EQ(EncodeReason(reason::kLeaving), (Bytes{3, 0}));
    EXPECT_EQ(ParseReason(EncodeReason(reason::kNotAssociated)), reason::kNotAssociated);
}

TEST(FramesTest, BodyParsersRefuseShortFixedFieldsAndBadElements) {
    // Each size here is one byte below the fixed part. For a BSS body that is 8 + 2 + 2 = 12, so
    // 11 fails; a request with a current AP needs 2 + 2 + 6 = 10, so 9 fails.
    const Bytes eleven(11, 0);
    EXPECT_FALSE(ParseBssBody(eleven));
    EXPECT_FALSE(ParseAuthenticationBody(Bytes(5, 0)));
    EXPECT_FALSE(ParseAssociationRequestBody(Bytes(3, 0), false));
    EXPECT_FALSE(ParseAssociationRequestBody(Bytes(9, 0), true));
    EXPECT_FALSE(ParseAssociationResponseBody(Bytes(5, 0)));
    EXPECT_FALSE(ParseReason(Bytes(1, 0)));
    Bytes bss(12, 0);
    // The 12 fixed bytes are complete; the fault is an SSID that claims 5 bytes and has 1. An
    // element error must fail the whole body.
    bss.insert(bss.end(), {0, 5, 'a'});
    EXPECT_FALSE(ParseBssBody(bss));
}

TEST(DataFramesTest, AddressesFollowTheDirectionAndTheBodyIsRfc1042) {
    const MacAddress wired{{0x02, 0xEE, 0, 0, 0, 1}};
    const EthernetFrame frame{wired, kStation, 0x0806, {0xDE, 0xAD}};
    // Address 1 is the receiver and address 2 the transmitter. Address 3 carries what those two
    // leave out: the destination on the way to the AP, the source on the way from it, and the
    // BSSID within an IBSS.
    const struct {
        DataDirection direction;
        std::uint8_t flags;
        MacAddress a1, a2, a3;
    } cases[] = {
        {DataDirection::kToDistribution, fc_flag::kToDs, kAp, kStation, wired},
        {DataDirection::kFromDistribution, fc_flag::kFromDs, wired, kAp, kStation},
        {DataDirection::kWithinIbss, 0, wired, kStation, kAp},
    };
    for (const auto& c : cases) {
        const Bytes bytes = BuildDataFrame(c.direction, kAp, frame);
        // The Ethernet addresses move into the header, so the body starts with the LLC/SNAP bytes
        // AA AA 03 and a zero OUI. The type follows high byte first, unlike the 802.11 fields, and
        // then the payload.
        EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.end()),
                  (Bytes{0xAA, 0xAA, 0x03, 0, 0, 0, 0x08, 0x06, 0xDE, 0xAD}));
        const auto view = ParseFrame(bytes);
        ASSERT_TRUE(view);
        EXPECT_EQ(bytes[0], 0x08);
        EXPECT_EQ(view->header.control.flags, c.flags);
        EXPECT_EQ(view->header.address1, c.a1);
        EXPECT_EQ(view->header.address2, c.a2);
        EXPECT_EQ(view->header.address3, c.a3);
        EXPECT_EQ(EthernetFromData(*view), frame);
    }
    const Bytes wire = EthernetBytes(frame);
    // 6 + 6 + 2 bytes of header and 2 of payload; no padding is added to reach Ethernet's minimum
    // length.
    EXPECT_EQ(wire.size(), 16u);
    EXPECT_EQ(wire[12], 0x08);
    EXPECT_EQ(ParseEthernet(wire), frame);
    // One byte short of the 14-byte Ethernet header.
    EXPECT_FALSE(ParseEthernet(std::span(wire).first(13)));
    Bytes no_snap = BuildDataFrame(DataDirection::kWithinIbss, kAp, frame);
    // Byte 24 is the first after the header. Without 0xAA there the body is not SNAP, and no
    // Ethernet type can be recovered.
    no_snap[24] = 0x42;
    EXPECT_FALSE(EthernetFromData(*ParseFrame(no_snap)));
}

TEST(DataFramesTest, IpxAndAppleTalkArpTravelInTheBridgeTunnel) {
    // The last OUI byte tells the two encapsulations apart: 0xF8 for the bridge tunnel, 0x00 for
    // RFC 1042. 0x8136 is the neighbour of IPX's 0x8137 and shows that the choice needs an exact
    // match.
    const struct {
        std::uint16_t type;
        std::uint8_t oui_last;
    } cases[] = {{0x8137, 0xF8}, {0x80F3, 0xF8}, {0x0800, 0x00}, {0x8136, 0x00}};
    for (const auto& c : cases) {
        const EthernetFrame frame{kAp, kStation, c.type, {7}};
        const Bytes bytes = BuildDataFrame(DataDirection::kToDistribution, kAp, frame);
        EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.end()),
                  (Bytes{0xAA, 0xAA, 0x03, 0, 0, c.oui_last, static_cast<std::uint8_t>(c.type >> 8),
                         static_cast<std::uint8_t>(c.type), 7}))
            << std::hex << c.type;
        // Either OUI must lead back to the same Ethernet frame, so the receiver needs no hint
        // about which one was used.
        EXPECT_EQ(EthernetFromData(*ParseFrame(bytes)), frame);
    }
}

}  // namespace
}  // namespace hvw::air
