/*
 * Checks ARP encoding against literal bytes, parsing of padded and altered bodies, and the choice
 * of who answers a request. The packets all start from one asker and one owner on the same
 * network.
 */
#include "net/arp.h"

#include <gtest/gtest.h>

namespace hvw::net {
namespace {

constexpr HardwareAddress kAsker{0x02, 0x48, 0x56, 0, 0, 1};
constexpr HardwareAddress kOwner{0x02, 0xEE, 0, 0, 0, 1};
constexpr Ipv4Address kAskerIp{192, 168, 1, 2};
constexpr Ipv4Address kOwnerIp{192, 168, 1, 1};

TEST(ArpTest, RequestBytesMatchTheWireLayoutAndParseBack) {
    const ArpPacket request{ArpOperation::kRequest, kAsker, kAskerIp, {}, kOwnerIp};
    const std::vector<std::uint8_t> expected = {
        0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x01, 0x02, 0x48, 0x56, 0,   0, 1,
        192,  168,  1,    2,    0, 0, 0,    0,    0,    0,    192,  168, 1, 1};
    EXPECT_EQ(EncodeArp(request), expected);
    std::vector<std::uint8_t> padded = expected;
    padded.resize(46);  // Ethernet minimum payload
    EXPECT_EQ(ParseArp(padded), request);
}

TEST(ArpTest, RefusesOtherHardwareProtocolsOperationsAndShortBodies) {
    const auto good = EncodeArp({ArpOperation::kRequest, kAsker, kAskerIp, {}, kOwnerIp});
    // Each pair changes one byte of a good body: the low byte of the hardware type, the low byte
    // of the protocol type, the hardware address length, and the low byte of the operation.
    for (const auto& [offset, value] : {std::pair{1, 6}, {3, 0xDD}, {4, 8}, {7, 3}}) {
        auto bad = good;
        bad[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
        EXPECT_FALSE(ParseArp(bad)) << "byte " << offset;
    }
    // One byte short of the 28 an ARP body takes.
    EXPECT_FALSE(ParseArp(std::span(good).first(27)));
}

TEST(ArpTest, OnlyTheOwnerOfTheAskedAddressRepliesToARequest) {
    const ArpPacket request{ArpOperation::kRequest, kAsker, kAskerIp, {}, kOwnerIp};
    EXPECT_EQ(ArpReplyTo(request, kOwner, kOwnerIp),
              (ArpPacket{ArpOperation::kReply, kOwner, kOwnerIp, kAsker, kAskerIp}));
    EXPECT_FALSE(ArpReplyTo(request, kOwner, Ipv4Address{192, 168, 1, 9}));
    // The packet passed in is itself a reply aimed at kAskerIp, so the address matches and the
    // operation alone must refuse it.
    EXPECT_FALSE(ArpReplyTo(*ArpReplyTo(request, kOwner, kOwnerIp), kAsker, kAskerIp));
}

}  // namespace
}  // namespace hvw::net
