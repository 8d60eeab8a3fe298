/*
 * Drives an endpoint with hand-built Ethernet frames and inspects what it hands to its sender, its
 * ARP cache and its recorded echo replies. The tests play the peer, feeding answers through
 * Receive and parsing the captured frames. The last one writes the captured frames to a capture
 * file and lets tshark judge them.
 */
#include "net/ipv4_endpoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "net/arp.h"

namespace hvw::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr HardwareAddress kOwn{0x02, 0x48, 0x56, 0, 0, 1};
constexpr HardwareAddress kPeer{0x02, 0xEE, 0, 0, 0, 1};
constexpr Ipv4Address kOwnIp{192, 168, 1, 2};
constexpr Ipv4Address kPeerIp{192, 168, 1, 1};

// Adds no padding, so frames built here can be shorter than the 60 bytes the endpoint sends.
Bytes Ethernet(HardwareAddress to, HardwareAddress from, std::uint16_t type, const Bytes& body) {
    Bytes frame(14 + body.size());
    std::copy(to.begin(), to.end(), frame.begin());
    std::copy(from.begin(), from.end(), frame.begin() + 6);
    frame[12] = static_cast<std::uint8_t>(type >> 8);
    frame[13] = static_cast<std::uint8_t>(type);
    std::copy(body.begin(), body.end(), frame.begin() + 14);
    return frame;
}

struct EndpointFixture : ::testing::Test {
    std::vector<Bytes> sent;
    // The callback captures the fixture and appends to sent, which is declared first and so
    // outlives the endpoint.
    Ipv4Endpoint endpoint{kOwn, kOwnIp, [this](Bytes frame) { sent.push_back(std::move(frame)); }};
};

TEST_F(EndpointFixture, PingResolvesFirstThenSendsTheHeldEchoAndRecordsTheReply) {
    endpoint.Ping(kPeerIp, 0x10, 1, 32);
    ASSERT_EQ(sent.size(), 1u);
    Bytes arp = Ethernet({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kOwn, kEtherTypeArp,
                         EncodeArp({ArpOperation::kRequest, kOwn, kOwnIp, {}, kPeerIp}));
    // 14 + 28 = 42 bytes, zero-filled to the 60 the endpoint sends.
    arp.resize(60);
    EXPECT_EQ(sent[0], arp);

    // The answer both fills the cache and releases the held echo, which becomes the second frame.
    endpoint.Receive(Ethernet(kOwn, kPeer, kEtherTypeArp,
                              EncodeArp({ArpOperation::kReply, kPeer, kPeerIp, kOwn, kOwnIp})));
    EXPECT_EQ(endpoint.ArpCache().at(kPeerIp), kPeer);
    ASSERT_EQ(sent.size(), 2u);
    const auto echo = ParseIcmpEcho(std::span(sent[1]).subspan(14));
    ASSERT_TRUE(echo);
    EXPECT_EQ(Bytes(sent[1].begin(), sent[1].begin() + 6), Bytes(kPeer.begin(), kPeer.end()));
    EXPECT_EQ(echo->data.size(), 32u);
    EXPECT_EQ(echo->sequence, 1);

    endpoint.Ping(kPeerIp, 0x10, 2, 0);  // resolved now: no second ARP
    ASSERT_EQ(sent.size(), 3u);
    // EtherType 0x0800 marks IPv4, so the third frame is the echo itself and not another ARP
    // request.
    EXPECT_EQ(sent[2][12], 0x08);
    EXPECT_EQ(sent[2][13], 0x00);

    const IcmpEcho reply = *EchoReplyTo(*echo, kPeerIp);
    endpoint.Receive(Ethernet(kOwn, kPeer, kEtherTypeIpv4, EncodeIcmpEcho(reply)));
    // Same payload, but the frame is addressed to the peer; the count of one below shows that it
    // was dropped by its hardware destination.
    endpoint.Receive(Ethernet(kPeer, kOwn, kEtherTypeIpv4, EncodeIcmpEcho(reply)));  // not ours
    ASSERT_EQ(endpoint.EchoReplies().size(), 1u);
    EXPECT_EQ(endpoint.EchoReplies()[0], reply);
}

TEST_F(EndpointFixture, AnswersArpAndEchoForItsAddressOnly) {
    endpoint.Receive(
        Ethernet({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kPeer, kEtherTypeArp,
                 EncodeArp({ArpOperation::kRequest, kPeer, kPeerIp, {}, {10, 0, 0, 9}})));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(endpoint.ArpCache().empty());  // not for us: not learnt

    endpoint.Receive(Ethernet({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kPeer, kEtherTypeArp,
                              EncodeArp({ArpOperation::kRequest, kPeer, kPeerIp, {}, kOwnIp})));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ParseArp(std::span(sent[0]).subspan(14)),
              (ArpPacket{ArpOperation::kReply, kOwn, kOwnIp, kPeer, kPeerIp}));

    const IcmpEcho request{kPeerIp, kOwnIp, IcmpType::kEchoRequest, 7, 3, 128, {1, 2, 3}};
    endpoint.Receive(Ethernet(kOwn, kPeer, kEtherTypeIpv4, EncodeIcmpEcho(request)));
    ASSERT_EQ(sent.size(), 2u);
    // The datagram is 20 + 8 + 3 = 31 bytes; the 15 bytes of padding up to 46 are left out of the
    // span.
    EXPECT_EQ(ParseIcmpEcho(std::span(sent[1]).subspan(14, 31)), EchoReplyTo(request, kOwnIp));
    EXPECT_TRUE(endpoint.EchoReplies().empty());
}

// tshark reads what the endpoint sends as well-formed ARP and ICMP with good checksums.
TEST_F(EndpointFixture, TsharkDecodesTheFramesItSends) {
    if (std::system("command -v tshark >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tshark is not installed (scripts/test installs it)";
    }
    // Teaches the endpoint the peer's address, so the ping below goes out at once and sent holds
    // two frames: the ARP reply and the echo request.
    endpoint.Receive(Ethernet({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kPeer, kEtherTypeArp,
                              EncodeArp({ArpOperation::kRequest, kPeer, kPeerIp, {}, kOwnIp})));
    endpoint.Ping(kPeerIp, 0x10, 4, 56);
    const std::string path =
        (std::filesystem::temp_directory_path() / "net_endpoint.pcap").string();
    {
        // The inner scope closes the stream, flushing the file before tshark opens it.
        std::ofstream out(path, std::ios::binary);
        const auto put32 = [&](std::uint32_t v) {
            out.write(reinterpret_cast<const char*>(&v), 4);
        };
        // The capture header's magic number is written in host byte order, from which a reader
        // learns the order of the fields that follow.
        put32(0xA1B2C3D4);
        // Two 16-bit fields in one word: on a little-endian host the major version 2 comes first,
        // then the minor version 4.
        put32(0x00040002);
        put32(0);
        put32(0);
        put32(65535);
        put32(1);  // Ethernet
        for (const Bytes& frame : sent) {
            // Each record starts with a zero timestamp in two words, then the captured and the
            // original length, equal because no frame is cut.
            put32(0);
            put32(0);
            put32(static_cast<std::uint32_t>(frame.size()));
            put32(static_cast<std::uint32_t>(frame.size()));
            out.write(reinterpret_cast<const char*>(frame.data()),
                      static_cast<std::streamsize>(frame.size()));
        }
    }
    // The option turns on IPv4 checksum verification, without which the status field would not
    // report a good sum.
    const std::string command = "tshark -r " + path +
                                " -o ip.check_checksum:TRUE -T fields -e arp.opcode -e icmp.type"
                                " -e icmp.checksum.status -e ip.checksum.status -e data.len"
                                " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        text += buffer;
    }
    pclose(pipe);
    // One line per frame with five tab-separated fields, empty where a protocol is absent. The ARP
    // reply shows opcode 2; the echo request shows type 8, status 1 (good) for both checksums and
    // 56 data bytes.
    EXPECT_EQ(text, "2\t\t\t\t\n\t8\t1\t1\t56\n");
}

}  // namespace
}  // namespace hvw::net
