/*
 * Checks the checksum against known sums, then the echo encoder, parser and reply builder against
 * each other and against fixed header bytes. Since encoder and parser could share a mistake, the
 * byte and checksum checks come before the round trip.
 */
#include "net/icmp_echo.h"

#include <gtest/gtest.h>

#include "net/internet_checksum.h"

namespace hvw::net {
namespace {

constexpr Ipv4Address kStation{192, 168, 1, 2};
constexpr Ipv4Address kHost{192, 168, 1, 1};

TEST(InternetChecksumTest, MatchesPublishedSums) {
    // RFC 1071's worked example, and an IPv4 header whose stored checksum is 0xB861.
    const std::vector<std::uint8_t> rfc = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    EXPECT_EQ(InternetChecksum(rfc), 0x220D);
    // Bytes 10 and 11, the checksum field, are zero here, as they must be while the sum is
    // computed.
    const std::vector<std::uint8_t> header = {0x45, 0x00, 0x00, 0x73, 0x00, 0x00, 0x40,
                                              0x00, 0x40, 0x11, 0x00, 0x00, 0xC0, 0xA8,
                                              0x00, 0x01, 0xC0, 0xA8, 0x00, 0xC7};
    EXPECT_EQ(InternetChecksum(header), 0xB861);
    EXPECT_EQ(InternetChecksum(std::vector<std::uint8_t>{0x01}), 0xFEFF);  // odd length pads
}

TEST(IcmpEchoTest, RequestIsAValidDatagramAndParsesBack) {
    const IcmpEcho request{kStation, kHost, IcmpType::kEchoRequest, 0x1234, 7, 64, {1, 2, 3}};
    const auto bytes = EncodeIcmpEcho(request);
    // 20 bytes of IPv4 header, 8 of ICMP header and 3 of data.
    ASSERT_EQ(bytes.size(), 31U);
    EXPECT_EQ(bytes[0], 0x45);
    EXPECT_EQ(bytes[3], 31);
    EXPECT_EQ(bytes[9], 1);
    // A range that contains its own correct checksum sums to 0xFFFF, whose complement is 0.
    EXPECT_EQ(InternetChecksum(std::span(bytes).first(20)), 0);
    EXPECT_EQ(InternetChecksum(std::span(bytes).subspan(20)), 0);
    // The two ICMP checksum bytes are compared with themselves, since the zero sum above already
    // covers them; the others are pinned.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 20, bytes.begin() + 28)),
              (std::vector<std::uint8_t>{8, 0, bytes[22], bytes[23], 0x12, 0x34, 0, 7}));
    EXPECT_EQ(ParseIcmpEcho(bytes), request);
}

TEST(IcmpEchoTest, RefusesCorruptFragmentedOrOtherDatagrams) {
    const auto good = EncodeIcmpEcho({kStation, kHost, IcmpType::kEchoRequest, 1, 1, 64, {9}});
    struct Case {
        std::size_t offset;
        std::uint8_t value;
        const char* what;
    };
    // Offsets count from the start of the IPv4 header: 15 is the last byte of the source address,
    // 20 the ICMP type and 28 the single data byte.
    for (const Case& c : {Case{0, 0x65, "version"}, Case{9, 17, "protocol"},
                          Case{6, 0x20, "more fragments"}, Case{15, 3, "header checksum"},
                          Case{28, 0xAA, "ICMP checksum"}, Case{20, 3, "ICMP type"}}) {
        auto bad = good;
        bad[c.offset] = c.value;
        EXPECT_FALSE(ParseIcmpEcho(bad)) << c.what;
    }
    // The length field still says 29, more than the 27 bytes given.
    EXPECT_FALSE(ParseIcmpEcho(std::span(good).first(27)));
}

TEST(IcmpEchoTest, ReplySwapsAddressesAndKeepsIdentifierSequenceAndData) {
    const IcmpEcho request{kStation, kHost, IcmpType::kEchoRequest, 0x55, 3, 32, {4, 5}};
    const auto reply = EchoReplyTo(request, kHost);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, (IcmpEcho{kHost, kStation, IcmpType::kEchoReply, 0x55, 3, 64, {4, 5}}));
    EXPECT_FALSE(EchoReplyTo(request, kStation));
    // The reply's destination is kStation, so the address matches and its type is what refuses it.
    EXPECT_FALSE(EchoReplyTo(*reply, kStation));
}

}  // namespace
}  // namespace hvw::net
