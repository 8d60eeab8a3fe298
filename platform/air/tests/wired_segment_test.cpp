/*
 * Passes ARP and ICMP echo frames between a wired host and an associated station through an access
 * point, and checks what arrives at either end. WiredFixture builds the network and runs the join
 * in its constructor; a test then sends from the station with StationSends or from the wire with
 * segment_.Send. Frames move as the virtual clock advances: StationSends advances it itself, while
 * a test that sends from the wire must do so before it reads the results. The parameterised tests
 * run once open and once under WEP, and the last test has tshark read the capture of a WEP run.
 */
#include "air/wired_segment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "air/pcap_monitor.h"
#include "net/arp.h"
#include "net/icmp_echo.h"
#include "scripted_station.h"

namespace hvw::air {
namespace {

using testing::ScriptedStation;
using Bytes = std::vector<std::uint8_t>;

constexpr MacAddress kBssid{{0x02, 0xA0, 0, 0, 0, 0x01}};
constexpr MacAddress kStation{{0x02, 0x48, 0x56, 0, 0, 0x01}};
constexpr net::Ipv4Address kStationIp{192, 168, 1, 2};
const WiredHost kHost{MacAddress{{0x02, 0xEE, 0, 0, 0, 0x01}}, {192, 168, 1, 1}};
// Five bytes, a 40-bit WEP key. The tshark command at the end of the file spells out the same
// bytes in hex, so the two must change together.
const Bytes kKey = {0x11, 0x22, 0x33, 0x44, 0x55};

// An AP with one wired host behind it and one associated scripted station, optionally WEP.
class WiredFixture {
  public:
    // Builds the network and lets the station join before the test body runs. A failed join is not
    // reported here, so tests ask Associated() first. The monitor is created before Start so that
    // the capture contains the join as well.
    explicit WiredFixture(bool privacy, const std::string& pcap = {})
        : medium_(clock_),
          ap_(medium_, Config(privacy)),
          segment_(ap_),
          station_(medium_, kStation, 1, "lab") {
        if (!pcap.empty()) {
            monitor_.emplace(medium_, pcap);
        }
        segment_.Add(kHost);
        station_.Start();
        clock_.Advance(200'000);
    }

    bool Associated() const {
        return station_.CurrentState() == ScriptedStation::State::kAssociated;
    }
    // Sends an 802.3 frame from the station as a ToDS data frame, WEP when privacy is on.
    void StationSends(const EthernetFrame& frame) {
        // The frame goes to the medium through the station's radio directly, and the clock then
        // runs on so that the answers to it are out before the next one is sent.
        Bytes bytes = BuildDataFrame(DataDirection::kToDistribution, kBssid, frame);
        if (ap_.Config().privacy) {
            // Key 0 is the slot that Config fills with kKey. The IV is the same for each frame,
            // which keeps runs repeatable.
            bytes = wep_.Protect(bytes, kKey, 0, {1, 2, 3});
        }
        medium_.Transmit(station_.Radio(), std::move(bytes));
        clock_.Advance(20'000);
    }
    // The 802.3 frames the station got from the AP, decrypted; a frame failing its ICV is kept
    // out and counted.
    std::vector<EthernetFrame> StationReceived() {
        std::vector<EthernetFrame> out;
        for (const Bytes& raw : station_.DataHeard()) {
            // On an open network the raw frame is wrapped in an optional that holds a value, so
            // the ICV branch below is reached under WEP alone. The count adds up over calls and is
            // not reset; read bad_icv_ after one call.
            auto plain = ap_.Config().privacy ? wep_.Unprotect(raw, ap_.Config().keys) : raw;
            if (!plain) {
                ++bad_icv_;
                continue;
            }
            if (const auto view = ParseFrame(*plain)) {
                if (const auto frame = EthernetFromData(*view)) {
                    out.push_back(*frame);
                }
            }
        }
        return out;
    }

    // The order of these members matters: each one is built from those above it, the medium from
    // the clock, the AP from the medium, the segment from the AP. Destruction runs the other way,
    // so users go before what they refer to.
    sim::Scheduler clock_;
    Medium medium_;
    std::optional<PcapMonitor> monitor_;
    AccessPoint ap_;
    WiredSegment segment_;
    ScriptedStation station_;
    WepFrames wep_;
    std::size_t bad_icv_ = 0;

  private:
    static AccessPointConfig Config(bool privacy) {
        AccessPointConfig config;
        config.bssid = kBssid;
        config.ssid = "lab";
        config.privacy = privacy;
        // Set for open networks as well; the fixture decides by privacy, not by the presence of a
        // key, whether to encrypt.
        config.keys[0] = kKey;
        return config;
    }
};

// Asks the whole segment who has 192.168.1.1. The target hardware address is left zero, being what
// the request wants to learn.
EthernetFrame StationArpRequest() {
    return {
        MacAddress::Broadcast(), kStation, net::kEtherTypeArp,
        net::EncodeArp({net::ArpOperation::kRequest, kStation.bytes, kStationIp, {}, kHost.ip})};
}

// The identifier is fixed at 0x77 so that a test can recognise the reply to this ping.
EthernetFrame StationEcho(std::uint16_t sequence, Bytes data) {
    return {kHost.address, kStation, net::kEtherTypeIpv4,
            net::EncodeIcmpEcho({kStationIp, kHost.ip, net::IcmpType::kEchoRequest, 0x77, sequence,
                                 64, std::move(data)})};
}

// The parameter is the fixture's privacy flag: false for open, true for WEP.
class WiredSegmentTest : public ::testing::TestWithParam<bool> {};

TEST_P(WiredSegmentTest, StationResolvesAndPingsTheWiredHost) {
    WiredFixture air(GetParam());
    ASSERT_TRUE(air.Associated());
    air.StationSends(StationArpRequest());
    air.StationSends(StationEcho(1, {0xAB, 0xCD, 0xEF}));
    air.StationSends({kHost.address, kStation, net::kEtherTypeIpv4, {0x45, 0}});  // not echo

    ASSERT_EQ(air.segment_.Frames().size(), 5u);  // the station's three, the host's two answers
    const auto received = air.StationReceived();
    ASSERT_EQ(received.size(), 3u);  // its own broadcast comes back, then the two answers
    EXPECT_EQ(received[0], StationArpRequest());
    // The reply swaps the roles of the request: the host is now the sender, with the hardware
    // address that was asked for, and the station the target.
    EXPECT_EQ(net::ParseArp(received[1].payload),
              (net::ArpPacket{net::ArpOperation::kReply, kHost.address.bytes, kHost.ip,
                              kStation.bytes, kStationIp}));
    EXPECT_EQ(received[1].destination, kStation);
    EXPECT_EQ(received[1].source, kHost.address);
    const auto reply = net::ParseIcmpEcho(received[2].payload);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->type, net::IcmpType::kEchoReply);
    EXPECT_EQ(reply->destination, kStationIp);
    EXPECT_EQ(reply->identifier, 0x77);
    EXPECT_EQ(reply->sequence, 1);
    EXPECT_EQ(reply->data, (Bytes{0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(air.bad_icv_, 0u);
}

// The fault is armed between the two pings, so it strikes sequence 10 and leaves 9 intact. Open,
// the station gets the ARP request and both pings, three frames; under WEP the second ping fails
// its ICV, leaving two and a count of one. The frame to the stranger must add to neither.
TEST_P(WiredSegmentTest, WiredHostReachesTheStationAndBadIcvsAreInjectedOnRequest) {
    WiredFixture air(GetParam());
    ASSERT_TRUE(air.Associated());
    air.segment_.Send(kHost.ArpRequest(kStationIp));
    air.segment_.Send(kHost.EchoRequest(kStation, kStationIp, 9, {1, 2}));
    air.ap_.InjectBadIcv(1);
    air.segment_.Send(kHost.EchoRequest(kStation, kStationIp, 10, {3}));
    air.segment_.Send({MacAddress{{0x02, 0, 0, 0, 0, 9}}, kHost.address, 0x0800, {1}});  // stranger
    air.clock_.Advance(50'000);

    const auto received = air.StationReceived();
    const bool privacy = GetParam();
    ASSERT_EQ(received.size(), privacy ? 2u : 3u);
    EXPECT_EQ(received[0], kHost.ArpRequest(kStationIp));
    EXPECT_EQ(net::ParseIcmpEcho(received[1].payload)->sequence, 9);
    EXPECT_EQ(air.bad_icv_, privacy ? 1u : 0u);  // without WEP there is no ICV to spoil
}

// With a 24-byte header and 4 of FCS, a 256-byte frame has room for 228 bytes of body, or 220 once
// WEP adds its 8. The body is 8 bytes of LLC/SNAP, 20 of IP, 8 of ICMP and 600 of data, 636 in
// all: too much for two fragments, and three suffice either way.
TEST_P(WiredSegmentTest, LongFramesToAStationAreFragmentedAtTheThreshold) {
    WiredFixture air(GetParam());
    ASSERT_TRUE(air.Associated());
    air.ap_.SetFragmentationThreshold(256);
    Bytes data(600);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Counts up and wraps after 255, so that a lost or misplaced fragment shows when the
        // joined body is compared.
        data[i] = static_cast<std::uint8_t>(i);
    }
    const EthernetFrame echo = kHost.EchoRequest(kStation, kStationIp, 5, data);
    air.segment_.Send(echo);
    air.segment_.Send(kHost.ArpRequest(kStationIp));  // group frames go out whole
    air.clock_.Advance(50'000);

    const auto& heard = air.station_.DataHeard();
    ASSERT_EQ(heard.size(), 4u);  // 8 + 628 bytes of body in 3 fragments, then the ARP request
    Bytes body;
    for (std::size_t i = 0; i < 3; ++i) {
        // The station keeps frames without their FCS, while the threshold includes it.
        EXPECT_LE(heard[i].size() + kFcsLength, 256u);
        // Under WEP each fragment has its own IV and ICV and is decrypted by itself, before the
        // bodies are joined.
        const auto plain = GetParam() ? air.wep_.Unprotect(heard[i], air.ap_.Config().keys)
                                      : std::optional<Bytes>(heard[i]);
        ASSERT_TRUE(plain) << "fragment " << i;
        const auto view = ParseFrame(*plain);
        // The low four bits of sequence control number the fragment; the upper twelve are the
        // sequence number that the fragments share.
        EXPECT_EQ(view->header.sequence_control & 0xF, i);
        // Bytes 22 and 23 hold sequence control, low byte first, and WEP leaves the header
        // readable. Bytes 0x30 0x02 give 3 | 0x20, sequence number 0x23.
        EXPECT_EQ(view->header.sequence_control >> 4, heard[0][22] >> 4 | heard[0][23] << 4);
        EXPECT_EQ((view->header.control.flags & fc_flag::kMoreFragments) != 0, i < 2);
        body.insert(body.end(), view->body.begin(), view->body.end());
    }
    // A header as the unfragmented frame would have it, with neither the more-fragments nor the
    // protected flag, so that the joined body can be converted in one piece. From the DS the
    // addresses are receiver, BSSID and original source.
    MacHeader header;
    header.control = {FrameType::kData, subtype::kData, fc_flag::kFromDs};
    header.address1 = kStation;
    header.address2 = kBssid;
    header.address3 = kHost.address;
    EXPECT_EQ(EthernetFromData({header, body}), echo);
    EXPECT_EQ((ParseFrame(heard[3])->header.control.flags & fc_flag::kMoreFragments), 0);
}

INSTANTIATE_TEST_SUITE_P(OpenAndWep, WiredSegmentTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Wep" : "Open"; });

// tshark, given the key, reads the ping through the AP as ARP and ICMP both ways.
TEST(WiredSegmentTsharkTest, TsharkSeesArpAndEchoBothWaysUnderWep) {
    if (std::system("command -v tshark >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tshark is not installed (scripts/test installs it)";
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / "air_wired_ping.pcap").string();
    {
        // The inner scope destroys the fixture and its monitor after the flush, before tshark
        // opens the file.
        WiredFixture air(true, path);
        air.StationSends(StationArpRequest());
        air.StationSends(StationEcho(1, {1, 2, 3, 4}));
        air.monitor_->Flush();
    }
    // Prints one row per ARP or ICMP frame with three tab-separated fields, empty where the frame
    // lacks one: a row of nothing, 8 and 0x01 is an echo request on its way to the DS.
    const std::string command =
        "tshark -r " + path +
        " -o wlan.enable_decryption:TRUE -o 'uat:80211_keys:\"wep\",\"1122334455\"'"
        " -Y 'arp || icmp' -T fields -e arp.opcode -e icmp.type -e wlan.fc.ds 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        out += buffer;
    }
    pclose(pipe);
    // The station's request to the DS, its echo back to the BSS, the reply, then the ping pair.
    EXPECT_EQ(out, "1\t\t0x01\n1\t\t0x02\n2\t\t0x02\n\t8\t0x01\n\t0\t0x02\n");
}

}  // namespace
}  // namespace hvw::air
