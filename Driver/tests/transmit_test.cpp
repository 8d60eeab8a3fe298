// Packets sent through NDIS, read back off the air as 802.11 data frames next to an access
// point the adapter has joined.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "air/medium.h"
#include "air/wep_frames.h"
#include "hvxwnds/link_status.h"
#include "hvxwnds/wep_keys.h"
#include "test_machine.h"
#include "tshark.h"

namespace hvxwnds::testing {
namespace {

using hvw::air::testing::RunTshark;

using Bytes = std::vector<std::uint8_t>;

constexpr hvw::sim::Microseconds kSecond = 1'000'000;
constexpr std::size_t kHeader = 24;
constexpr std::size_t kFcs = 4;
const Bytes kBssid = {0x00, 0x60, 0x1D, 0x11, 0x22, 0x33};
const Bytes kPeer = {0x00, 0x10, 0x20, 0x30, 0x40, 0x50};
const Bytes kStation = {0x02, 0x48, 0x56, 0x24, 0x10, 0x01};

// The data frames on the air sent by anyone but the AP, without their FCS.
class DataFrames : public hvw::air::AirObserver {
  public:
    explicit DataFrames(hvw::air::RadioId ap) : ap_(ap) {}
    void OnAir(const hvw::air::AirFrame& frame) override {
        if (frame.transmitter != ap_ && frame.bytes.size() > kHeader + kFcs &&
            (frame.bytes[0] & 0x0C) == 0x08) {
            frames.emplace_back(frame.bytes.begin(), frame.bytes.end() - kFcs);
        }
    }
    std::vector<Bytes> frames;

  private:
    hvw::air::RadioId ap_;
};

// An 802.3 packet to the peer from the station with this type or length and payload.
Bytes Ethernet(std::uint16_t type, std::size_t payload) {
    Bytes packet = kPeer;
    packet.insert(packet.end(), kStation.begin(), kStation.end());
    packet.push_back(static_cast<std::uint8_t>(type >> 8));
    packet.push_back(static_cast<std::uint8_t>(type));
    for (std::size_t k = 0; k < payload; ++k) {
        packet.push_back(static_cast<std::uint8_t>(k * 7 + 1));
    }
    return packet;
}

// A packet whose bytes sit in buffers of the given lengths, each starting at an odd address.
struct ChainedPacket {
    ChainedPacket(const Bytes& bytes, const std::vector<UINT>& lengths) {
        storage.resize(lengths.size());
        buffers.resize(lengths.size());
        std::size_t at = 0;
        for (std::size_t k = 0; k < lengths.size(); ++k) {
            storage[k].assign(lengths[k] + 1, 0);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), lengths[k],
                        storage[k].begin() + 1);
            at += lengths[k];
            buffers[k] = NDIS_BUFFER{nullptr, storage[k].data() + 1, lengths[k], 0};
            NdisChainBufferAtBack(&packet, &buffers[k]);
        }
    }
    NDIS_PACKET packet{};
    std::vector<NDIS_BUFFER> buffers;
    std::vector<Bytes> storage;
};

class TransmitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hvw::air::AccessPointConfig config;
        std::copy(kBssid.begin(), kBssid.end(), config.bssid.bytes.begin());
        config.ssid = "HVWNET";
        Configure(config);
        hvw::air::AccessPoint& ap = machine.machine.AddAccessPoint(config);
        air = std::make_unique<DataFrames>(ap.Radio());
        machine.machine.Air().AddObserver(*air);
        machine.SetString("SSID", "HVWNET");
        ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
        machine.scheduler.Advance(5 * kSecond);
        ASSERT_EQ(machine.Adapter().link.LinkState, LINK_STATE_CONNECTED);
    }
    void TearDown() override {
        if (!halted) {
            machine.Halt();
        }
        machine.machine.Air().RemoveObserver(*air);
        EXPECT_TRUE(machine.Violations().empty()) << machine.Violations().front();
    }
    // The AP's settings and the adapter's parameters before it starts.
    virtual void Configure(hvw::air::AccessPointConfig&) {}

    hvw::ndis::ProtocolBinding& Protocol() { return machine.host.Binding(machine.adapter); }
    void SendAndSettle(NDIS_PACKET& packet) {
        Protocol().Send(&packet);
        machine.scheduler.Advance(kSecond / 10);
    }
    std::vector<NDIS_STATUS> Statuses() {
        std::vector<NDIS_STATUS> statuses;
        for (const hvw::ndis::SendCompletion& done : Protocol().SendCompletions()) {
            statuses.push_back(done.status);
        }
        return statuses;
    }

    // A scan request the card has not answered yet holds packets back in the queue.
    void HoldForScan() {
        machine.Run([](AdapterContext& adapter) { adapter.link.scan_pending = 1; });
    }

    TestMachine machine;
    std::unique_ptr<DataFrames> air;
    bool halted = false;
};

Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// To the distribution system: address 1 the BSSID, 2 the station, 3 the destination; the body
// an LLC/SNAP header with the type (bridge tunnel for the two listed types), or the payload
// alone for the 802.3 length form.
TEST_F(TransmitTest, FramesCarryInfrastructureAddressesAndTheSnapHeaderOfTheirType) {
    struct Case {
        std::uint16_t type;
        std::size_t payload;
        Bytes snap;
    };
    const Bytes rfc1042 = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00};
    const Bytes tunnel = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0xF8};
    const Case cases[] = {{0x0800, 46, rfc1042}, {0x0806, 28, rfc1042}, {0x8137, 30, tunnel},
                          {0x80F3, 31, tunnel},  {1500, 1500, {}},      {1501, 1500, rfc1042}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        air->frames.clear();
        const Bytes packet = Ethernet(c.type, c.payload);
        ChainedPacket chained(packet, {static_cast<UINT>(packet.size())});
        SendAndSettle(chained.packet);
        ASSERT_EQ(air->frames.size(), 1u);
        const Bytes& frame = air->frames[0];
        EXPECT_EQ(Slice(frame, 0, 2), (Bytes{0x08, 0x01}));
        EXPECT_EQ(Slice(frame, 4, 6), kBssid);
        EXPECT_EQ(Slice(frame, 10, 6), kStation);
        EXPECT_EQ(Slice(frame, 16, 6), kPeer);
        Bytes body = c.snap;
        if (!c.snap.empty()) {
            body.push_back(packet[12]);
            body.push_back(packet[13]);
        }
        body.insert(body.end(), packet.begin() + 14, packet.end());
        EXPECT_EQ(Slice(frame, kHeader, frame.size() - kHeader), body);
    }
    EXPECT_EQ(Statuses(), std::vector<NDIS_STATUS>(std::size(cases), NDIS_STATUS_SUCCESS));
}

// Odd lengths, odd addresses, empty buffers and the 802.3 header split over several buffers all
// arrive byte-exact.
TEST_F(TransmitTest, AwkwardBufferChainsArriveByteExact) {
    const std::vector<std::vector<UINT>> shapes = {
        {1, 13, 47}, {0, 14, 0, 47}, {5, 0, 4, 5, 1, 46}, {13, 1, 1, 1, 1, 1, 43}, {61}};
    const Bytes packet = Ethernet(0x0800, 47);
    for (const std::vector<UINT>& shape : shapes) {
        air->frames.clear();
        ChainedPacket chained(packet, shape);
        SendAndSettle(chained.packet);
        ASSERT_EQ(air->frames.size(), 1u);
        const Bytes& frame = air->frames[0];
        EXPECT_EQ(Slice(frame, kHeader + 8, frame.size() - kHeader - 8),
                  Slice(packet, 14, packet.size() - 14));
    }
}

// Too short for an 802.3 header or too long for a buffer: refused, failed, nothing on the air.
TEST_F(TransmitTest, PacketsOfImpossibleSizesFailWithoutReachingTheAir) {
    const Bytes small = Ethernet(0x0800, 0);
    const Bytes large = Ethernet(0x0800, 1501);
    ChainedPacket short_packet(small, {13});
    ChainedPacket long_packet(large, {static_cast<UINT>(large.size())});
    SendAndSettle(short_packet.packet);
    SendAndSettle(long_packet.packet);
    EXPECT_TRUE(air->frames.empty());
    EXPECT_EQ(Statuses(), (std::vector<NDIS_STATUS>{NDIS_STATUS_FAILURE, NDIS_STATUS_FAILURE}));
}

// More packets than the controller's three buffers: MiniportSend answers RESOURCES once they are
// all on the air, NDIS keeps that packet and hands it over again first when the driver says it
// has room, and every packet is sent and completed once, in order.
TEST_F(TransmitTest, ABurstBeyondTheThreeBuffersIsSentWholeAndCompletedOnce) {
    std::vector<std::unique_ptr<ChainedPacket>> packets;
    for (std::uint16_t k = 0; k < 8; ++k) {
        packets.push_back(
            std::make_unique<ChainedPacket>(Ethernet(0x0800, 40 + k), std::vector<UINT>{54u + k}));
        Protocol().Send(&packets.back()->packet);
    }
    machine.scheduler.Advance(kSecond);
    ASSERT_EQ(Protocol().SendCompletions().size(), packets.size());
    ASSERT_EQ(air->frames.size(), packets.size());
    for (std::size_t k = 0; k < packets.size(); ++k) {
        EXPECT_EQ(Protocol().SendCompletions()[k].packet, &packets[k]->packet);
        EXPECT_EQ(Protocol().SendCompletions()[k].status, NDIS_STATUS_SUCCESS);
        EXPECT_EQ(air->frames[k].size(), kHeader + 8 + 40 + k);
    }
    const std::vector<hvw::ndis::SendAnswer>& answers = Protocol().SendAnswers();
    std::size_t refused = 0;
    std::vector<const NDIS_PACKET*> taken;
    for (std::size_t k = 0; k < answers.size(); ++k) {
        if (answers[k].status == NDIS_STATUS_RESOURCES) {
            ++refused;
            ASSERT_LT(k + 1, answers.size());
            EXPECT_EQ(answers[k + 1].packet, answers[k].packet) << "resent first";
        } else {
            EXPECT_EQ(answers[k].status, NDIS_STATUS_PENDING);
            taken.push_back(answers[k].packet);
        }
    }
    EXPECT_GE(refused, 1u);
    EXPECT_GE(Protocol().ResourcesAvailable(), 1);
    ASSERT_EQ(taken.size(), packets.size());
    for (std::size_t k = 0; k < packets.size(); ++k) {
        EXPECT_EQ(taken[k], &packets[k]->packet);
    }
}

// Held back by a scan that never answers, a packet goes out once the scan is given up.
TEST_F(TransmitTest, PacketsHeldByAScanGoOutWhenTheScanIsGivenUp) {
    HoldForScan();
    ChainedPacket chained(Ethernet(0x0800, 46), {60});
    SendAndSettle(chained.packet);
    EXPECT_TRUE(air->frames.empty());
    EXPECT_TRUE(Statuses().empty());
    machine.scheduler.Advance(6 * kSecond);
    EXPECT_EQ(air->frames.size(), 1u);
    EXPECT_EQ(Statuses(), std::vector<NDIS_STATUS>{NDIS_STATUS_SUCCESS});
}

// A halt fails what is still queued; a packet while the media is down fails at once.
TEST_F(TransmitTest, HaltAndALostLinkFailPacketsInsteadOfReportingThemSent) {
    machine.Run(
        [](AdapterContext& adapter) { adapter.link.media_state = NdisMediaStateDisconnected; });
    ChainedPacket lost(Ethernet(0x0800, 46), {60});
    SendAndSettle(lost.packet);
    machine.Run(
        [](AdapterContext& adapter) { adapter.link.media_state = NdisMediaStateConnected; });
    HoldForScan();
    ChainedPacket queued(Ethernet(0x0800, 46), {60});
    SendAndSettle(queued.packet);
    machine.Halt();
    halted = true;
    EXPECT_TRUE(air->frames.empty());
    EXPECT_EQ(Statuses(), (std::vector<NDIS_STATUS>{NDIS_STATUS_FAILURE, NDIS_STATUS_FAILURE}));
}

const Bytes kKey0 = {0x01, 0x02, 0x03, 0x04, 0x05};

// WEP with default key 0 and a new IV for every frame, the driver or the card encrypting.
class WepTransmitTest : public TransmitTest, public ::testing::WithParamInterface<bool> {
  protected:
    void Configure(hvw::air::AccessPointConfig& config) override {
        config.privacy = true;
        config.keys[0] = kKey0;
        machine.SetString("WepReq", "1");
        machine.SetString("DefaultKeys", "0102030405060708090a0b0c0d0e0f1011121314");
        machine.SetString("WEPFactor", "0");
        machine.SetString("EncryptInDriver", GetParam() ? "1" : "0");
    }
};

// The WEP bit and key index 0 on the air, a body that the AP's key opens to SNAP and the
// payload, and no two frames under one IV.
TEST_P(WepTransmitTest, FramesAreEncryptedUnderTheDefaultKeyWithAFreshIvEach) {
    const Bytes packet = Ethernet(0x0800, 46);
    std::vector<std::unique_ptr<ChainedPacket>> packets;
    for (int k = 0; k < 3; ++k) {
        packets.push_back(std::make_unique<ChainedPacket>(packet, std::vector<UINT>{60}));
        SendAndSettle(packets.back()->packet);
    }
    ASSERT_EQ(air->frames.size(), 3u);
    hvw::air::WepFrames wep;
    hvw::air::WepKeys keys;
    keys[0] = kKey0;
    std::set<Bytes> ivs;
    for (const Bytes& frame : air->frames) {
        EXPECT_EQ(Slice(frame, 0, 2), (Bytes{0x08, 0x41}));
        EXPECT_EQ(frame[kHeader + 3], 0x00) << "key index 0";
        ivs.insert(Slice(frame, kHeader, 3));
        const std::optional<Bytes> plain = wep.Unprotect(frame, keys);
        ASSERT_TRUE(plain);
        Bytes body = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00};
        body.insert(body.end(), packet.begin() + 12, packet.end());
        EXPECT_EQ(Slice(*plain, kHeader, plain->size() - kHeader), body);
    }
    EXPECT_EQ(ivs.size(), 3u);
    EXPECT_EQ(Statuses(), std::vector<NDIS_STATUS>(3, NDIS_STATUS_SUCCESS));
}

// EAPOL goes out in the clear, without the WEP bit, whoever encrypts.
TEST_P(WepTransmitTest, EapolGoesOutPlain) {
    const Bytes packet = Ethernet(0x888E, 20);
    ChainedPacket chained(packet, {static_cast<UINT>(packet.size())});
    SendAndSettle(chained.packet);
    ASSERT_EQ(air->frames.size(), 1u);
    EXPECT_EQ(Slice(air->frames[0], 0, 2), (Bytes{0x08, 0x01}));
    EXPECT_EQ(Slice(air->frames[0], kHeader + 6, 2), (Bytes{0x88, 0x8E}));
}

// tshark, given the key, reads the frames as WEP data to the distribution system that carry
// IPv4 behind an RFC 1042 header.
TEST_P(WepTransmitTest, TsharkDecryptsTheFramesWithTheKey) {
    if (std::system("command -v tshark >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tshark is not installed";
    }
    const std::string path =
        ::testing::TempDir() + "transmit_wep_" + (GetParam() ? "driver" : "card") + ".pcap";
    ASSERT_TRUE(machine.machine.AttachPcap(path));
    ChainedPacket chained(Ethernet(0x0800, 46), {60});
    SendAndSettle(chained.packet);
    machine.machine.Pcap()->Flush();
    const std::string rows =
        RunTshark("-r " + path +
                  " -o wlan.enable_decryption:TRUE -o 'uat:80211_keys:\"wep\",\"0102030405\"'"
                  " -Y 'wlan.fc.type == 2' -T fields -E separator=, -e wlan.fc.tods -e wlan.bssid"
                  " -e wlan.da -e wlan.fc.protected -e wlan.wep.key -e llc.oui -e llc.type");
    EXPECT_EQ(rows, "1,00:60:1d:11:22:33,00:10:20:30:40:50,1,0,0,0x0800\n");
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Encryptors, WepTransmitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Driver" : "Card";
                         });

// The driver's IV skips a second byte of 0xFF: such IVs are the weak ones.
class SoftwareWepTransmitTest : public TransmitTest {
  protected:
    void Configure(hvw::air::AccessPointConfig& config) override {
        config.privacy = true;
        config.keys[0] = kKey0;
        machine.SetString("WepReq", "1");
        machine.SetString("DefaultKeys", "0102030405060708090a0b0c0d0e0f1011121314");
        machine.SetString("WEPFactor", "0");
        machine.SetString("EncryptInDriver", "1");
    }
};

TEST_F(SoftwareWepTransmitTest, TheIvStepsOverASecondByteOfFF) {
    machine.Run([](AdapterContext& adapter) { adapter.transmit.tx_iv_counter = 0x12FEFF; });
    std::vector<std::unique_ptr<ChainedPacket>> packets;
    for (int k = 0; k < 3; ++k) {
        packets.push_back(
            std::make_unique<ChainedPacket>(Ethernet(0x0800, 46), std::vector<UINT>{60}));
        SendAndSettle(packets.back()->packet);
    }
    // The first frame still goes under the IV in use; the next counter value 0x12FF00 is passed.
    ASSERT_EQ(air->frames.size(), 3u);
    EXPECT_EQ(Slice(air->frames[1], kHeader, 3), (Bytes{0x13, 0x00, 0x00}));
    EXPECT_EQ(Slice(air->frames[2], kHeader, 3), (Bytes{0x13, 0x00, 0x01}));
}

// With the driver to encrypt and the default slot's key removed, nothing goes out in the clear.
class KeylessWepTransmitTest : public TransmitTest {
  protected:
    void Configure(hvw::air::AccessPointConfig&) override {
        machine.SetString("WepReq", "1");
        machine.SetString("EncryptInDriver", "1");
    }
};

TEST_F(KeylessWepTransmitTest, PacketsFailInsteadOfGoingOutInTheClear) {
    machine.Run([](AdapterContext& adapter) { ASSERT_TRUE(RemoveKey(adapter, 0)); });
    const Bytes packet = Ethernet(0x0800, 46);
    ChainedPacket chained(packet, {60});
    SendAndSettle(chained.packet);
    EXPECT_TRUE(air->frames.empty());
    EXPECT_EQ(Statuses(), std::vector<NDIS_STATUS>{NDIS_STATUS_FAILURE});
}

}  // namespace
}  // namespace hvxwnds::testing
